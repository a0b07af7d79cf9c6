/*
 * Steps a 64-bit linear congruential state and scrambles it into 32-bit results.
 */
#include "base/Random.h"

namespace bl {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;
} // namespace

Random& Random::shared() {
    static Random instance;
    return instance;
}

void Random::seed(uint32_t seed) {
    state_ = 0;
    // Stepping before and after adding the seed spreads it through the state.
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<uint32_t>(old >> 59u);
    // Rotates right by the state's top five bits; the mask turns a shift of 32 into 0 when
    // rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::unit() {
    // The top 24 bits are exactly representable: r / 2^32 truncated, always below 1.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

} // namespace bl
