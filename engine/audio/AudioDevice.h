#pragma once
// Private to the engine's audio sources: the device that plays what the
// AudioEngine asks for, by resolved file path. The desktop mixes with
// SDL_mixer; the browser build plays through the page's Web Audio.

#include "audio/AudioEngine.h"

#include <memory>
#include <string>

namespace bl {

class AudioDevice {
  public:
    /// Opens the device; headless (or without a sound card) a silent one where the platform has it. Null on
    /// failure.
    static std::unique_ptr<AudioDevice> open(bool headless);
    virtual ~AudioDevice() = default;

    /// Plays music, forever when loop is set; the same file already playing so keeps playing.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool musicPlaying() const = 0;
    virtual void preloadMusic(const std::string& path) = 0;
    /// Music volume, 0 to 1.
    virtual void setMusicVolume(float volume) = 0;

    /// Plays an effect under the given id (pitch, pan and gain already in range); false when it cannot.
    virtual bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool effectPlaying(int id) const = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    /// Effects volume, 0 to 1; applies to effects already playing too.
    virtual void setEffectsVolume(float volume) = 0;

    /// Holds all output (the app in the background) or lets it go on where it was.
    virtual void setPaused(bool paused) = 0;

    /// What the device put out since the last resetMeter().
    virtual AudioMeter meter() const = 0;
    virtual void resetMeter() = 0;
};

} // namespace bl
