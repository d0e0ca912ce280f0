// Evaluations per second of the slot math model: whole spins at full lines per theme, single
// lines through the pay table, bonus game plays, and the exact enumeration of every reel stop.
#include <benchmark/benchmark.h>

#include "server/math/BaseGameEnumerator.h"
#include "server/math/BonusGame.h"
#include "server/math/GameMath.h"
#include "server/math/Random.h"

namespace {

using server::GameMath;

void BM_SpinAtFullLines(benchmark::State& state) {
    // DenseRange below passes 1 to 6, one benchmark row for each theme.
    const int theme = static_cast<int>(state.range(0));
    const server::SlotMachine& machine = *GameMath::builtIn().machine(theme);
    // The fixed seed replays the same spins in every run, so a change in time comes from the code
    // and not from luckier reels.
    server::Random random(1);
    std::int64_t lines = 0;
    for (auto _ : state) {
        const server::SpinOutcome outcome = machine.spin(machine.theme().maxLines, random);
        benchmark::DoNotOptimize(outcome.linePay);
        // Items count spins while this counts lines: 1,000 spins of a 243-line theme add 243,000,
        // which lets themes with different line counts be compared.
        lines += machine.theme().maxLines;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpinAtFullLines)->DenseRange(1, 6)->ArgName("theme");

void BM_LinePay(benchmark::State& state) {
    const server::LineEvaluator& evaluator = GameMath::builtIn().machine(6)->evaluator();
    server::Random random(2);
    // The lines are drawn before timing starts, so the loop measures pay() without the random
    // generator; 4,096 different ones keep it from timing a single repeated case.
    std::vector<server::LineEvaluator::Symbols> lines(4096);
    for (auto& line : lines) {
        for (int& symbol : line) {
            symbol = static_cast<int>(random.below(13));
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluator.pay(lines[next]));
        next = (next + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinePay);

void BM_BonusPlay(benchmark::State& state) {
    const server::BonusRing& ring = GameMath::builtIn().catalog().bonusRing();
    server::Random random(3);
    // One game lives through all iterations, so free plays won in one iteration are there for the
    // next.
    server::BonusGame game = server::BonusGame::start(1 << 30, 1);
    const server::BonusStake stake = server::BonusStake::onePerItem(8);
    for (auto _ : state) {
        // Free plays are used up first, at the stake kept in the game's state; otherwise the fixed
        // stake is paid. The flag is read once so that the stake and the free argument agree.
        const bool free = game.state().freePlays > 0;
        benchmark::DoNotOptimize(game.play(free ? game.state().stake : stake, free, ring, random));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BonusPlay);

void BM_EnumerateEveryStop(benchmark::State& state) {
    const server::SlotMachine& machine = *GameMath::builtIn().machine(6);
    std::uint64_t combinations = 0;
    for (auto _ : state) {
        const server::BaseGameStatistics statistics =
            server::BaseGameEnumerator::enumerate(machine, machine.theme().maxLines, 1);
        // The sum runs over all iterations and kIsRate divides it by the measured time: 1,000,000
        // combinations in 0.5 s show as 2,000,000 a second.
        combinations += statistics.combinations;
    }
    state.counters["combinations/s"] =
        benchmark::Counter(static_cast<double>(combinations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnumerateEveryStop)->Unit(benchmark::kMillisecond);

}  // namespace
