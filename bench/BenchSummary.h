#pragma once
// A console reporter that also keeps each run's time per iteration by name, so a
// benchmark program can print the ratios its goals are stated in after the table.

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
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            // Nanoseconds per iteration, whatever unit the table shows.
            const double perIteration =
                r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
            _ns[r.benchmark_name()] = perIteration;
            for (const auto& [name, counter] : r.counters)
                _counters[r.benchmark_name()][name] = counter.value;
        }
    }

    // Nanoseconds per iteration of the named run; negative when it did not run.
    double Ns(const std::string& name) const {
        auto it = _ns.find(name);
        return it == _ns.end() ? -1.0 : it->second;
    }
    double Counter(const std::string& name, const std::string& counter) const {
        auto it = _counters.find(name);
        if (it == _counters.end())
            return -1.0;
        auto c = it->second.find(counter);
        return c == it->second.end() ? -1.0 : c->second;
    }

private:
    std::map<std::string, double> _ns;
    std::map<std::string, std::map<std::string, double>> _counters;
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
