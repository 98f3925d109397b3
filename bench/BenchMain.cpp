/*
 * Runs the registered benchmarks and sets their times against each other. Name pairs arrive
 * through compareRatio, called from static initialisers, so the list is filled before main starts.
 * main passes the library a reporter that gathers times in ReportRuns and pairs them up in
 * Finalize, once all results are in.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatio.h"

namespace bench {
namespace {

// Built on first call, so a static initialiser in another source file can add a pair whatever the
// initialisation order.
std::vector<std::pair<std::string, std::string>>& ratios() {
    static std::vector<std::pair<std::string, std::string>> list;
    return list;
}

// Prints the usual table, keeps each benchmark's mean real time per iteration, and prints the
// registered ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& report) override {
        ConsoleReporter::ReportRuns(report);
        for (const Run& run : report) {
            // Aggregate rows would count the same runs twice, and zero iterations would break the
            // division below.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            Sample& s = samples_[run.run_name.str()];
            s.seconds += run.real_accumulated_time / static_cast<double>(run.iterations);
            s.count += 1;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        // A line of its own first: the table may leave a colour reset at the start of the next line.
        out << '\n';
        for (const auto& [numerator, denominator] : ratios()) {
            for (const auto& [name, sample] : samples_) {
                if (name.compare(0, numerator.size(), numerator) != 0) continue;
                // With BM_IsleSearchGrid against BM_IsleSearchLinear, the name
                // BM_IsleSearchGrid/500 leaves /500 and pairs with BM_IsleSearchLinear/500; if
                // that has no sample, no line is printed.
                const std::string suffix = name.substr(numerator.size());
                const auto other = samples_.find(denominator + suffix);
                if (other == samples_.end()) continue;
                char ratio[32];
                std::snprintf(ratio, sizeof ratio, "%.3f", sample.mean() / other->second.mean());
                out << "ratio " << numerator << suffix << " / " << denominator << suffix << ": " << ratio
                    << '\n';
            }
        }
        out.flush();
    }

private:
    struct Sample {
        double seconds = 0;
        int count = 0;
        // count is at least 1 for a stored sample, since ReportRuns raises it whenever it creates
        // one.
        double mean() const { return seconds / count; }
    };
    std::map<std::string, Sample> samples_;
};

}  // namespace

void compareRatio(std::string numerator, std::string denominator) {
    ratios().emplace_back(std::move(numerator), std::move(denominator));
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
