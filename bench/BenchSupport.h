#pragma once
// What the with-and-without benchmarks share: the per-frame seconds of every
// repetition by case, their median, and running the cases' repetitions
// interleaved, so that a change in the shared machine's load falls on both
// cases rather than on one case's whole run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace horde::bench {

// Per-frame seconds of every repetition, by case (the benchmark's argument).
inline std::map<int64_t, std::vector<double>>& FrameSeconds() {
    static std::map<int64_t, std::vector<double>> m;
    return m;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Any per-repetition figure by name ("frame 4000", "ratio 4000"), for benchmarks
// that pair their cases inside one repetition.
inline std::map<std::string, std::vector<double>>& Samples() {
    static std::map<std::string, std::vector<double>> m;
    return m;
}

// The median of a named figure over its repetitions; 0 when it has none.
inline double MedianOf(const std::string& name) {
    auto it = Samples().find(name);
    return it == Samples().end() || it->second.empty() ? 0 : Median(it->second);
}

// The medians of case 1 (with) and case 0 (without); false when either has no run.
inline bool MedianWithAndWithout(double& with, double& without) {
    auto& runs = FrameSeconds();
    if (!runs.count(0) || !runs.count(1) || runs[0].empty() || runs[1].empty()) return false;
    without = Median(runs[0]);
    with = Median(runs[1]);
    return true;
}

// Runs the registered benchmarks with their repetitions interleaved; 1 for an unknown argument.
inline int RunInterleaved(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data()); // a flag given later still wins
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace horde::bench
