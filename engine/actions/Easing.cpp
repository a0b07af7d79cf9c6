/*
 * Stateless curve formulas. The elastic curve tests for both ends and the bounce curve for the far
 * one; the others reach 0 and 1 by arithmetic.
 */
#include "actions/Easing.h"

#include <cmath>
#include <numbers>

namespace bl {

float easeBackIn(float t) {
    const float s = kBackOvershoot;
    return t * t * ((s + 1) * t - s);
}

float easeBackOut(float t) {
    const float s = kBackOvershoot;
    float u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}

float easeBackInOut(float t) {
    const float s = kBackOvershoot * 1.525f;
    float u = t * 2;
    if (u < 1) {
        return u * u * ((s + 1) * u - s) / 2;
    }
    u -= 2;
    return u * u * ((s + 1) * u + s) / 2 + 1;
}

float easeBounceOut(float t) {
    if (t >= 1) {
        return 1;
    }
    // Four parabolas, each shifted to its own low point. For t = 0.5 the second applies: 7.5625 ×
    // 0.04545² + 0.75 ≈ 0.766.
    if (t < 1 / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float easeCircleIn(float t) {
    // Clamping keeps the root real if t passes 1.
    return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
}

float easeElasticOut(float t, float period) {
    // The formula would end slightly off 1, and a zero period would divide by zero.
    if (t <= 0 || t >= 1 || period <= 0) {
        return t <= 0 ? 0.0f : 1.0f;
    }
    float shift = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period) + 1;
}

float easeOutDecelerate(float t) {
    float u = t - 1;
    return u * u * u * u * u + 1;
}

} // namespace bl
