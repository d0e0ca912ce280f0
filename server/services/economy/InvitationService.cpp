/*
 * Links a new player to the friend whose code they typed and pays both sides, at different
 * moments. Accepting records the link and credits the invitee at once; the inviter is paid later,
 * when claiming walks the links not yet marked as rewarded. Both paths resolve the ID code to a
 * player first and make their changes through the caller's transaction. The status read derives
 * its count from the same accepted and rewarded totals that claiming moves.
 */
#include "server/services/economy/InvitationService.h"

#include <algorithm>

#include "server/services/economy/CodeAttempts.h"
#include "server/services/session/IdCodeGenerator.h"
#include "server/store/economy/CodeAttemptRepository.h"
#include "server/store/economy/InvitationRepository.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerDirectory.h"
#include "server/store/players/PlayerRepository.h"

namespace server {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

InvitationAcceptance answered(std::string_view result, std::string nickname = {}) {
    return {result, std::move(nickname), {}};
}

}  // namespace

// Trims only the ends, so a space inside the code stays and is left for the ID-code check to
// judge.
std::optional<std::string> InvitationService::canonicalCode(std::string_view code) {
    while (!code.empty() && isSpace(code.front())) {
        code.remove_prefix(1);
    }
    while (!code.empty() && isSpace(code.back())) {
        code.remove_suffix(1);
    }
    std::string canonical;
    for (char c : code) {
        canonical += upper(c);
    }
    if (!IdCodeGenerator::isIdCode(canonical)) {
        return std::nullopt;
    }
    return canonical;
}

Outcome<InviteeStatus> InvitationService::load(Transaction& transaction, std::string_view idCode) {
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Outcome<InviteeStatus>::failure("unknown_player");
    }
    const std::int64_t accepted = InvitationRepository::acceptedCount(transaction, *playerId);
    const std::int64_t rewarded = InvitationRepository::rewardedCount(transaction, *playerId);
    // With 12 accepted and 9 rewarded, one claim is left, so 9 is shown; once it is paid, rewarded
    // reaches 10 and the full 12 appears. With 3 accepted and 1 rewarded the cap of 9 changes
    // nothing.
    const bool claimable = rewarded < kRewardedFriends && accepted > rewarded;
    const std::int64_t shown =
        claimable ? std::min<std::int64_t>(accepted, kRewardedFriends - 1) : accepted;
    return Outcome<InviteeStatus>::success(
        {shown, InvitationRepository::inviterOf(transaction, *playerId).has_value()});
}

// The checks run from the cheapest answer to the writes: an earlier acceptance and the player's
// own code are answered before the attempt limit, so a player out of attempts still gets "did" or
// "self".
Outcome<InvitationAcceptance> InvitationService::accept(Transaction& transaction,
                                                        std::string_view idCode,
                                                        std::string_view code, std::int64_t now) {
    using Result = Outcome<InvitationAcceptance>;
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Result::failure("unknown_player");
    }
    if (const auto earlier = InvitationRepository::inviterOf(transaction, *playerId)) {
        return Result::success(answered("did", PlayerDirectory::nickname(transaction, *earlier)));
    }
    const auto canonical = canonicalCode(code);
    // An empty optional never equals idCode, so text that cannot be a code falls through and is
    // counted as a miss below.
    if (canonical == idCode) {
        return Result::success(answered("self"));
    }
    if (CodeAttempts::exhausted(transaction, *playerId, CodeAttemptRepository::kInvitation, now)) {
        return Result::failure("code_attempts_exhausted");
    }
    // Malformed text and a well-formed code without a player end the same way: a noted miss and a
    // successful outcome whose result is "no".
    const auto inviterId =
        canonical ? PlayerRepository::findByIdCode(transaction, *canonical) : std::nullopt;
    if (!inviterId) {
        CodeAttempts::noteMiss(transaction, *playerId, CodeAttemptRepository::kInvitation, now);
        return Result::success(answered("no"));
    }
    // Public numbers grow with joining, so this also rules out two players inviting each other.
    if (*inviterId > *playerId) {
        return Result::failure("inviter_joined_later");
    }
    // The link is stored before the coins are paid, so a refused link pays nothing.
    if (!InvitationRepository::accept(transaction, *playerId, *inviterId, now)) {
        return Result::failure("store_failed");
    }
    const auto balance =
        Ledger::changeCoins(transaction, *playerId, kWelcomeCoins, "invitation_accepted",
                            "inviter:" + std::to_string(*inviterId), now);
    if (!balance) {
        return Result::failure("store_failed");
    }
    return Result::success(
        {"ok", PlayerDirectory::nickname(transaction, *inviterId), {kWelcomeCoins, *balance}});
}

// Pays friend by friend, each with its own ledger entry naming the invitee. A failure partway
// returns no partial reward, although earlier friends were already marked and paid within this
// transaction.
Outcome<InvitationReward> InvitationService::claimRewards(Transaction& transaction,
                                                          std::string_view idCode,
                                                          std::int64_t now) {
    using Result = Outcome<InvitationReward>;
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Result::failure("unknown_player");
    }
    // Doubles as the query limit: with 8 friends rewarded, at most 2 more are fetched even if 5
    // are waiting.
    const std::int64_t room =
        kRewardedFriends - InvitationRepository::rewardedCount(transaction, *playerId);
    InvitationReward reward;
    if (room <= 0) {
        return Result::success(reward);
    }
    for (const std::int64_t invitee :
         InvitationRepository::unrewarded(transaction, *playerId, room)) {
        // Marking comes first and decides the payment: when it fails, no coins move and the empty
        // balance ends the claim.
        const auto balance =
            InvitationRepository::markRewarded(transaction, invitee, now)
                ? Ledger::changeCoins(transaction, *playerId, kCoinsPerFriend, "invitation_reward",
                                      "invitee:" + std::to_string(invitee), now)
                : std::nullopt;
        if (!balance) {
            return Result::failure("store_failed");
        }
        ++reward.friends;
        // The amount adds up over the friends while the balance is the latest one; three friends
        // give 15,000 coins and the balance after the third payment.
        reward.credit = {reward.credit.amount + kCoinsPerFriend, *balance};
    }
    return Result::success(reward);
}

}  // namespace server
