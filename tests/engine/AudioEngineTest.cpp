#include "audio/AudioEngine.h"

#include "base/Log.h"
#include "platform/FileUtils.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bl::AudioEngine;

// Writes the lowest byte first whatever the machine's own byte order: 22050 is 0x5622, so four
// bytes come out as 22 56 00 00.
void writeLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A mono 16-bit WAV sine tone; 22050 Hz so that the mixer has to convert it.
void writeTone(const fs::path& path, double seconds, double amplitude) {
    const uint32_t rate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 2 bytes
    // per sample. For 0.5 s that is 11025 samples and 36 + 22050 = 22086.
    writeLittleEndian(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    writeLittleEndian(out, 16, 4);
    writeLittleEndian(out, 1, 2); // PCM
    writeLittleEndian(out, 1, 2); // mono
    writeLittleEndian(out, rate, 4);
    writeLittleEndian(out, rate * 2, 4);
    writeLittleEndian(out, 2, 2);
    writeLittleEndian(out, 16, 2);
    out.write("data", 4);
    writeLittleEndian(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        double sample = amplitude * 32767 * std::sin(2 * M_PI * 440 * i / rate);
        // The value passes through int16_t first so that a negative sample keeps its two's
        // complement low bytes: -1 is written as FF FF.
        writeLittleEndian(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(sample))), 2);
    }
}

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono), 1152 samples each.
void writeSilentMp3(const fs::path& path, int frames) {
    // At these rates 1152 samples take 1152 / 8 * 128000 / 44100 = 417.96 bytes, and a frame
    // without padding rounds that down to 417.
    std::vector<char> frame(417, 0);
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    frame[3] = static_cast<char>(0xC0);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < frames; ++i) {
        out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
    }
}

class AudioEngineTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on at the same time out of each other's directory.
        dir_ = fs::temp_directory_path() / ("bl_audio_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        writeTone(dir_ / "tone.wav", 0.5, 0.5);
        writeSilentMp3(dir_ / "music.mp3", 40);
        writeSilentMp3(dir_ / "short.mp3", 4);
        std::ofstream(dir_ / "corrupt.mp3") << "this is no sound at all";
        ASSERT_TRUE(AudioEngine::instance().init(true));
    }
    static void TearDownTestSuite() {
        // The engine shuts down before the directory goes, so no sound is playing from a file that
        // is being deleted.
        AudioEngine::instance().shutdown();
        fs::remove_all(dir_);
    }
    // The engine outlives each test, so sounds and volumes would otherwise carry over. The record
    // is cleared last because the calls before it write to it too.
    void SetUp() override {
        auto& audio = AudioEngine::instance();
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
        audio.setEffectsVolume(1);
        audio.setBackgroundMusicVolume(1);
        audio.clearRecord();
    }

    static std::string file(const char* name) { return (dir_ / name).string(); }

    // Waits until the device has mixed this many more frames (the audio clock, not the wall clock).
    static bl::AudioMeter mixFrames(uint64_t frames) {
        auto& audio = AudioEngine::instance();
        uint64_t start = audio.meter().framesMixed;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A device that stops mixing ends the wait after 10 s. The meter is returned all the same,
        // so the caller's own expectation reports the failure. Polling every 2 ms may overshoot
        // the count a little.
        while (audio.meter().framesMixed < start + frames && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return audio.meter();
    }

    static inline fs::path dir_;
};

constexpr uint64_t kBuffer = 2048; // two mixer buffers: enough for a change to reach the output

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    struct Case {
        // NaN fails every comparison, so an ordinary clamp to 0..1 can let it through; here it
        // must become 0. The record has to hold the clamped value, not the one asked for.
        float asked, kept;
    } cases[] = {{0.3f, 0.3f}, {-0.5f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    auto& audio = AudioEngine::instance();
    for (const Case& c : cases) {
        audio.setBackgroundMusicVolume(c.asked);
        audio.setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(audio.effectsVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(audio.record().musicVolume, c.kept);
        EXPECT_FLOAT_EQ(audio.record().effectsVolume, c.kept);
    }
}

TEST_F(AudioEngineTest, EffectIsMixedAndTheEffectsVolumeReachesAPlayingEffect) {
    auto& audio = AudioEngine::instance();
    // Looping keeps the half-second tone sounding through all the measurements below.
    int id = audio.playEffect(file("tone.wav"), true);
    ASSERT_GT(id, 0);
    mixFrames(kBuffer);
    audio.resetMeter();
    bl::AudioMeter loud = mixFrames(4096);
    EXPECT_GT(loud.peakLeft, 12000); // amplitude 0.5 of full scale
    EXPECT_GT(loud.peakRight, 12000);

    audio.setEffectsVolume(0);
    // Samples mixed at the old volume may still be on their way. Without this wait and the reset
    // after it, the peak would not be 0.
    mixFrames(kBuffer);
    audio.resetMeter();
    EXPECT_EQ(mixFrames(4096).peakLeft, 0);
    EXPECT_TRUE(audio.isEffectPlaying(id)); // muted, not stopped

    audio.stopEffect(id);
    EXPECT_FALSE(audio.isEffectPlaying(id));
}

TEST_F(AudioEngineTest, PausedItIsSilentAndTheSoundGoesOnWhereItWas) {
    auto& audio = AudioEngine::instance();
    int id = audio.playEffect(file("tone.wav"), true);
    ASSERT_GT(id, 0);
    mixFrames(kBuffer);
    audio.setPaused(true);
    mixFrames(kBuffer);
    audio.resetMeter();
    EXPECT_EQ(mixFrames(4096).peakLeft, 0);
    EXPECT_TRUE(audio.isEffectPlaying(id));

    audio.setPaused(false);
    audio.resetMeter();
    EXPECT_GT(mixFrames(4096).peakLeft, 12000);
    audio.stopEffect(id);
}

TEST_F(AudioEngineTest, GainScalesAndPanMovesTheEffect) {
    auto& audio = AudioEngine::instance();
    auto measure = [&](float pan, float gain) {
        // Effects left from the previous measurement would be mixed in and raise the peak.
        audio.stopAllEffects();
        audio.playEffect(file("tone.wav"), true, 1, pan, gain);
        mixFrames(kBuffer);
        audio.resetMeter();
        return mixFrames(4096);
    };
    bl::AudioMeter full = measure(0, 1);
    bl::AudioMeter half = measure(0, 0.5f);
    // The allowance is a twentieth of the full peak: with a full peak near 16383, half must be
    // about 8191, give or take 819.
    EXPECT_NEAR(half.peakLeft, full.peakLeft / 2, full.peakLeft / 20);
    bl::AudioMeter left = measure(-1, 1);
    EXPECT_GT(left.peakLeft, 12000);
    EXPECT_EQ(left.peakRight, 0);
    bl::AudioMeter right = measure(1, 1);
    EXPECT_EQ(right.peakLeft, 0);
    EXPECT_GT(right.peakRight, 12000);
}

TEST_F(AudioEngineTest, PitchChangesHowLongAnEffectPlays) {
    // The tone lasts 22050 device frames at pitch 1, 11025 at pitch 2, 44100 at pitch 0.5. Each is
    // watched until it ends, so how late the test thread starts the next one does not matter as long
    // as it is well under the 11025 frames between their ends.
    auto& audio = AudioEngine::instance();
    int normal = audio.playEffect(file("tone.wav"), false, 1);
    int fast = audio.playEffect(file("tone.wav"), false, 2);
    int slow = audio.playEffect(file("tone.wav"), false, 0.5f);
    const auto playsUntilEnd = [&](int id) {
        // The limit of 60000 frames lies beyond the slowest tone's 44100, so an effect that does
        // not end makes the test fail rather than hang. Steps of 256 frames notice the end soon
        // after it happens.
        for (int frames = 0; frames < 60000 && audio.isEffectPlaying(id); frames += 256) {
            mixFrames(256);
        }
        return !audio.isEffectPlaying(id);
    };
    ASSERT_TRUE(playsUntilEnd(fast));
    EXPECT_TRUE(audio.isEffectPlaying(normal));
    ASSERT_TRUE(playsUntilEnd(normal));
    EXPECT_TRUE(audio.isEffectPlaying(slow));
    EXPECT_TRUE(playsUntilEnd(slow));
}

TEST_F(AudioEngineTest, EveryEffectCallIsRecordedInOrder) {
    auto& audio = AudioEngine::instance();
    int first = audio.playEffect(file("tone.wav"));
    int second = audio.playEffect(file("tone.wav"), true, 1.5f, -0.25f, 0.75f);
    // A file that cannot be played still takes its place in the record, with -1 as its id.
    int missing = audio.playEffect(file("missing.mp3"));
    EXPECT_NE(first, second);
    EXPECT_EQ(missing, -1);
    const auto& effects = audio.record().effects;
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].file, file("tone.wav"));
    EXPECT_FALSE(effects[0].loop);
    EXPECT_EQ(effects[0].id, first);
    EXPECT_TRUE(effects[1].loop);
    EXPECT_FLOAT_EQ(effects[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(effects[1].pan, -0.25f);
    EXPECT_FLOAT_EQ(effects[1].gain, 0.75f);
    EXPECT_EQ(effects[1].id, second);
    EXPECT_EQ(effects[2].file, file("missing.mp3"));
    EXPECT_EQ(effects[2].id, -1);
}

TEST_F(AudioEngineTest, BareNamesAreFoundThroughTheSearchPaths) {
    auto& files = bl::FileUtils::instance();
    // The search paths are shared by the whole process, so they are saved here and put back at the
    // end for later tests.
    std::vector<std::string> saved = files.searchPaths();
    files.setSearchPaths({dir_.string()});
    auto& audio = AudioEngine::instance();
    EXPECT_GT(audio.playEffect("tone.wav"), 0);
    audio.playBackgroundMusic("music.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The record keeps the name as it was asked for, not the path it was found under.
    EXPECT_EQ(audio.record().music, "music.mp3");
    files.setSearchPaths(saved);
}

TEST_F(AudioEngineTest, BackgroundMusicLoopsUntilStopped) {
    auto& audio = AudioEngine::instance();
    audio.playBackgroundMusic(file("short.mp3"), true); // about 4600 frames long
    EXPECT_EQ(audio.record().music, file("short.mp3"));
    EXPECT_TRUE(audio.record().musicLoop);
    // Four frames of 1152 samples make 4608, so 12000 covers more than two and a half passes.
    // Looping music must have started over by then, and the same wait further down must see
    // unlooped music end.
    mixFrames(12000);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.record().music, "");

    audio.playBackgroundMusic(file("short.mp3"), false);
    mixFrames(12000);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

bool logMentions(const std::string& text) {
    for (const std::string& line : bl::Log::lines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(AudioEngineTest, MissingOrCorruptFilesPlayNothingAndAreLogged) {
    auto& audio = AudioEngine::instance();
    for (const char* name : {"missing.mp3", "corrupt.mp3"}) {
        // Clearing the log for each name keeps messages from earlier calls from satisfying the
        // checks below.
        bl::Log::clear();
        audio.preloadEffect(file(name));
        audio.preloadBackgroundMusic(file(name));
        EXPECT_EQ(audio.playEffect(file(name)), -1) << name;
        audio.playBackgroundMusic(file(name), true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << name;
        EXPECT_EQ(audio.record().music, file(name)); // the request is still what the game asked for
        EXPECT_TRUE(logMentions("cannot load effect '" + file(name) + "'")) << name;
        EXPECT_TRUE(logMentions("cannot load music '" + file(name) + "'")) << name;
    }
    // The failed requests must not stop a good file from playing afterwards.
    audio.playBackgroundMusic(file("music.mp3"), true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, WithoutADeviceCallsAreOnlyRecorded) {
    auto& audio = AudioEngine::instance();
    audio.shutdown();
    EXPECT_FALSE(audio.isReady());
    audio.setEffectsVolume(0.5f);
    audio.playBackgroundMusic(file("music.mp3"), true);
    EXPECT_EQ(audio.playEffect(file("tone.wav")), -1);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The effect returned -1 for want of a device, yet the request is counted.
    EXPECT_EQ(audio.record().effects.size(), 1u);
    EXPECT_EQ(audio.record().music, file("music.mp3"));

    // Volumes set before the device opens apply once it does.
    ASSERT_TRUE(audio.init(true));
    audio.playEffect(file("tone.wav"), true);
    mixFrames(kBuffer);
    audio.resetMeter();
    int peak = mixFrames(4096).peakLeft;
    // Half volume on a peak near 16383 gives about 8191. Full volume would exceed the upper bound
    // and silence would miss the lower one.
    EXPECT_GT(peak, 5000);
    EXPECT_LT(peak, 9000); // 0.5 volume of a 0.5 amplitude tone
}

} // namespace
