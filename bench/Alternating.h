#pragma once
// Our frame and the floor's, timed on alternating iterations so that both see
// the same machine load; the medians give a ratio that load does not sway.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace bench {

/// The middle sample (0 for none).
inline double median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2),
                     samples.end());
    return samples[samples.size() / 2];
}

/// Median milliseconds of our frame and of the floor's.
struct Alternation {
    double oursMs = 0;
    double floorMs = 0;
    /// Ours over the floor (0 when the floor took no time).
    double ratio() const { return floorMs > 0 ? oursMs / floorMs : 0; }
};

/// Runs ours, then the floor, once per iteration of the benchmark loop.
template <class Ours, class Floor> Alternation alternate(benchmark::State& state, Ours ours, Floor floor) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursMs, floorMs;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        ours();
        Clock::time_point middle = Clock::now();
        floor();
        Clock::time_point end = Clock::now();
        oursMs.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        floorMs.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    }
    Alternation result{median(oursMs), median(floorMs)};
    state.counters["ours_ms"] = result.oursMs;
    state.counters["floor_ms"] = result.floorMs;
    state.counters["ratio"] = result.ratio();
    return result;
}

} // namespace bench
