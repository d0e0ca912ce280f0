#include "server/services/social/TournamentSchedule.h"

#include "server/base/Coins.h"

namespace server {

std::optional<TournamentSchedule::Slot> TournamentSchedule::slotAt(int gid, std::int64_t now) {
    const std::int64_t offset = static_cast<std::int64_t>(gid - 1) * kThemeOffsetSeconds;
    const std::int64_t sinceOffset = now - offset;
    // Floor division, so that times before the offset fall into the previous period.
    std::int64_t number = sinceOffset / kPeriodSeconds;
    if (sinceOffset % kPeriodSeconds < 0) {
        --number;
    }
    const Slot slot{number, number * kPeriodSeconds + offset,
                    number * kPeriodSeconds + offset + kRoundSeconds};
    if (now >= slot.endsAt) {
        return std::nullopt;
    }
    return slot;
}

std::int64_t TournamentSchedule::seedPool(const ThemeInfo& theme) {
    // The catalogue keeps every bet list ascending and non-empty.
    return theme.bets.empty() ? 0 : kSeedSpins * theme.maxLines * theme.betMicros(0);
}

std::int64_t TournamentSchedule::pool(std::int64_t seedMicros, std::int64_t betMicros) {
    // Split so that the product stays far from overflow for any sum of bets.
    const std::int64_t share = betMicros / 1'000'000 * kBetSharePerMillion +
                               betMicros % 1'000'000 * kBetSharePerMillion / 1'000'000;
    const std::int64_t micros = seedMicros + share;
    return micros - micros % Coins::kMicrosPerCoin;
}

}  // namespace server
