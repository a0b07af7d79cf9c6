#include "audio/AudioEngine.h"

#include "audio/AudioDevice.h"
#include "platform/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

// Where a sound file named by the game lies on disk, through the search paths.
std::string resolveAudioPath(const std::string& file) {
    std::string found = FileUtils::instance().fullPathForFilename(file);
    return found.empty() ? file : found; // not found: loading fails and logs the name as given
}

// Comparisons with NaN are false, so std::clamp would let it through; it becomes 0 here. Otherwise
// 1.5 gives 1 and -2 gives 0.
float clampUnit(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

bool AudioEngine::init(bool headless) {
    if (device_) {
        return true;
    }
    device_ = AudioDevice::open(headless);
    if (!device_) {
        return false;
    }
    // Volumes set while no device was open reached only the record, so a new device gets them
    // here. Music requested earlier is not started again.
    device_->setMusicVolume(record_.musicVolume);
    device_->setEffectsVolume(record_.effectsVolume);
    return true;
}

void AudioEngine::shutdown() {
    device_.reset();
}

bool AudioEngine::isReady() const {
    return device_ != nullptr;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record_.music = file;
    record_.musicLoop = loop;
    if (device_) {
        device_->playMusic(resolveAudioPath(file), loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    record_.music.clear();
    record_.musicLoop = false;
    if (device_) {
        device_->stopMusic();
    }
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    volume = clampUnit(volume);
    // Compared after clamping: asking for 1.5 at volume 1 changes nothing, and the device is not
    // called.
    if (volume == record_.musicVolume) {
        return;
    }
    record_.musicVolume = volume;
    if (device_) {
        device_->setMusicVolume(volume);
    }
}

float AudioEngine::backgroundMusicVolume() const {
    return record_.musicVolume;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return device_ && device_->musicPlaying();
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (device_) {
        device_->preloadMusic(resolveAudioPath(file));
    }
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    EffectCall call{file, loop, pitch, pan, gain, -1};
    if (device_) {
        float played = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
        float side = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
        if (device_->playEffect(nextEffectId_, resolveAudioPath(file), loop, played, side, clampUnit(gain))) {
            call.id = nextEffectId_++;
        }
    }
    record_.effects.add(call);
    return call.id;
}

void AudioEngine::stopEffect(int id) {
    // Ids start at 1, so the -1 of a failed effect goes no further.
    if (device_ && id > 0) {
        device_->stopEffect(id);
    }
}

void AudioEngine::stopAllEffects() {
    if (device_) {
        device_->stopAllEffects();
    }
}

bool AudioEngine::isEffectPlaying(int id) const {
    return device_ && id > 0 && device_->effectPlaying(id);
}

void AudioEngine::setEffectsVolume(float volume) {
    volume = clampUnit(volume);
    if (volume == record_.effectsVolume) {
        return;
    }
    record_.effectsVolume = volume;
    if (device_) {
        device_->setEffectsVolume(volume);
    }
}

float AudioEngine::effectsVolume() const {
    return record_.effectsVolume;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (device_) {
        device_->preloadEffect(resolveAudioPath(file));
    }
}

const AudioRecord& AudioEngine::record() const {
    return record_;
}

void AudioEngine::clearRecord() {
    record_.effects.clear();
}

AudioMeter AudioEngine::meter() const {
    return device_ ? device_->meter() : AudioMeter{};
}

void AudioEngine::setPaused(bool paused) {
    if (device_) {
        device_->setPaused(paused);
    }
}

void AudioEngine::resetMeter() {
    if (device_) {
        device_->resetMeter();
    }
}

} // namespace bl
