/*
 * Advances a player's unfinished bonus games one play at a time and pays them when they end.
 * Single requested plays and the automatic finish both go through playOnce, which records the
 * play, then either saves the game's new state or removes the game and credits its coins. The read
 * of pending features uses its own store transactions, and writes only when a game has no chips
 * left but free plays due; it then reads again, so that its answer shows the state after the
 * payout.
 */
#include "server/services/play/BonusService.h"

#include <algorithm>
#include <string>

#include "server/services/social/TournamentScoring.h"
#include "server/store/economy/Ledger.h"
#include "server/store/play/BonusGameRepository.h"

namespace server {
namespace {

// Turns a play's status into a failure reason. Played is not a refusal and gives an empty string;
// playOnce rules it out before calling.
std::string_view refusalReason(BonusPlayStatus status) {
    switch (status) {
        case BonusPlayStatus::EmptyStake:
            return "empty_stake";
        case BonusPlayStatus::StakeAboveChips:
            return "stake_above_chips";
        case BonusPlayStatus::WrongPlayKind:
            return "wrong_play_kind";
        case BonusPlayStatus::FreePlayStakeChanged:
            return "free_play_stake_changed";
        case BonusPlayStatus::Played:
            break;
    }
    return "";
}

// True for a game with 0 chips and 2 free plays; false with 1 chip and 2 free plays, which the
// player can still continue, and false when there is no game.
bool needsPlayingOut(const std::optional<BonusState>& state) {
    return state && state->chips == 0 && state->freePlays > 0;
}

}  // namespace

Outcome<PendingFeatures> BonusService::pending(Store& store, std::string_view idCode, int gid,
                                               std::int64_t now) const {
    if (!math_.catalog().find(gid)) {
        return Outcome<PendingFeatures>::failure("unknown_theme");
    }
    PendingFeatures features;
    bool known = false;
    // Reads both features in one transaction, so that they belong to the same moment. It may run
    // twice, and clears the earlier result first so that nothing of it is left over.
    const auto load = [&] {
        return store.read([&](Transaction& transaction) {
            features = PendingFeatures{};
            const auto player = PlayerStandingRepository::find(transaction, idCode);
            known = player.has_value();
            if (known) {
                features.bonusGame = BonusGameRepository::find(transaction, player->id, gid);
                features.freeSpins = FreeSpinRepository::find(transaction, player->id, gid);
            }
            return true;
        });
    };
    if (!load()) {
        return Outcome<PendingFeatures>::failure("store_failed");
    }
    if (!known) {
        return Outcome<PendingFeatures>::failure("unknown_player");
    }
    // The order matters: the game is played out in a write of its own, and only then does the
    // second load fetch what remains. Without it the answer would still hold the game as it was
    // before the payout.
    if (needsPlayingOut(features.bonusGame) &&
        (!finishStakedGame(store, idCode, gid, now) || !load())) {
        return Outcome<PendingFeatures>::failure("store_failed");
    }
    return Outcome<PendingFeatures>::success(std::move(features));
}

Outcome<BonusPlay> BonusService::play(Transaction& transaction, std::string_view idCode, int gid,
                                      const BonusStake& stake, bool freePlay,
                                      std::int64_t now) const {
    auto player = PlayerStandingRepository::find(transaction, idCode);
    if (!player) {
        return Outcome<BonusPlay>::failure("unknown_player");
    }
    const auto state = BonusGameRepository::find(transaction, player->id, gid);
    if (!state) {
        return Outcome<BonusPlay>::failure("no_bonus_game");
    }
    // The plays change this object, not the stored row; playOnce carries the result back to the
    // store.
    BonusGame game(*state);
    return playOnce(transaction, *player, gid, game, stake, freePlay, now);
}

Outcome<BonusPlay> BonusService::playOnce(Transaction& transaction, PlayerStanding& player, int gid,
                                          BonusGame& game, const BonusStake& stake, bool freePlay,
                                          std::int64_t now) const {
    // One random number is drawn for each call, also when the game then refuses the play.
    const BonusPlay play = game.play(stake, freePlay, math_.catalog().bonusRing(), random_.next());
    if (play.status != BonusPlayStatus::Played) {
        return Outcome<BonusPlay>::failure(refusalReason(play.status));
    }
    // Plays before the final one are recorded with 0 coins; the final one carries the whole game's
    // winnings.
    const std::int64_t coins = play.final ? game.coinsWonMicros() : 0;
    // Recorded before the payout because the play's identifier becomes the ledger reference: play
    // 42 is paid as "bonus:42".
    const auto playId = BonusGameRepository::recordPlay(
        transaction, BonusPlayRecord{player.id, gid, stake, freePlay, play.box, play.prize,
                                     play.freePlays, play.final, coins, now});
    if (!playId) {
        return Outcome<BonusPlay>::failure("store_failed");
    }
    if (!play.final) {
        BonusGameRepository::save(transaction, player.id, gid, game.state(), now);
        return Outcome<BonusPlay>::success(play);
    }
    // The game goes even when it won nothing. If the credit below fails, the removal has already
    // been made in this transaction, so a caller that gets a failure must not commit it.
    BonusGameRepository::remove(transaction, player.id, gid);
    if (coins > 0) {
        if (!Ledger::changeCoins(transaction, player.id, coins, "bonus_win",
                                 "bonus:" + std::to_string(*playId), now)) {
            return Outcome<BonusPlay>::failure("store_failed");
        }
        // The top win only rises: with 5,000,000 stored, a game paying 3,000,000 leaves it alone.
        player.topWin = std::max(player.topWin, coins);
        PlayerStandingRepository::saveProgress(transaction, player);
        // The bet is 0, since the chips were won by spins; only the winnings are passed for the
        // score.
        TournamentScoring::addPlay(transaction, {player.id, gid, 0, coins, now});
    }
    return Outcome<BonusPlay>::success(play);
}

bool BonusService::finishStakedGame(Store& store, std::string_view idCode, int gid,
                                    std::int64_t now) const {
    // One write transaction covers the fresh read and all the plays, so the game is finished and
    // paid as a whole. The state read by the caller is not reused, as it may be out of date.
    return store.write([&](Transaction& transaction) {
        auto player = PlayerStandingRepository::find(transaction, idCode);
        if (!player) {
            return false;
        }
        const auto state = BonusGameRepository::find(transaction, player->id, gid);
        // Another request may have played it out first.
        if (!needsPlayingOut(state)) {
            return true;
        }
        BonusGame game(*state);
        // Every pass uses the stake stored with the game, because a free play at another stake is
        // refused. A refusal ends the loop as well as a store failure does; otherwise a play that
        // leaves the game unchanged would repeat forever.
        while (!game.isOver()) {
            if (!playOnce(transaction, *player, gid, game, state->stake, true, now)) {
                return false;
            }
        }
        return true;
    });
}

}  // namespace server
