/*
 * Plays one spin from stake check to bookkeeping, all in the caller's transaction. The stake comes
 * from the request or, for a free spin, from the pending free spins; a refused stake returns
 * before anything is written or drawn. The window is then taken from the forced queue or drawn at
 * random, and settle records it and moves coins and progress. Tournament score, free spins, bonus
 * chips and the notice follow, using the same stake and the pending free spins read at the start.
 */
#include "server/services/play/SpinService.h"

#include <algorithm>
#include <string>

#include "server/base/Coins.h"
#include "server/math/PlayerProgress.h"
#include "server/math/WindowText.h"
#include "server/services/economy/BankFeed.h"
#include "server/services/play/ProgressService.h"
#include "server/services/social/TournamentScoring.h"
#include "server/store/economy/Ledger.h"
#include "server/store/play/BonusGameRepository.h"
#include "server/store/play/ForcedSpinRepository.h"
#include "server/store/play/FreeSpinRepository.h"
#include "server/store/play/SpinRepository.h"
#include "server/store/players/PlayerStandingRepository.h"
#include "server/store/social/NoticeRepository.h"

namespace server {
namespace {

// What a spin is played at: the request's lines and bet, or those of the free spins.
struct SpinStake {
    int lineCount = 0;
    std::int64_t betPerLine = 0;

    // The 64-bit bet makes the product 64-bit: 20 lines at 50,000 millionths are 1,000,000, one
    // coin.
    std::int64_t total() const { return lineCount * betPerLine; }
};

// Adds the free spins the spin won to those pending, after taking the one it used.
void keepFreeSpins(Transaction& transaction, std::int64_t playerId, int gid,
                   const std::optional<FreeSpins>& pending, bool freeSpin, const SpinStake& stake,
                   int won) {
    // A paid spin that won no free spins has nothing to change.
    if (!freeSpin && won == 0) {
        return;
    }
    // Free spins won during free spins join the pending ones and keep their lines and bet; only a
    // first win takes this spin's stake.
    FreeSpins next = pending.value_or(FreeSpins{0, stake.lineCount, stake.betPerLine});
    // With 3 pending, a free spin that wins 5 leaves 3 + 5 - 1 = 7. A paid spin that wins 10
    // leaves 10.
    next.remaining += won - (freeSpin ? 1 : 0);
    FreeSpinRepository::save(transaction, playerId, gid, next);
}

// Starts the bonus game the spin won, or adds its chips to the unfinished one of the theme.
void keepBonusChips(Transaction& transaction, const ThemeCatalog& catalog, std::int64_t playerId,
                    int gid, const SpinStake& stake, int chips, std::int64_t now) {
    if (chips == 0) {
        return;
    }
    // The chip value follows the lines and bet played, so chips won on a free spin are valued like
    // those of a paid spin at the same stake, although no bet was taken.
    const std::int64_t chipValue = catalog.chipValueMicros(stake.total());
    const auto unfinished = BonusGameRepository::find(transaction, playerId, gid);
    // A new game starts with 0 chips because addChips below supplies them in both cases; starting
    // it with the chips won would count them twice.
    BonusGame game = unfinished ? BonusGame(*unfinished) : BonusGame::start(0, chipValue);
    game.addChips(chips, chipValue);
    BonusGameRepository::save(transaction, playerId, gid, game.state(), now);
}

// The stake of an acceptable spin, or the refusal the client is told.
struct StakeCheck {
    SpinStake stake;
    SpinResult::Refusal refusal = SpinResult::Refusal::None;
};

// Gives two kinds of rejection. A request that does not fit the theme or the pending free spins is
// a failure with a reason; a valid bet the player's level or coins do not allow is a success
// carrying a refusal for the client. Free spins skip the level and coin checks, since they cost
// nothing.
Outcome<StakeCheck> checkStake(const ThemeInfo& theme, const SpinRequest& request,
                               const PlayerStanding& player,
                               const std::optional<FreeSpins>& pending) {
    if (request.freeSpin) {
        if (!pending) {
            return Outcome<StakeCheck>::failure("no_free_spins");
        }
        // Free spins are played at what they were won with, whatever the request says.
        return Outcome<StakeCheck>::success({{pending->lineCount, pending->betPerLine}});
    }
    if (pending) {
        return Outcome<StakeCheck>::failure("free_spins_pending");
    }
    const SpinStake stake{request.lineCount, request.betPerLine};
    if (stake.lineCount < 1 || stake.lineCount > theme.maxLines) {
        return Outcome<StakeCheck>::failure("invalid_parameter:line");
    }
    const auto betIndex = theme.betIndex(stake.betPerLine);
    if (!betIndex) {
        return Outcome<StakeCheck>::failure("invalid_parameter:bet");
    }
    // The level is checked before the coins, so a player short of both is told about the level.
    if (!theme.isBetOpenedAt(*betIndex, player.level)) {
        return Outcome<StakeCheck>::success({stake, SpinResult::Refusal::LessLevel});
    }
    // A balance equal to the bet is enough: 1,000,000 held covers a total of 1,000,000.
    if (player.coins < stake.total()) {
        return Outcome<StakeCheck>::success({stake, SpinResult::Refusal::LessCoin});
    }
    return Outcome<StakeCheck>::success({stake});
}

// Records the spin and moves the player's coins, experience, level and top win; false when the
// store failed.
bool settle(Transaction& transaction, PlayerStanding& player, const SpinRequest& request,
            const SpinStake& stake, const SpinResult& result, bool forced, std::int64_t now) {
    // A free spin moves no bet and earns no experience, yet its record below still shows the lines
    // and bet it was played at.
    const std::int64_t totalBet = request.freeSpin ? 0 : stake.total();
    // Experience is computed from coins, not millionths: a bet of 1,500,000 counts as 1.5.
    const std::uint64_t experience =
        request.freeSpin ? 0
                         : PlayerProgress::experienceForBet(static_cast<double>(totalBet) /
                                                            Coins::kMicrosPerCoin);
    // Recorded first, since the ledger and the banks refer to the spin by the identifier this
    // returns.
    const auto spinId = SpinRepository::record(
        transaction,
        SpinRecord{player.id, request.gid, stake.lineCount, stake.betPerLine, request.freeSpin,
                   totalBet, result.prize, WindowText::format(result.outcome.window),
                   result.outcome.bigWin, result.outcome.freeSpins, result.outcome.bonusChips,
                   static_cast<std::int64_t>(experience), now, forced});
    if (!spinId) {
        return false;
    }
    // Forced spins are told apart in the ledger by their reference.
    const std::string reference = (forced ? "forced-spin:" : "spin:") + std::to_string(*spinId);
    // Must run before the ledger change, which pays the level reward together with the bet and the
    // prize. It alters only the standing in memory; saveProgress below stores it.
    const std::int64_t levelReward = ProgressService::award(player, experience);
    // The bet is taken before the prize and the level reward are paid.
    const CoinChange steps[] = {
        {-totalBet, "spin_bet"}, {result.prize, "spin_prize"}, {levelReward, "level_up"}};
    // The player's row was read at the start of this transaction.
    if (!Ledger::changeCoins(transaction, KnownCoins{player.id, player.coins}, steps, reference,
                             now)) {
        return false;
    }
    // Set before saveProgress, or the new top win would not be stored.
    player.topWin = std::max(player.topWin, result.prize);
    PlayerStandingRepository::saveProgress(transaction, player);
    // Banks are fed by paid bets only; a free spin has a total bet of 0 and stops here.
    if (totalBet > 0 && player.activeBanks > 0) {
        BankFeed::deposit(transaction, player.id, totalBet, reference, now);
    }
    return true;
}

}  // namespace

// With the switch off the queue is not touched. With it on, the next entry is taken even if its
// text then fails to parse for this theme, in which case the spin is drawn at random.
std::optional<Window> SpinService::forcedWindow(Transaction& transaction, std::int64_t playerId,
                                                int gid, int elementCount) const {
    if (!forcedSpins_) {
        return std::nullopt;
    }
    const std::optional<std::string> symbols =
        ForcedSpinRepository::takeNext(transaction, playerId, gid);
    return symbols ? WindowText::parse(*symbols, elementCount) : std::nullopt;
}

Outcome<SpinResult> SpinService::spin(Transaction& transaction, const SpinRequest& request,
                                      std::int64_t now) const {
    const SlotMachine* machine = math_.machine(request.gid);
    if (!machine) {
        return Outcome<SpinResult>::failure("unknown_theme");
    }
    auto player = PlayerStandingRepository::find(transaction, request.idCode);
    if (!player) {
        return Outcome<SpinResult>::failure("unknown_player");
    }
    // Read once and used twice: to check the stake here and to count the remaining free spins
    // after the spin.
    const auto pending = FreeSpinRepository::find(transaction, player->id, request.gid);
    const auto check = checkStake(machine->theme(), request, *player, pending);
    if (!check) {
        return Outcome<SpinResult>::failure(check.reason());
    }
    SpinResult result;
    result.refusal = check->refusal;
    // A refusal is a successful outcome for the caller, with an empty spin and a prize of 0.
    // Leaving here also means a refused spin does not use up a queued window.
    if (result.refusal != SpinResult::Refusal::None) {
        return Outcome<SpinResult>::success(std::move(result));
    }
    const SpinStake& stake = check->stake;
    const std::optional<Window> forced =
        forcedWindow(transaction, player->id, request.gid, machine->theme().elementCount);
    // A forced window is evaluated by the same machine on the same number of lines, and no random
    // number is drawn for it.
    result.outcome = forced ? machine->evaluate(*forced, stake.lineCount)
                            : machine->spin(stake.lineCount, random_.next());
    result.prize = result.outcome.prizeMicros(stake.betPerLine);
    // The spin's own record and coin movement come first, because a failure there must end the
    // spin before any features or score are added.
    if (!settle(transaction, *player, request, stake, result, forced.has_value(), now)) {
        return Outcome<SpinResult>::failure("store_failed");
    }
    // A free spin scores with a bet of 0 but with its full prize.
    TournamentScoring::addPlay(
        transaction,
        {player->id, request.gid, request.freeSpin ? 0 : stake.total(), result.prize, now});
    keepFreeSpins(transaction, player->id, request.gid, pending, request.freeSpin, stake,
                  result.outcome.freeSpins);
    keepBonusChips(transaction, math_.catalog(), player->id, request.gid, stake,
                   result.outcome.bonusChips, now);
    if (result.outcome.bigWin) {
        NoticeRepository::add(transaction, player->id, PlayerNotice::kBigWin, result.prize, now);
    }
    return Outcome<SpinResult>::success(std::move(result));
}

}  // namespace server
