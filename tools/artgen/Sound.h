#pragma once
// The game's music and effects: synthesised in code and encoded to mp3.

#include <cstdint>
#include <string_view>
#include <vector>

namespace artgen {

// Interleaved stereo samples at 44.1 kHz, -1..1.
struct Pcm {
    std::vector<float> samples;
    size_t frames() const { return samples.size() / 2; }
};

inline constexpr int kSampleRate = 44100;

// The sound of a manifest name ("quillaby.mp3", "btn_click.mp3", ...); empty when unknown.
Pcm synthesise(std::string_view name);
// MP3 bytes (with the encoder's delay and padding recorded for gapless playback).
std::vector<uint8_t> encodeMp3(const Pcm& pcm, int kbps);

} // namespace artgen
