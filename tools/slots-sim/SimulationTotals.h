#pragma once

#include <cstdint>

namespace server {

// Sums over simulated paid spins, each counted with the free spins and bonus games it led to.
// Returns are in total bets of the paid spin.
struct SimulationTotals {
    std::uint64_t paidSpins = 0;
    // Powers 1 to 4 of each paid spin's whole return, for its mean and spread.
    long double returnSum = 0;
    long double returnSquares = 0;
    long double returnCubes = 0;
    long double returnFourths = 0;
    // What the free spins and bonus games added to each paid spin.
    long double featureSum = 0;
    long double featureSquares = 0;
    std::uint64_t freeSpinTriggers = 0;
    std::uint64_t freeSpinsPlayed = 0;
    std::uint64_t bonusGames = 0;
    long double bonusReturn = 0;

    void addPaidSpin(long double whole, long double features);
    void add(const SimulationTotals& other);
};

}  // namespace server
