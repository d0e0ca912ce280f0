#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/math/GameMath.h"
#include "server/math/SpinOutcome.h"
#include "server/services/Outcome.h"
#include "server/services/RandomSource.h"
#include "server/store/Transaction.h"

namespace server {

struct SpinRequest {
    std::string_view idCode;
    int gid = 0;
    int lineCount = 0;
    // Millionths of a coin.
    std::int64_t betPerLine = 0;
    bool freeSpin = false;
};

// A spin the client is told about: refused with a code it shows, or played.
struct SpinResult {
    enum class Refusal { None, LessCoin, LessLevel };

    Refusal refusal = Refusal::None;
    SpinOutcome outcome;
    // Millionths of a coin won by the lines.
    std::int64_t prize = 0;
};

// The spin: checks the bet against the theme, the player's level, coins and pending free
// spins, plays the machine, and commits everything the spin changes in the caller's
// transaction: the spin record, the bet and the prize through the ledger, experience and
// level-up rewards, the banks' shares, won free spins and bonus chips, the score in the theme's
// tournament, and a big-win notice.
class SpinService {
public:
    // With `forcedSpins` (a development switch, off in play) a spin plays the symbols queued for
    // the player and theme (ForcedSpinRepository) instead of drawing, and is marked as forced.
    SpinService(const GameMath& math, RandomSource& random, bool forcedSpins = false)
        : math_(math), random_(random), forcedSpins_(forcedSpins) {}

    // Fails (with a reason for the log) for an unknown theme or player, lines or a bet the
    // theme does not have, a free spin without free spins pending, and a paid spin while free
    // spins are pending: those come first.
    Outcome<SpinResult> spin(Transaction& transaction, const SpinRequest& request,
                             std::int64_t now) const;

private:
    // The queued symbols of the player's next spin in theme `gid`, taken from the queue.
    std::optional<Window> forcedWindow(Transaction& transaction, std::int64_t playerId, int gid,
                                       int elementCount) const;

    const GameMath& math_;
    RandomSource& random_;
    bool forcedSpins_;
};

}  // namespace server
