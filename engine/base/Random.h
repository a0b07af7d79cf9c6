#pragma once
// The game's 32-bit random source (PCG32): deterministic for a given seed, so
// a seeded run draws the same numbers every time.

#include <cstdint>

namespace bl {

class Random {
  public:
    /// Seed used until seed() is called.
    static constexpr uint32_t kDefaultSeed = 20240601u;

    /// The process-wide source the game draws from.
    static Random& shared();

    explicit Random(uint32_t seed = kDefaultSeed) { this->seed(seed); }
    /// Restarts the sequence from a seed.
    void seed(uint32_t seed);
    /// The next 32-bit number.
    uint32_t next();
    /// The next number divided by 2^32: in [0, 1), rounded down to float precision so it never reaches 1.
    float unit();

  private:
    uint64_t state_ = 0;
};

} // namespace bl
