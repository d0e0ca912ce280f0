#pragma once

#include <cstdint>

#include "server/math/Random.h"
#include "server/math/SlotMachine.h"
#include "server/math/ThemeCatalog.h"
#include "tools/slots-sim/SimulationTotals.h"

namespace server {

// Plays paid spins at full lines the way the server does: the free spins a spin wins are played
// at once at the same lines and bet (and may win more), and every bonus game won is played to
// its end by a player who puts one chip on each item from item 8 down per paid play. The spins
// are cut into chunks seeded from the run's seed, so a run gives the same totals on any number
// of threads.
class FeatureSimulator {
public:
    FeatureSimulator(const SlotMachine& machine, const ThemeCatalog& catalog);

    SimulationTotals run(std::uint64_t paidSpins, std::uint64_t seed, int threads) const;

private:
    SimulationTotals runChunk(std::uint64_t paidSpins, Random& random) const;
    // Chips won times the chip value, in total bets.
    long double playBonusGame(int chips, Random& random) const;

    const SlotMachine& machine_;
    const ThemeCatalog& catalog_;
};

}  // namespace server
