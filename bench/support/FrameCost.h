#pragma once

#include <benchmark/benchmark.h>

namespace benchsupport {

// Counters for a benchmark whose every iteration is one frame: the seconds per frame, and the share of
// the 16.7 ms frame budget that it takes.
inline void reportFrameCost(benchmark::State& state) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frame_time"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["budget_share"] =
        benchmark::Counter(frames * (1.0 / 60), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace benchsupport
