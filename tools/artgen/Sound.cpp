/*
 * Synthesises the game's looping tune and its short effects from sine waves and seeded noise, then
 * encodes them as MP3. A file name selects a builder, which starts from a silent stereo buffer and
 * lets the instrument functions mix voices into it through one shared helper. Voices only add to
 * the buffer, so their order doesn't matter musically, but peak scaling has to come last because
 * it measures the finished mix. The encoder takes that float buffer separately, converts it to
 * 16-bit samples and feeds it to LAME in chunks. Noise starts from fixed seeds, so the synthesis
 * draws on no outside randomness.
 */
#include "Sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <lame/lame.h>
#include <stdexcept>

namespace artgen {
namespace {

constexpr double kTau = 6.283185307179586;
// The game plays music and effects at full volume: the tune sits a little below the effects, and the
// two together (with room for the encoder's overshoot) stay under full scale.
constexpr double kMusicPeak = 0.4, kLoudestEffectPeak = 0.54;

// Equal temperament around A at MIDI 69: twelve steps double the frequency, so 69 gives 440 Hz and
// 81 gives 880 Hz.
double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds a voice to the buffer at time t0 (seconds), panned -1 (left) .. 1 (right).
template <class Wave> void addVoice(Pcm& out, double t0, double seconds, double gain, double pan, Wave wave) {
    // t0 must not be negative, since it becomes an unsigned frame index.
    const size_t start = static_cast<size_t>(t0 * kSampleRate);
    const size_t count = static_cast<size_t>(seconds * kSampleRate);
    // Constant-power panning: the squares of both gains add up to gain squared, so a voice keeps
    // its loudness wherever it sits. Pan 0 gives each side about 0.707 of the gain, and pan -1
    // puts it all on the left. Outside -1 to 1 a square root would go negative and yield NaN.
    const double left = gain * std::sqrt((1 - pan) / 2), right = gain * std::sqrt((1 + pan) / 2);
    // A voice that runs past the end of the buffer is cut there. The wave is called once per frame
    // in rising time order, which stateful waves such as the shaker's rely on.
    for (size_t i = 0; i < count && start + i < out.frames(); ++i) {
        const double v = wave(double(i) / kSampleRate);
        out.samples[2 * (start + i)] += static_cast<float>(v * left);
        out.samples[2 * (start + i) + 1] += static_cast<float>(v * right);
    }
}

// Linear rise to 1 over the attack, then exponential fall. Decay is a time constant, not a length:
// that many seconds after the attack the level is about 0.37.
double envelope(double t, double attack, double decay) {
    const double a = t < attack ? t / attack : 1.0;
    return a * std::exp(-(t > attack ? t - attack : 0) / decay);
}

// Marimba-like pluck.
void pluck(Pcm& out, double t0, int midi, double gain, double pan, double decay = 0.28) {
    const double f = noteHz(midi);
    // Six time constants bring the level down to about 0.0025, so stopping the voice there leaves
    // no audible click.
    addVoice(out, t0, decay * 6, gain, pan, [=](double t) {
        return envelope(t, 0.004, decay) *
               (std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 4 * f * t) * std::exp(-t / 0.04));
    });
}

// Bell-like lead with a little vibrato.
void bell(Pcm& out, double t0, int midi, double length, double gain, double pan) {
    const double f = noteHz(midi);
    // The extra 1.2 s leaves room for the release below, which has faded to roughly 0.001 by then.
    addVoice(out, t0, length + 1.2, gain, pan, [=](double t) {
        const double vib = 1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.3);
        const double body = std::sin(kTau * f * vib * t) +
                            0.32 * std::sin(kTau * 2 * f * vib * t) * std::exp(-t / 0.5) +
                            0.12 * std::sin(kTau * 3 * f * t) * std::exp(-t / 0.15);
        const double release = t < length ? 1.0 : std::exp(-(t - length) / 0.18);
        return body * envelope(t, 0.01, 1.4) * release;
    });
}

void bass(Pcm& out, double t0, int midi, double gain) {
    const double f = noteHz(midi);
    addVoice(out, t0, 0.9, gain, 0, [=](double t) {
        // The arcsine of a sine is a triangle wave between -π/2 and π/2; the factor 2/π scales it
        // to -1 to 1.
        const double tri = 2 / M_PI * std::asin(std::sin(kTau * f * t));
        return envelope(t, 0.006, 0.22) * (0.7 * tri + 0.5 * std::sin(kTau * f * t));
    });
}

void pad(Pcm& out, double t0, double length, std::array<int, 3> chord, double gain) {
    for (size_t k = 0; k < chord.size(); ++k) {
        const double f = noteHz(chord[k]);
        // The first two chord notes go left and right and the third stays in the middle. The 0.6 s
        // beyond the length lets the fading chord overlap the slow rise of the next one.
        addVoice(out, t0, length + 0.6, gain, k == 0 ? -0.4 : (k == 1 ? 0.4 : 0), [=](double t) {
            const double a = std::min(1.0, t / 0.35) * (t < length ? 1.0 : std::exp(-(t - length) / 0.25));
            // The overtone sits slightly off the exact octave, so its phase drifts against the
            // fundamental and the held tone doesn't sound static.
            return a * (std::sin(kTau * f * t) + 0.2 * std::sin(kTau * 2.003 * f * t));
        });
    }
}

// Deterministic noise.
struct Noise {
    uint32_t state = 12345;
    double next() {
        // Relies on unsigned 32-bit wraparound as the generator's modulus.
        state = state * 1103515245u + 12345u;
        // Takes 16 bits from above the low ones, which repeat quickly in this kind of generator,
        // and maps 0 to 65535 onto -1 to just under 1.
        return ((state >> 9) & 0xffff) / 32768.0 - 1.0;
    }
};

void kick(Pcm& out, double t0, double gain) {
    addVoice(out, t0, 0.25, gain, 0, [](double t) {
        // The frequency term starts at 138 and drops towards 48 within a few hundredths of a
        // second, which gives the thump.
        const double f = 48 + 90 * std::exp(-t / 0.03);
        return std::sin(kTau * f * t) * std::exp(-t / 0.09);
    });
}

void shaker(Pcm& out, double t0, double gain, double pan, Noise& noise, double decay = 0.025) {
    double prev = 0;
    // Captures by reference because prev and the caller's noise must carry over from sample to
    // sample. That also makes successive hits differ, as the generator runs on between them.
    addVoice(out, t0, 0.12, gain, pan, [&](double t) {
        const double n = noise.next();
        // The difference of neighbouring samples is a simple high-pass filter. It can reach ±2,
        // hence the factor 0.5 below.
        const double hp = n - prev;
        prev = n;
        return hp * 0.5 * std::exp(-t / decay);
    });
}

// Scales to the given peak, rounding off the loudest moments a little on the way.
void normalise(Pcm& pcm, double peak) {
    double m = 0;
    for (float s : pcm.samples) {
        m = std::max(m, std::fabs(double(s)));
    }
    // A silent or empty buffer stays as it is; going on would divide by zero.
    if (m <= 0) {
        return;
    }
    // The loudest sample maps to tanh(1.1), which the gain turns into exactly the requested peak.
    // Quieter samples are squeezed less: with peak 0.4, a sample at half the maximum ends near
    // 0.25 instead of 0.2.
    const double k = 1.1 / m, gain = peak / std::tanh(1.1);
    for (float& s : pcm.samples) {
        s = static_cast<float>(gain * std::tanh(s * k));
    }
}

Pcm silence(double seconds) {
    Pcm p;
    // Doubling after the cast keeps the sample count even, so there are always whole left and
    // right pairs.
    p.samples.assign(static_cast<size_t>(seconds * kSampleRate) * 2, 0.0f);
    return p;
}

// The looping tune: 16 bars of 4/4 at 120 beats a minute, 32 s, in C major.
Pcm tune() {
    constexpr double beat = 0.5, bar = 4 * beat;
    constexpr int bars = 16;
    const double length = bars * bar;
    Pcm pcm = silence(length + 3.0); // room for the tail that rings over the loop point
    // Chords as MIDI roots with their triads.
    struct Chord {
        int root;
        std::array<int, 3> triad;
    };
    // The triads are inverted to stay between notes 59 and 69, so the harmony moves in small steps
    // while the separate root drives the bass.
    const Chord C{48, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}},
        Dm{50, {62, 65, 69}}, Em{52, {59, 64, 67}};
    const Chord progression[bars] = {C, G, Am, F, C, G, F, G, Am, Em, F, C, Dm, G, C, G};
    // Melody: (beat offset in the bar, MIDI note, length in beats); 0 note = rest.
    struct Note {
        double at;
        int midi;
        double len;
    };
    // One row per bar, indexed by the bar number below, so the table needs at least as many rows
    // as there are bars.
    const std::vector<std::vector<Note>> melody = {
        {{0, 72, 1}, {1, 76, 0.5}, {1.5, 79, 0.5}, {2, 81, 1}, {3, 79, 1}},
        {{0, 79, 1.5}, {1.5, 77, 0.5}, {2, 76, 0.5}, {2.5, 74, 0.5}, {3, 71, 1}},
        {{0, 72, 0.5}, {0.5, 76, 0.5}, {1, 81, 1}, {2, 79, 0.5}, {2.5, 76, 0.5}, {3, 72, 1}},
        {{0, 77, 1}, {1, 76, 0.5}, {1.5, 74, 0.5}, {2, 72, 2}},
        {{0, 72, 1}, {1, 76, 0.5}, {1.5, 79, 0.5}, {2, 84, 1}, {3, 83, 0.5}, {3.5, 81, 0.5}},
        {{0, 79, 1}, {1, 74, 0.5}, {1.5, 76, 0.5}, {2, 77, 1}, {3, 74, 1}},
        {{0, 81, 0.5}, {0.5, 79, 0.5}, {1, 77, 0.5}, {1.5, 76, 0.5}, {2, 77, 1}, {3, 81, 1}},
        {{0, 79, 2}, {2, 74, 0.5}, {2.5, 76, 0.5}, {3, 79, 1}},
        {{0, 76, 1}, {1, 81, 1}, {2, 84, 0.5}, {2.5, 83, 0.5}, {3, 81, 1}},
        {{0, 79, 1}, {1, 76, 1}, {2, 71, 0.5}, {2.5, 74, 0.5}, {3, 76, 1}},
        {{0, 77, 0.5}, {0.5, 81, 0.5}, {1, 84, 1}, {2, 81, 0.5}, {2.5, 77, 0.5}, {3, 76, 1}},
        {{0, 76, 1}, {1, 72, 0.5}, {1.5, 74, 0.5}, {2, 76, 1}, {3, 79, 1}},
        {{0, 77, 1}, {1, 81, 0.5}, {1.5, 77, 0.5}, {2, 74, 1}, {3, 77, 1}},
        {{0, 79, 0.5}, {0.5, 81, 0.5}, {1, 83, 1}, {2, 86, 1}, {3, 83, 1}},
        {{0, 84, 1.5}, {1.5, 79, 0.5}, {2, 76, 0.5}, {2.5, 79, 0.5}, {3, 72, 1}},
        {{0, 74, 1}, {1, 76, 0.5}, {1.5, 79, 0.5}, {2, 83, 1}, {3, 74, 1}},
    };
    Noise noise;
    for (int b = 0; b < bars; ++b) {
        const double t = b * bar;
        const Chord& ch = progression[b];
        pad(pcm, t, bar, ch.triad, 0.035);
        // Bass: root on 1 and 3, the octave on the offbeats of 2 and 4.
        bass(pcm, t, ch.root, 0.32);
        bass(pcm, t + 1.5 * beat, ch.root + 12, 0.18);
        bass(pcm, t + 2 * beat, ch.root, 0.28);
        // Seven semitones up is the fifth: over C at 48 this plays 55.
        bass(pcm, t + 3.5 * beat, ch.root + 7, 0.18);
        // Arpeggio in eighths.
        const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int i = 0; i < 8; ++i) {
            // The third and seventh steps jump an octave, so C runs 60, 64, 79, 64 twice per bar.
            const int midi = ch.triad[arp[i]] + (i == 2 || i == 6 ? 12 : 0);
            pluck(pcm, t + i * beat / 2, midi, i % 2 ? 0.07 : 0.1, -0.35);
        }
        for (const Note& n : melody[b]) {
            // Holding a note for 90% of its written length separates repeated notes; one beat
            // sounds for 0.45 s before its release.
            bell(pcm, t + n.at * beat, n.midi, n.len * beat * 0.9, 0.16, 0.25);
        }
        kick(pcm, t, 0.35);
        kick(pcm, t + 2 * beat, 0.3);
        for (int i = 0; i < 8; ++i) {
            shaker(pcm, t + i * beat / 2, i % 2 ? 0.1 : 0.06, 0.3, noise);
        }
        // Longer, louder noise on beats 2 and 4 acts as the backbeat against the kick on 1 and 3.
        shaker(pcm, t + beat, 0.16, -0.1, noise, 0.07);
        shaker(pcm, t + 3 * beat, 0.16, -0.1, noise, 0.07);
    }
    // Fold what rings past the loop point back onto the start, so the loop is seamless.
    const size_t loopFrames = static_cast<size_t>(length * kSampleRate);
    // The offset is an even number of samples, so left folds onto left and right onto right. The
    // last pluck starts at 31.75 s and ends at 33.43 s, well inside the 3 s of spare room.
    for (size_t i = loopFrames * 2; i < pcm.samples.size(); ++i) {
        pcm.samples[i - loopFrames * 2] += pcm.samples[i];
    }
    pcm.samples.resize(loopFrames * 2);
    // Must follow the fold, which can raise the peak at the start of the loop.
    normalise(pcm, kMusicPeak);
    return pcm;
}

Pcm click(bool main) {
    Pcm pcm = silence(main ? 0.3 : 0.1);
    if (main) {
        addVoice(pcm, 0, 0.3, 0.7, 0, [](double t) {
            // The frequency term rises from 420 towards 1120, giving the main button a small
            // upward chirp.
            const double f = 420 + 700 * (1 - std::exp(-t / 0.05));
            return std::sin(kTau * f * t) * envelope(t, 0.003, 0.07);
        });
        addVoice(pcm, 0.03, 0.25, 0.25, 0,
                 [](double t) { return std::sin(kTau * 1760 * t) * envelope(t, 0.002, 0.05); });
    } else {
        addVoice(pcm, 0, 0.1, 0.5, 0, [](double t) {
            return (std::sin(kTau * 1250 * t) + 0.4 * std::sin(kTau * 2500 * t)) * envelope(t, 0.001, 0.014);
        });
    }
    // At 0.54 over music at 0.4, the main click adds up to at most 0.94 before encoding.
    normalise(pcm, main ? kLoudestEffectPeak : 0.5);
    return pcm;
}

Pcm chime() {
    Pcm pcm = silence(1.0);
    const int notes[] = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i) {
        const double f = noteHz(notes[i]);
        // Each later note is shortened by its delay, so all four end at 0.9 s.
        addVoice(pcm, i * 0.06, 0.9 - i * 0.06, 0.3, -0.4 + i * 0.27, [f](double t) {
            return (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2.76 * f * t) * std::exp(-t / 0.08)) *
                   envelope(t, 0.002, 0.22);
        });
    }
    Noise noise{777};
    for (int i = 0; i < 10; ++i) {
        const double at = 0.05 + 0.06 * i;
        // Spreads the sparkles between 5200 and 7600 Hz. The same generator then supplies the pan,
        // so swapping or adding draws changes the sound of the whole series.
        const double f = 5200 + 2400 * (noise.next() + 1) / 2;
        addVoice(pcm, at, 0.2, 0.06, noise.next() * 0.8,
                 [f](double t) { return std::sin(kTau * f * t) * envelope(t, 0.001, 0.04); });
    }
    normalise(pcm, 0.52);
    return pcm;
}

} // namespace

Pcm synthesise(std::string_view name) {
    if (name == "quillaby.mp3") {
        return tune();
    }
    if (name == "btn_click.mp3") {
        return click(false);
    }
    if (name == "btn_click_main.mp3") {
        return click(true);
    }
    if (name == "particle.mp3") {
        return chime();
    }
    // An unknown name yields a buffer without samples, not an error, so callers have to check for
    // it.
    return {};
}

// The encoder handle must be closed on each way out after its creation, including the throws
// below. The settings have to be in place before lame_init_params, and flushing comes before
// fetching the info frame.
std::vector<uint8_t> encodeMp3(const Pcm& pcm, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        throw std::runtime_error("mp3 encoder unavailable");
    }
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 2);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 1); // the info frame carries delay and padding for gapless looping
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw std::runtime_error("mp3 encoder rejected its settings");
    }
    std::vector<short> ints(pcm.samples.size());
    for (size_t i = 0; i < ints.size(); ++i) {
        // Clamping first keeps the result within a short: full scale becomes ±32767, and anything
        // louder would not fit.
        ints[i] = static_cast<short>(std::lround(std::clamp(pcm.samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    std::vector<uint8_t> out;
    // LAME's worst case for a chunk is 1.25 times its frames plus 7200 bytes, here 17440. Raising
    // the chunk size below means raising the 8192 here too.
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * 8192 + 7200));
    const int chunk = 8192;
    for (size_t f = 0; f < pcm.frames(); f += chunk) {
        const int n = static_cast<int>(std::min<size_t>(chunk, pcm.frames() - f));
        // The count is in frames per channel while the data is interleaved, hence the offset of 2
        // * f. A result of 0 is normal, as LAME holds samples back until it can fill a frame.
        const int written = lame_encode_buffer_interleaved(gf, ints.data() + 2 * f, n, buf.data(),
                                                           static_cast<int>(buf.size()));
        if (written < 0) {
            lame_close(gf);
            throw std::runtime_error("mp3 encoding failed");
        }
        out.insert(out.end(), buf.begin(), buf.begin() + written);
    }
    // Pushes out the samples LAME still holds, without which the end of the sound would be
    // missing.
    const int tail = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (tail > 0) {
        out.insert(out.end(), buf.begin(), buf.begin() + tail);
    }
    // Replace the placeholder at the start with the finished info frame.
    const size_t tagSize = lame_get_lametag_frame(gf, buf.data(), buf.size());
    // The frame overwrites the same number of bytes, so the audio after it doesn't move. A size of
    // 0 means there is no frame to write.
    if (tagSize > 0 && tagSize <= out.size()) {
        std::copy(buf.begin(), buf.begin() + static_cast<long>(tagSize), out.begin());
    }
    lame_close(gf);
    return out;
}

} // namespace artgen
