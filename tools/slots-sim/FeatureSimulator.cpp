/*
 * Estimates by random play what free spins and bonus games add to a paid spin. run() splits the
 * work into chunks that worker threads claim from a shared counter, runChunk() plays each paid
 * spin to the end of its features, and playBonusGame() settles one bonus game. Each worker gathers
 * its own totals and merges them under a mutex when no chunks are left.
 */
#include "tools/slots-sim/FeatureSimulator.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "server/math/BonusGame.h"

namespace server {

namespace {

constexpr std::uint64_t kChunkSpins = 1 << 16;

// A well-mixed seed per chunk (splitmix64), so neighbouring chunks share no state.
std::uint64_t chunkSeed(std::uint64_t seed, std::uint64_t chunk) {
    // Adding 1 keeps chunk 0 from using the bare seed plus nothing as its input to the mixing
    // steps.
    std::uint64_t value = seed + 0x9E3779B97F4A7C15ULL * (chunk + 1);
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

}  // namespace

FeatureSimulator::FeatureSimulator(const SlotMachine& machine, const ThemeCatalog& catalog)
    : machine_(machine), catalog_(catalog) {}

SimulationTotals FeatureSimulator::run(std::uint64_t paidSpins, std::uint64_t seed,
                                       int threads) const {
    // Rounds up so that a last, shorter chunk covers the remainder: 100,000 spins make 2 chunks,
    // one of 65,536 and one of 34,464.
    const std::uint64_t chunks = (paidSpins + kChunkSpins - 1) / kChunkSpins;
    std::atomic<std::uint64_t> nextChunk{0};
    std::mutex totalMutex;
    SimulationTotals total;
    const auto work = [&] {
        SimulationTotals partial;
        // The atomic increment hands each chunk index to one worker only. The generator is seeded
        // from the index, so the spins of a chunk do not depend on which thread plays it.
        for (std::uint64_t chunk = nextChunk++; chunk < chunks; chunk = nextChunk++) {
            Random random(chunkSeed(seed, chunk));
            const std::uint64_t spins = std::min(kChunkSpins, paidSpins - chunk * kChunkSpins);
            partial.add(runChunk(spins, random));
        }
        const std::lock_guard<std::mutex> lock(totalMutex);
        total.add(partial);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too; with threads at 1 or less no extra thread
    // is made.
    for (int worker = 1; worker < std::max(1, threads); ++worker) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    return total;
}

SimulationTotals FeatureSimulator::runChunk(std::uint64_t paidSpins, Random& random) const {
    const int lines = machine_.theme().maxLines;
    // Line pays are divided by the number of lines, so a linePay of 50 on 20 lines counts as 2.5.
    const long double totalBet = lines;
    SimulationTotals totals;
    for (std::uint64_t spin = 0; spin < paidSpins; ++spin) {
        const SpinOutcome paid = machine_.spin(lines, random);
        long double features = 0;
        int freeSpinsDue = paid.freeSpins;
        totals.freeSpinTriggers += paid.freeSpins > 0 ? 1 : 0;
        int bonusChips = paid.bonusChips;
        // A waiting bonus game is played before the next free spin, because that spin overwrites
        // bonusChips and would lose it. With 3 spins due, a free spin that wins 3 more leaves 3 -
        // 1 + 3 = 5.
        while (freeSpinsDue > 0 || bonusChips > 0) {
            if (bonusChips > 0) {
                const long double bonus = playBonusGame(bonusChips, random);
                features += bonus;
                totals.bonusReturn += bonus;
                ++totals.bonusGames;
                bonusChips = 0;
                continue;
            }
            const SpinOutcome free = machine_.spin(lines, random);
            --freeSpinsDue;
            ++totals.freeSpinsPlayed;
            features += free.linePay / totalBet;
            freeSpinsDue += free.freeSpins;
            bonusChips = free.bonusChips;
        }
        totals.addPaidSpin(paid.linePay / totalBet + features, features);
    }
    return totals;
}

long double FeatureSimulator::playBonusGame(int chips, Random& random) const {
    // A chip counted as one unit; its worth in total bets is applied to the chips won.
    BonusGame game = BonusGame::start(chips, 1);
    // A free play repeats the stake held in the game's state; a paid play builds a new one from
    // the chips left.
    while (!game.isOver()) {
        const bool free = game.state().freePlays > 0;
        const BonusStake stake =
            free ? game.state().stake : BonusStake::onePerItem(game.state().chips);
        game.play(stake, free, catalog_.bonusRing(), random);
    }
    return static_cast<long double>(game.state().totalWin) * catalog_.chipValueInTotalBets();
}

}  // namespace server
