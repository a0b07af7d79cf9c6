#pragma once
// The hue slider's percent as the angle the tint program turns by.

namespace studio {

/// The hue angle in degrees of a tint percent.
inline float hueAngle(float percent) {
    return percent / 100.0f * 360.0f;
}

} // namespace studio
