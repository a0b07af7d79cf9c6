#include "audio/AudioDevice.h"

#include "base/Log.h"

#include <emscripten.h>

namespace bl {

namespace {

// The page's Web Audio graph: music and effects each through a gain node into an analyser that meters
// what goes out. Browsers keep the context suspended until the player first touches the page; sounds
// asked for before then start with it.
EM_JS(int, bl_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        return 0;
    }
    var a = {ctx : new Context(), buffers : {}, voices : {}, music : null, musicPath : "", musicLoop : false};
    a.meter = a.ctx.createAnalyser();
    a.meter.fftSize = 2048;
    a.meter.connect(a.ctx.destination);
    a.musicGain = a.ctx.createGain();
    a.musicGain.connect(a.meter);
    a.effectsGain = a.ctx.createGain();
    a.effectsGain.connect(a.meter);
    a.resetTime = 0;
    a.peak = 0;
    a.paused = false;
    var resume = function() {
        if (a.ctx.state != 'running' && !a.paused) {
            a.ctx.resume();
        }
    };
    [ 'touchstart', 'touchend', 'mousedown', 'keydown', 'pointerup' ].forEach(
        function(name) { document.addEventListener(name, resume, true); });
    // The decoded sound of a file of the page's file system, decoded once.
    a.load = function(path) {
        if (!a.buffers[path]) {
            var bytes;
            try {
                bytes = FS.readFile(path);
            } catch (e) {
                console.error('audio: cannot read ' + path);
                return null;
            }
            var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
            a.buffers[path] = a.ctx.decodeAudioData(copy).catch(function() {
                console.error('audio: cannot decode ' + path);
                return null;
            });
        }
        return a.buffers[path];
    };
    Module.blAudio = a;
    return 1;
});

EM_JS(void, bl_audio_close, (), {
    var a = Module.blAudio;
    if (a) {
        a.ctx.close();
        Module.blAudio = null;
    }
});

EM_JS(void, bl_audio_play_music, (const char* file, int loop), {
    var a = Module.blAudio;
    var path = UTF8ToString(file);
    if (a.music) {
        // Also cancels a track that is still decoding: its playing flag goes false, and its
        // callback then returns without starting it.
        a.music.stop();
    }
    a.musicPath = path;
    a.musicLoop = !!loop;
    var music = a.music = {playing : true, source : null, stop : function(){this.playing = false;
    // The source is null until decoding has finished; before that, clearing the flag is all that
    // stopping takes.
    if (this.source) {
        this.source.stop();
    }
    }
};
var decoded = a.load(path);
if (!decoded) {
    // Marked as not playing, so that bl_audio_music_is() answers 0 and a later request for the
    // file tries again.
    music.playing = false;
    return;
}
decoded.then(function(buffer) {
    if (!buffer || !music.playing) {
        music.playing = false;
        return;
    }
    var source = a.ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.connect(a.musicGain);
    source.onended = function() {
        // This changes the track's own object, not a.music: the ended event of a replaced track
        // arrives after the new one is set up and must not mark that one as stopped.
        music.playing = false;
    };
    music.source = source;
    source.start();
});
});

EM_JS(void, bl_audio_stop_music, (), {
    var a = Module.blAudio;
    if (a.music) {
        a.music.stop();
    }
    a.music = null;
    a.musicPath = "";
});

// A track counts as playing from the request on, even while it decodes. The loop flag must match
// too, so the same file asked for with another loop setting starts afresh.
EM_JS(int, bl_audio_music_is, (const char* file, int loop), {
    var a = Module.blAudio;
    return a.music && a.music.playing && a.musicPath == UTF8ToString(file) && a.musicLoop == !!loop ? 1 : 0;
});

EM_JS(int, bl_audio_music_playing, (), {
    var a = Module.blAudio;
    return a.music && a.music.playing ? 1 : 0;
});

// Sets both gains at once, so the caller must pass the current value of the one it does not
// change.
EM_JS(void, bl_audio_volumes, (double music, double effects), {
    var a = Module.blAudio;
    a.musicGain.gain.value = music;
    a.effectsGain.gain.value = effects;
});

// Returns once decoding is under way, without waiting for it; 1 does not mean that the file could
// be decoded.
EM_JS(int, bl_audio_preload, (const char* file), { return Module.blAudio.load(UTF8ToString(file)) ? 1 : 0; });

// Returns 1 as soon as the file is read. If decoding fails later, the voice is simply removed, and
// effectPlaying() turns false.
EM_JS(int, bl_audio_play_effect, (int id, const char* file, int loop, double pitch, double pan, double gain),
      {
          var a = Module.blAudio;
          var decoded = a.load(UTF8ToString(file));
          if (!decoded) {
              return 0;
          }
          var voice = a.voices[id] = {playing : true, source : null};
          decoded.then(function(buffer) {
              if (!buffer || !voice.playing) {
                  delete a.voices[id];
                  return;
              }
              var source = a.ctx.createBufferSource();
              source.buffer = buffer;
              source.loop = !!loop;
              // The rate changes speed and pitch together: 2 sounds an octave higher and lasts
              // half as long.
              source.playbackRate.value = pitch;
              var level = a.ctx.createGain();
              // Multiplies with the shared effects gain: a gain of 0.5 at effects volume 0.5 goes
              // out at 0.25.
              level.gain.value = gain;
              var node = source.connect(level);
              // Where the browser has no stereo panner, the effect plays without panning.
              if (a.ctx.createStereoPanner) {
                  var panner = a.ctx.createStereoPanner();
                  panner.pan.value = pan;
                  node = level.connect(panner);
              } else {
                  node = level;
              }
              node.connect(a.effectsGain);
              source.onended = function() {
                  delete a.voices[id];
              };
              voice.source = source;
              source.start();
          });
          return 1;
      });

EM_JS(void, bl_audio_stop_effect, (int id), {
    var a = Module.blAudio;
    var voice = a.voices[id];
    if (voice) {
        // The decoding callback holds this same object, so the flag reaches it even after the
        // voice has left the map.
        voice.playing = false;
        if (voice.source) {
            voice.source.stop();
        }
        delete a.voices[id];
    }
});

EM_JS(void, bl_audio_stop_effects, (), {
    var a = Module.blAudio;
    Object.keys(a.voices).forEach(function(id) {
        // Object.keys gives a fixed list, and the map is replaced after the loop. Ended events
        // that arrive later delete ids from the new map, which does no harm since AudioEngine
        // hands out rising ids.
        var voice = a.voices[id];
        voice.playing = false;
        if (voice.source) {
            voice.source.stop();
        }
    });
    a.voices = {};
});

EM_JS(int, bl_audio_effect_playing, (int id), { return Module.blAudio.voices[id] ? 1 : 0; });

// The page hidden: the context stops and takes no touch as a reason to start until it is shown again.
EM_JS(void, bl_audio_pause, (int paused), {
    var a = Module.blAudio;
    a.paused = !!paused;
    if (a.paused) {
        a.ctx.suspend();
    } else {
        a.ctx.resume();
    }
});

// Seconds the running context has put out since the last reset.
EM_JS(double, bl_audio_seconds, (), {
    var a = Module.blAudio;
    return a.ctx.state == 'running' ? Math.max(0, a.ctx.currentTime - a.resetTime) : 0;
});

EM_JS(int, bl_audio_sample_rate, (), { return Module.blAudio.ctx.sampleRate; });

// The largest sample going out right now, 0 to 32767.
EM_JS(int, bl_audio_peak, (), {
    var a = Module.blAudio;
    var samples = new Float32Array(a.meter.fftSize);
    a.meter.getFloatTimeDomainData(samples);
    var peak = 0;
    for (var i = 0; i < samples.length; i++) {
        // Each call sees only the analyser's latest 2048 samples; a.peak keeps the highest value
        // found by the calls since the reset. A sample of 0.5 counts as 16384.
        peak = Math.max(peak, Math.abs(samples[i]));
    }
    a.peak = Math.max(a.peak, Math.min(32767, Math.round(peak * 32767)));
    return a.peak;
});

EM_JS(void, bl_audio_reset_meter, (), {
    var a = Module.blAudio;
    a.resetTime = a.ctx.currentTime;
    a.peak = 0;
});

// The page's audio graph.
struct WebAudioDevice : AudioDevice {
    // Both are kept because bl_audio_volumes() sets the two gains together.
    float musicVolume = 1, effectsVolume = 1;

    ~WebAudioDevice() override { bl_audio_close(); }

    void playMusic(const std::string& path, bool loop) override {
        // Without this check, a repeated request would restart the track from its beginning. A
        // track that has ended no longer matches and is played again.
        if (!bl_audio_music_is(path.c_str(), loop)) {
            bl_audio_play_music(path.c_str(), loop);
        }
    }
    void stopMusic() override { bl_audio_stop_music(); }
    bool musicPlaying() const override { return bl_audio_music_playing(); }
    void preloadMusic(const std::string& path) override { bl_audio_preload(path.c_str()); }
    void setMusicVolume(float volume) override {
        musicVolume = volume;
        bl_audio_volumes(musicVolume, effectsVolume);
    }

    bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan, float gain) override {
        return bl_audio_play_effect(id, path.c_str(), loop, pitch, pan, gain);
    }
    void stopEffect(int id) override { bl_audio_stop_effect(id); }
    void stopAllEffects() override { bl_audio_stop_effects(); }
    bool effectPlaying(int id) const override { return bl_audio_effect_playing(id); }
    void preloadEffect(const std::string& path) override { bl_audio_preload(path.c_str()); }
    void setEffectsVolume(float volume) override {
        effectsVolume = volume;
        bl_audio_volumes(musicVolume, effectsVolume);
    }

    void setPaused(bool paused) override { bl_audio_pause(paused); }

    AudioMeter meter() const override {
        const int peak = bl_audio_peak();
        // Frames are derived from elapsed time: 2 seconds at 48000 Hz give 96000. The analyser
        // delivers one mono mix, hence the same peak for left and right.
        return {static_cast<uint64_t>(bl_audio_seconds() * bl_audio_sample_rate()), peak, peak};
    }
    void resetMeter() override { bl_audio_reset_meter(); }
};

} // namespace

// The browser mixes; headless or not, the page's audio context plays (silently until a touch).
std::unique_ptr<AudioDevice> AudioDevice::open(bool) {
    // Must come first: the sample rate below and the device's methods all read the object it
    // creates.
    if (!bl_audio_open()) {
        logf(LogLevel::Error, "audio: this browser has no Web Audio");
        return nullptr;
    }
    logf(LogLevel::Info, "audio: device open: driver 'webaudio', %d Hz, 2 channels", bl_audio_sample_rate());
    return std::make_unique<WebAudioDevice>();
}

} // namespace bl
