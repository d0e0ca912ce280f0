/*
 * Accumulates running sums from which means and spreads can be worked out later without keeping
 * single spins.
 */
#include "tools/slots-sim/SimulationTotals.h"

namespace server {

// A whole return of 3 adds 3, 9, 27 and 81 to the four power sums; features must already be
// contained in whole.
void SimulationTotals::addPaidSpin(long double whole, long double features) {
    ++paidSpins;
    const long double square = whole * whole;
    returnSum += whole;
    returnSquares += square;
    returnCubes += square * whole;
    returnFourths += square * square;
    featureSum += features;
    featureSquares += features * features;
}

void SimulationTotals::add(const SimulationTotals& other) {
    paidSpins += other.paidSpins;
    returnSum += other.returnSum;
    returnSquares += other.returnSquares;
    returnCubes += other.returnCubes;
    returnFourths += other.returnFourths;
    featureSum += other.featureSum;
    featureSquares += other.featureSquares;
    freeSpinTriggers += other.freeSpinTriggers;
    freeSpinsPlayed += other.freeSpinsPlayed;
    bonusGames += other.bonusGames;
    bonusReturn += other.bonusReturn;
}

}  // namespace server
