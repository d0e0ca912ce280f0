#pragma once

#include <cstdint>
#include <optional>

#include "server/math/ThemeInfo.h"
#include "server/services/Outcome.h"
#include "server/store/Transaction.h"
#include "server/store/social/TournamentRoundRepository.h"

namespace server {

// Which tournament round of a theme runs when: the round an operator started while it runs,
// otherwise the scheduled round of the current slot (TournamentSchedule) unless that slot's
// round was stored and has ended (an operator ended it early). A scheduled round is stored
// the first time a play enters it, so the database holds only rounds that someone played in.
class TournamentRounds {
public:
    // Operators start rounds of 1 minute to 7 days.
    static constexpr std::int64_t kMinimumSeconds = 60;
    static constexpr std::int64_t kMaximumSeconds = 7 * 24 * 3600;

    // The round running at `now`, stored or not (id 0).
    static std::optional<TournamentRound> running(Transaction& transaction, const ThemeInfo& theme,
                                                  std::int64_t now);
    // The round running at `now`, stored so that a play can enter it.
    static std::optional<TournamentRound> enter(Transaction& transaction, const ThemeInfo& theme,
                                                std::int64_t now);
    // Starts a round of the theme now, with the theme's seed unless `seedPool` is given;
    // refused while a round runs.
    static Outcome<TournamentRound> start(Transaction& transaction, const ThemeInfo& theme,
                                          std::int64_t seconds,
                                          std::optional<std::int64_t> seedPool, std::int64_t now);
    // Ends the running round now and settles it; refused when none runs.
    static Outcome<TournamentRound> end(Transaction& transaction, const ThemeInfo& theme,
                                        std::int64_t now);
};

}  // namespace server
