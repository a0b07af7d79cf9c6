// The sounds decode through the audio library the game plays them with; the tune loops without a gap
// or a click.

#include "ArtPack.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace arttest;

namespace {

class Mixer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

struct Decoded {
    std::vector<int16_t> samples; // interleaved stereo
    size_t frames() const { return samples.size() / 2; }
};

Decoded decode(const std::string& name) {
    Decoded d;
    Mix_Chunk* chunk = Mix_LoadWAV((artDir() / name).c_str());
    if (!chunk) {
        return d;
    }
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    d.samples.assign(s, s + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    return d;
}

int peakOf(const Decoded& d) {
    int peak = 0;
    for (const int16_t s : d.samples) {
        peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
}

} // namespace

TEST_F(Mixer, MusicAndTheLoudestEffectTogetherStayWithinFullScale) {
    // The game plays both at full volume, so an effect over the loudest moment of the tune adds up.
    const int music = peakOf(decode("quillaby.mp3"));
    ASSERT_GT(music, 0) << Mix_GetError();
    int loudest = 0;
    for (const char* effect : {"btn_click.mp3", "btn_click_main.mp3", "particle.mp3"}) {
        const int peak = peakOf(decode(effect));
        EXPECT_GT(peak, music) << effect << " is not above the music";
        loudest = std::max(loudest, peak);
    }
    EXPECT_LE(music + loudest, 32767) << "music " << music << " + effect " << loudest;
}

TEST_F(Mixer, TheTuneLoopsSeamlessly) {
    const Decoded tune = decode("quillaby.mp3");
    ASSERT_GT(tune.frames(), 0u) << Mix_GetError();
    // Gapless: exactly the 16 bars of 2 s, no encoder delay or padding left in.
    EXPECT_NEAR(tune.frames() / 44100.0, 32.0, 0.001);
    // The jump from the last sample back to the first is no bigger than the steps around the loop point.
    const auto step = [&](size_t a, size_t b, int channel) {
        return std::abs(tune.samples[2 * a + channel] - tune.samples[2 * b + channel]);
    };
    int around = 0;
    const size_t n = tune.frames(), span = 4410;
    for (size_t i = 1; i < span; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            around = std::max({around, step(i, i - 1, ch), step(n - i, n - i - 1, ch)});
        }
    }
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_LE(step(0, n - 1, ch), around) << "channel " << ch;
    }
}

TEST_F(Mixer, EffectsAreShortAndAudible) {
    for (const char* effect : {"btn_click.mp3", "btn_click_main.mp3", "particle.mp3"}) {
        const Decoded d = decode(effect);
        ASSERT_GT(d.frames(), 0u) << effect << ": " << Mix_GetError();
        EXPECT_LT(d.frames() / 44100.0, 1.5) << effect;
        const int16_t peak = *std::max_element(d.samples.begin(), d.samples.end());
        EXPECT_GT(peak, 8000) << effect;
    }
}
