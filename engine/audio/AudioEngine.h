#pragma once
// Background music and sound effects on the audio device (audio/AudioDevice:
// SDL_mixer, or the page's Web Audio in the browser build). Every call is also
// recorded (which music, which effects, at which volumes) for the state dump.

#include "base/RecentRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bl {

class AudioDevice;

/// One request to play an effect, as the game made it.
struct EffectCall {
    std::string file;
    bool loop = false;
    float pitch = 1;
    float pan = 0;
    float gain = 1;
    int id = -1; ///< the id playEffect returned; -1 when nothing could be played
};

/// What the game asked the audio engine to do so far.
struct AudioRecord {
    static constexpr size_t kKeptEffects = 1000;

    std::string music; ///< file of the current background music, empty when none
    bool musicLoop = false;
    float musicVolume = 1;
    float effectsVolume = 1;
    /// The last effects asked for, and how many in all.
    RecentRecord<EffectCall> effects{kKeptEffects};
};

/// What the mixer has put out since the last reset: proof that sound really flows.
struct AudioMeter {
    uint64_t framesMixed = 0; ///< sample frames the device has consumed
    int peakLeft = 0;         ///< largest absolute 16-bit sample mixed on the left
    int peakRight = 0;        ///< and on the right
};

class AudioEngine {
  public:
    /// The process-wide engine.
    static AudioEngine& instance();

    /// Opens the audio device; headless uses a silent device that still decodes and mixes. False on failure.
    bool init(bool headless);
    /// Stops everything, frees every loaded sound and closes the device. The record stays.
    void shutdown();
    /// True while a device is open.
    bool isReady() const;

    /// Plays a music file, forever when loop is set. The same file already playing keeps playing.
    void playBackgroundMusic(const std::string& file, bool loop);
    /// Stops the background music.
    void stopBackgroundMusic();
    /// Music volume, 0 to 1 (clamped).
    void setBackgroundMusicVolume(float volume);
    /// The music volume last set.
    float backgroundMusicVolume() const;
    /// True while background music is playing.
    bool isBackgroundMusicPlaying() const;
    /// Loads a music file ahead of playing it.
    void preloadBackgroundMusic(const std::string& file);

    /// Plays an effect; pitch resamples it (1 = as recorded), pan runs from -1 (left) to 1 (right),
    /// gain scales the effects volume. Returns the effect's id, or -1 when it cannot be played.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                   float gain = 1);
    /// Stops the effect with that id if it still plays.
    void stopEffect(int id);
    /// Stops every effect.
    void stopAllEffects();
    /// True while the effect with that id is playing.
    bool isEffectPlaying(int id) const;
    /// Effects volume, 0 to 1 (clamped); applies to effects already playing too.
    void setEffectsVolume(float volume);
    /// The effects volume last set.
    float effectsVolume() const;
    /// Loads (decodes) an effect ahead of playing it.
    void preloadEffect(const std::string& file);

    /// Holds all sound while the app is in the background, or lets it go on where it was.
    void setPaused(bool paused);

    /// Everything the game asked for so far.
    const AudioRecord& record() const;
    /// Forgets the effects played so far (tests); the music and the volumes stay.
    void clearRecord();
    /// What the mixer put out since the last resetMeter().
    AudioMeter meter() const;
    /// Starts a new measurement of the mixer's output.
    void resetMeter();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

  private:
    AudioEngine();
    ~AudioEngine();
    std::unique_ptr<AudioDevice> device_;
    AudioRecord record_;
    int nextEffectId_ = 1;
};

} // namespace bl
