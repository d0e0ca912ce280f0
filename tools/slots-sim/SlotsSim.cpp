/*
 * Parses the options, builds a report for each chosen theme and prints them all at once. For each
 * theme the exact enumeration and the simulation run one after the other, each given the same
 * thread count, and ThemeReport::build joins their results.
 */
#include "tools/slots-sim/SlotsSim.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <thread>
#include <vector>

#include "server/math/BaseGameEnumerator.h"
#include "server/math/GameMath.h"
#include "tools/slots-sim/FeatureSimulator.h"
#include "tools/slots-sim/ReportWriter.h"

namespace server {

namespace {

struct Options {
    std::uint64_t spins = 10'000'000;
    std::uint64_t seed = 1;
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> themes;
    bool json = false;
};

ThemeReport reportFor(const GameMath& math, const ThemeInfo& theme, const Options& options) {
    // Dereferenced without a null test, so the theme must be one that math has a machine for;
    // run() passes only themes from math's own catalog.
    const SlotMachine& machine = *math.machine(theme.number);
    const BaseGameStatistics statistics =
        BaseGameEnumerator::enumerate(machine, theme.maxLines, options.threads);
    const ReturnToPlayer exact = ReturnToPlayer::exact(
        statistics, theme, math.catalog().bonusRing(), math.catalog().chipValueInTotalBets());
    const SimulationTotals simulation =
        FeatureSimulator(machine, math.catalog()).run(options.spins, options.seed, options.threads);
    return ThemeReport::build(theme, statistics, exact, simulation);
}

}  // namespace

int SlotsSim::run(int argc, char** argv) {
    Options options;
    CLI::App app{"Return to player, hit frequency and volatility of every slot theme"};
    // The lower bound of 1 matters because the report divides by the number of paid spins.
    app.add_option("--spins", options.spins, "paid spins to simulate per theme")
        ->capture_default_str()
        ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1'000'000'000'000}));
    app.add_option("--seed", options.seed, "seed of the simulation")->capture_default_str();
    app.add_option("--threads", options.threads, "worker threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    app.add_option("--theme", options.themes, "theme numbers (default: all)");
    app.add_flag("--json", options.json, "print JSON instead of a table");
    // This macro returns from run() itself on a parse error or after --help, with CLI11's exit
    // code.
    CLI11_PARSE(app, argc, argv);

    const GameMath& math = GameMath::builtIn();
    std::vector<ThemeReport> reports;
    // Walking the catalog, not the requested numbers, keeps catalog order and reports a theme once
    // even if it is named twice. Unknown numbers are passed over as long as at least one other
    // matches.
    for (const ThemeInfo& theme : math.catalog().themes()) {
        if (options.themes.empty() || std::find(options.themes.begin(), options.themes.end(),
                                                theme.number) != options.themes.end()) {
            reports.push_back(reportFor(math, theme, options));
        }
    }
    if (reports.empty()) {
        std::fprintf(stderr, "slots-sim: no such theme\n");
        return 1;
    }
    const std::string text =
        options.json ? ReportWriter::json(reports) : ReportWriter::table(reports);
    std::fputs(text.c_str(), stdout);
    return 0;
}

}  // namespace server
