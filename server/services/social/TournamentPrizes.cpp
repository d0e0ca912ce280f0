/*
 * Shares out a tournament pool by a fixed table of place bands, from which the prizes, the last
 * paid place and the ranking texts all follow.
 */
#include "server/services/social/TournamentPrizes.h"

namespace server {
namespace {

// The shares are per place and must add up to 1000: 300 + 200 + 120 + 2 × 60 + 5 × 30 + 10 × 11.
// Bands stay in ascending order, as lastPaidPlace reads the last one.
constexpr TournamentPrizes::Band kBands[] = {
    {1, 1, 300}, {2, 2, 200}, {3, 3, 120}, {4, 5, 60}, {6, 10, 30}, {11, 20, 11},
};

}  // namespace

std::span<const TournamentPrizes::Band> TournamentPrizes::bands() {
    return kBands;
}

int TournamentPrizes::lastPaidPlace() {
    return std::end(kBands)[-1].lastPlace;
}

std::int64_t TournamentPrizes::prizeOf(int place, std::int64_t poolMicros) {
    for (const Band& band : kBands) {
        if (place >= band.firstPlace && place <= band.lastPlace) {
            return prizeOf(band, poolMicros);
        }
    }
    return 0;
}

// Rounds down: 11 thousandths of 1,234,567 are 13,574 + 6 = 13,580.
std::int64_t TournamentPrizes::prizeOf(const Band& band, std::int64_t poolMicros) {
    // Pools are whole coins far below 2^63 / 1000, so the product cannot overflow.
    return poolMicros / 1000 * band.perMille + poolMicros % 1000 * band.perMille / 1000;
}

std::string TournamentPrizes::rankingText(const Band& band) {
    if (band.firstPlace == band.lastPlace) {
        return std::to_string(band.firstPlace);
    }
    return std::to_string(band.firstPlace) + "-" + std::to_string(band.lastPlace);
}

}  // namespace server
