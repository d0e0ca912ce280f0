#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/math/BonusGame.h"
#include "server/math/GameMath.h"
#include "server/services/Outcome.h"
#include "server/services/RandomSource.h"
#include "server/store/Store.h"
#include "server/store/play/FreeSpinRepository.h"
#include "server/store/players/PlayerStandingRepository.h"

namespace server {

// What a player has won in a theme and not finished: a bonus game, free spins, or both.
struct PendingFeatures {
    std::optional<BonusState> bonusGame;
    std::optional<FreeSpins> freeSpins;
};

// The bonus game: its plays, with the payout when it ends, and the state the game scene
// reopens.
class BonusService {
public:
    BonusService(const GameMath& math, RandomSource& random) : math_(math), random_(random) {}

    // The player's unfinished bonus game and pending free spins in the theme. The client
    // reopens a bonus game only while chips are held, so a game left with all chips staked and
    // free plays due would never end: its free plays are played out here and it is paid.
    Outcome<PendingFeatures> pending(Store& store, std::string_view idCode, int gid,
                                     std::int64_t now) const;

    // One play of the player's unfinished bonus game in the theme, with its payout when it is
    // the final one. Fails when there is no such game or the play breaks its rules.
    Outcome<BonusPlay> play(Transaction& transaction, std::string_view idCode, int gid,
                            const BonusStake& stake, bool freePlay, std::int64_t now) const;

private:
    // Plays once and stores the play and the game: the payout and the game's end after the
    // final play, the game's new state otherwise.
    Outcome<BonusPlay> playOnce(Transaction& transaction, PlayerStanding& player, int gid,
                                BonusGame& game, const BonusStake& stake, bool freePlay,
                                std::int64_t now) const;
    // Plays out the free plays of a game whose chips are all staked; false when the store
    // failed.
    bool finishStakedGame(Store& store, std::string_view idCode, int gid, std::int64_t now) const;

    const GameMath& math_;
    RandomSource& random_;
};

}  // namespace server
