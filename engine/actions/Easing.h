#pragma once
// Easing curves: functions of the progress t in [0, 1] that start at 0 and end
// at 1 (back and elastic curves overshoot on the way).

namespace bl {

/// Overshoot of the back curves.
constexpr float kBackOvershoot = 1.70158f;

/// Pulls back a little before moving forward: t²((s+1)t − s).
float easeBackIn(float t);
/// Overshoots the end a little and settles back: u²((s+1)u + s) + 1 with u = t − 1.
float easeBackOut(float t);
/// Back-in over the first half, back-out over the second, with s × 1.525.
float easeBackInOut(float t);
/// Falls to the end and bounces three times, each bounce smaller.
float easeBounceOut(float t);
/// A quarter circle: slow start, fast end: 1 − √(1 − t²).
float easeCircleIn(float t);
/// Springs past the end and rings out: 2^(−10t) sin((t − p/4) 2π / p) + 1.
float easeElasticOut(float t, float period = 0.3f);
/// The strong deceleration of a scroll view gliding to rest: 1 + (t − 1)^5.
float easeOutDecelerate(float t);

} // namespace bl
