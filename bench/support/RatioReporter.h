#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace fwbench {

// A console reporter that remembers each benchmark's time, so a program can print how many times one
// takes another.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the output goes to logs more often than to a terminal.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    // The fastest repetition: on a busy machine the others mostly measure the neighbours. With only
    // aggregates reported, the median.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const double t = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Iteration) {
                auto [it, inserted] = mFastest.try_emplace(r.run_name.function_name, t);
                if (!inserted) it->second = std::min(it->second, t);
            } else if (r.aggregate_name == "median") {
                mMedian[r.run_name.function_name] = t;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const {
        if (auto it = mFastest.find(name); it != mFastest.end()) return it->second;
        auto it = mMedian.find(name);
        return it == mMedian.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> mFastest;
    std::map<std::string, double> mMedian;
};

}  // namespace fwbench
