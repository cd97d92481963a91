#pragma once
// A console reporter that also keeps each run's time per iteration by name, so a
// benchmark program can print the ratios its goals are stated in after the table. With
// --benchmark_repetitions the median of the repetitions is kept (a busy machine makes
// single runs jump), otherwise the one run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchSummary {

class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate) {
                // Aggregates report their statistic as the time of a single iteration.
                if (r.aggregate_name == "median")
                    _median[name] = r.GetAdjustedRealTime() * ToNs(r.time_unit);
                continue;
            }
            _single[name] = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
        }
    }

    // Nanoseconds per iteration of the named run; negative when it did not run.
    double Ns(const std::string& name) const {
        if (auto it = _median.find(name); it != _median.end())
            return it->second;
        auto it = _single.find(name);
        return it == _single.end() ? -1.0 : it->second;
    }

private:
    static double ToNs(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1.0;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kSecond:
                return 1e9;
        }
        return 1.0;
    }

    std::map<std::string, double> _single;
    std::map<std::string, double> _median;
};

// "within" goals: the measured ratio and whether it meets the bound.
inline void PrintRatio(const char* what, double ratio, double bound) {
    if (ratio < 0) {
        std::printf("%-58s  (not measured)\n", what);
        return;
    }
    std::printf("%-58s %7.2f  (goal <= %.1f: %s)\n", what, ratio, bound,
                ratio <= bound ? "met" : "NOT met");
}

}  // namespace BenchSummary
