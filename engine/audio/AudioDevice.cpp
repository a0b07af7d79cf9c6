#include "audio/AudioDevice.h"

#include "base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace bl {

namespace {

constexpr int kMixChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
// Out-of-range volumes are clamped; 0.5 becomes 64 of the mixer's 128 steps.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

const char* driverName() {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "none";
}

// Pitches that differ by less than this share one resampled copy.
int pitchKey(float pitch) {
    // Pitches are rounded to thousandths: 1.2296 and 1.2304 both give 1230, and the first one
    // requested decides the samples they share.
    return static_cast<int>(std::lround(pitch * 1000));
}

// A copy of a 16-bit chunk played `pitch` times faster (linear interpolation).
Mix_Chunk* resampleChunk(const Mix_Chunk& source, float pitch, int channels) {
    const auto* in = reinterpret_cast<const int16_t*>(source.abuf);
    // A frame holds one sample per channel, so 400 bytes of stereo are 100 frames.
    size_t inFrames = source.alen / (sizeof(int16_t) * channels);
    if (inFrames == 0) {
        return nullptr;
    }
    // Pitch must be above zero. At pitch 2, 100 frames become 50; at 0.5 they become 200.
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(inFrames) / pitch));
    size_t bytes = outFrames * channels * sizeof(int16_t);
    auto* out = static_cast<int16_t*>(SDL_malloc(bytes));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    // Either allocation may have succeeded alone, so both are released; SDL_free accepts null.
    if (!out || !chunk) {
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    for (size_t frame = 0; frame < outFrames; ++frame) {
        double position = static_cast<double>(frame) * pitch;
        // At pitch 1.5, output frame 1 lies at 1.5, halfway between input frames 1 and 2. The last
        // input frame has no successor and is blended with itself.
        size_t first = std::min(static_cast<size_t>(position), inFrames - 1);
        size_t second = std::min(first + 1, inFrames - 1);
        double t = position - static_cast<double>(first);
        for (int c = 0; c < channels; ++c) {
            double a = in[first * channels + c];
            double b = in[second * channels + c];
            out[frame * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    chunk->allocated = 1; // Mix_FreeChunk frees both buffers with SDL_free
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// Written on the audio thread and read or reset through the device. The channel count needs no
// atomic because it is set before the mix hook is installed.
struct Meter {
    std::atomic<uint64_t> frames{0};
    std::atomic<int> peakLeft{0};
    std::atomic<int> peakRight{0};
    int channels = 2;
};

void raiseTo(std::atomic<int>& peak, int value) {
    int previous = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads the previous value, so the loop retries or ends once the stored
    // peak is high enough.
    while (value > previous && !peak.compare_exchange_weak(previous, value, std::memory_order_relaxed)) {
    }
}

// Runs on the audio thread after every mix: counts frames and keeps the peaks.
void SDLCALL measureMix(void* userData, Uint8* stream, int length) {
    auto* meter = static_cast<Meter*>(userData);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    int frames = length / static_cast<int>(sizeof(int16_t) * meter->channels);
    // With one channel, the right peak is taken from the same sample as the left.
    int rightOffset = meter->channels > 1 ? 1 : 0;
    int left = 0, right = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const int16_t* sample = samples + frame * meter->channels;
        // Widening to int first lets -32768 become 32768, which an int16_t cannot hold.
        left = std::max(left, std::abs(static_cast<int>(sample[0])));
        right = std::max(right, std::abs(static_cast<int>(sample[rightOffset])));
    }
    meter->frames.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
    raiseTo(meter->peakLeft, left);
    raiseTo(meter->peakRight, right);
}

// The open mixer and everything loaded into it.
struct MixerDevice : AudioDevice {
    struct Voice {
        int id = 0; // effect id playing on the channel, 0 when none was started
        float gain = 1;
    };

    int channels = 2;
    // The mix hook keeps this member's address, so the device must not move while the hook is set.
    Meter measured;
    float effectsVolume = 1;
    std::map<std::pair<std::string, int>, Mix_Chunk*> chunks; // by path and pitch key
    std::map<std::string, Mix_Music*> musics;
    // Empty unless music was started and not stopped since; it may still name a piece that has
    // ended.
    std::string musicPath;
    bool musicLoop = false;
    std::vector<Voice> voices = std::vector<Voice>(kMixChannels);

    // Playback stops and the hook goes before the chunks, music and meter they use. The files are
    // freed while the mixer is open, and the closing calls then undo openMixer() in reverse order.
    ~MixerDevice() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_SetPostMix(nullptr, nullptr);
        for (auto& [key, chunk] : chunks) {
            Mix_FreeChunk(chunk);
        }
        for (auto& [path, music] : musics) {
            Mix_FreeMusic(music);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The decoded effect at that pitch, loaded on first use; null when the file cannot be read.
    Mix_Chunk* chunk(const std::string& path, float pitch) {
        int key = pitchKey(pitch);
        if (auto found = chunks.find({path, key}); found != chunks.end()) {
            return found->second;
        }
        // Other pitches are made from the original, which the inner call loads and caches under
        // pitch 1. Failures are not cached, so the next request tries again.
        if (key != pitchKey(1)) {
            Mix_Chunk* original = chunk(path, 1);
            Mix_Chunk* copy = original ? resampleChunk(*original, pitch, channels) : nullptr;
            if (copy) {
                chunks[{path, key}] = copy;
            }
            return copy;
        }
        Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
        if (!loaded) {
            logf(LogLevel::Error, "audio: cannot load effect '%s': %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        chunks[{path, key}] = loaded;
        return loaded;
    }

    // The opened music file, loaded on first use; null when the file cannot be read.
    Mix_Music* music(const std::string& path) {
        if (auto found = musics.find(path); found != musics.end()) {
            return found->second;
        }
        Mix_Music* loaded = Mix_LoadMUS(path.c_str());
        if (!loaded) {
            logf(LogLevel::Error, "audio: cannot load music '%s': %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        musics[path] = loaded;
        return loaded;
    }

    // A channel to play on: a free one, else the one playing longest.
    int freeChannel() {
        // A negative result means all 32 channels are busy. One more effect then cuts off the
        // oldest, whose voice entry stays until playEffect() overwrites it.
        int channel = Mix_GroupAvailable(-1);
        if (channel < 0) {
            channel = Mix_GroupOldest(-1);
            if (channel >= 0) {
                Mix_HaltChannel(channel);
            }
        }
        return channel;
    }

    // A finished effect keeps its id here until the channel is reused, so a match does not prove
    // it is still sounding; effectPlaying() asks the mixer as well. Id 0 marks an unused voice and
    // must not be given to an effect.
    int channelOf(int id) const {
        for (int channel = 0; channel < kMixChannels; ++channel) {
            if (voices[channel].id == id) {
                return channel;
            }
        }
        return -1;
    }

    void playMusic(const std::string& path, bool loop) override {
        // Asking again for the running piece leaves it playing without a restart, but a changed
        // loop flag starts it over.
        if (path == musicPath && loop == musicLoop && Mix_PlayingMusic()) {
            return;
        }
        Mix_HaltMusic();
        // Cleared before loading, so a failure below leaves no path of a piece that isn't playing.
        musicPath.clear();
        Mix_Music* loaded = music(path);
        if (!loaded) {
            return;
        }
        // Music counts plays, so 1 means once; Mix_PlayChannel counts extra repeats, so there 0
        // means once. In both, -1 loops forever.
        if (Mix_PlayMusic(loaded, loop ? -1 : 1) != 0) {
            logf(LogLevel::Error, "audio: cannot play music '%s': %s", path.c_str(), Mix_GetError());
            return;
        }
        musicPath = path;
        musicLoop = loop;
    }

    void stopMusic() override {
        Mix_HaltMusic();
        musicPath.clear();
    }

    // Mix_PlayingMusic also counts paused music as playing, hence the second test.
    bool musicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

    void preloadMusic(const std::string& path) override { music(path); }

    void setMusicVolume(float volume) override { Mix_VolumeMusic(mixerVolume(volume)); }

    bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan, float gain) override {
        Mix_Chunk* loaded = chunk(path, pitch);
        int channel = loaded ? freeChannel() : -1;
        if (channel < 0) {
            return false;
        }
        // Panning only lowers the far side: pan 0.5 gives left 128 and right 255. Pan must lie in
        // -1 to 1 for the values to fit a byte.
        auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
        auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
        // Panning and volume are set before the start so that they apply from the first sample.
        Mix_SetPanning(channel, left, right);
        Mix_Volume(channel, mixerVolume(effectsVolume * gain));
        if (Mix_PlayChannel(channel, loaded, loop ? -1 : 0) != channel) {
            logf(LogLevel::Error, "audio: cannot play effect '%s': %s", path.c_str(), Mix_GetError());
            return false;
        }
        // The gain is kept so that setEffectsVolume() can rescale a running effect.
        voices[channel] = {id, gain};
        return true;
    }

    void stopEffect(int id) override {
        int channel = channelOf(id);
        if (channel >= 0) {
            Mix_HaltChannel(channel);
            // Clearing the entry keeps a later lookup from finding the old id on this channel.
            voices[channel] = {};
        }
    }

    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        std::fill(voices.begin(), voices.end(), Voice{});
    }

    bool effectPlaying(int id) const override {
        int channel = channelOf(id);
        return channel >= 0 && Mix_Playing(channel);
    }

    void preloadEffect(const std::string& path) override { chunk(path, 1); }

    void setEffectsVolume(float volume) override {
        effectsVolume = volume;
        for (int channel = 0; channel < kMixChannels; ++channel) {
            // Each effect keeps its own loudness relative to the others: volume 0.5 with gain 0.8
            // gives 0.4, or 51 of 128.
            Mix_Volume(channel, mixerVolume(volume * voices[channel].gain));
        }
    }

    // Every voice and the music wait where they were; the mixer puts out silence meanwhile.
    void setPaused(bool paused) override {
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

    AudioMeter meter() const override {
        return {measured.frames.load(), measured.peakLeft.load(), measured.peakRight.load()};
    }

    void resetMeter() override {
        measured.frames = 0;
        measured.peakLeft = 0;
        measured.peakRight = 0;
    }
};

// Opens the mixer on the driver SDL picks (or the one the hint names). False on failure.
bool openMixer(int* channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf(LogLevel::Error, "audio: cannot start SDL audio: %s", SDL_GetError());
        return false;
    }
    // Mix_Init returns the decoders it has. A missing MP3 decoder is only a warning, since other
    // formats can still play.
    if ((Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG) & MIX_INIT_MP3) == 0) {
        logf(LogLevel::Warning, "audio: no MP3 decoder: %s", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        logf(LogLevel::Error, "audio: cannot open the audio device on '%s': %s", driverName(),
             Mix_GetError());
        // Undoes the steps above so that a second attempt on the silent driver starts afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    // The device may open with another channel count than the 2 requested; the resampler and the
    // meter need the real one.
    Mix_QuerySpec(&frequency, &format, channels);
    Mix_AllocateChannels(kMixChannels);
    logf(LogLevel::Info, "audio: device open: driver '%s', %d Hz, %d channels", driverName(), frequency,
         *channels);
    return true;
}

bool openSilentMixer(int* channels) {
    // Override priority beats a driver set in the environment. The hint is reset afterwards so
    // that it doesn't affect later opens.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = openMixer(channels);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(bool headless) {
    int channels = 2;
    bool opened = headless ? openSilentMixer(&channels) : openMixer(&channels);
    // A headless open has already tried the silent driver, so it is not tried twice. If that
    // driver fails too, the caller gets null.
    if (!opened && !headless) {
        logf(LogLevel::Warning, "audio: no sound card: playing on a silent device");
        opened = openSilentMixer(&channels);
    }
    if (!opened) {
        return nullptr;
    }
    auto device = std::make_unique<MixerDevice>();
    device->channels = channels;
    device->measured.channels = channels;
    // Installed last, because the audio thread may call it at once and needs the channel count.
    // The device lives on the heap, so returning the pointer does not change the meter's address.
    Mix_SetPostMix(measureMix, &device->measured);
    return device;
}

} // namespace bl
