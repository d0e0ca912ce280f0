#include "server/services/economy/InvitationService.h"

#include <algorithm>

#include "server/services/economy/CodeAttempts.h"
#include "server/services/session/IdCodeGenerator.h"
#include "server/store/economy/CodeAttemptRepository.h"
#include "server/store/economy/InvitationCodeRepository.h"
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

// Draws until one meets no other player's code; a collision of 50 random bits is rare enough
// that running out of draws is a store failure.
constexpr int kCodeDraws = 4;

// The typed text without surrounding spaces, in upper case.
std::string normalized(std::string_view code) {
    while (!code.empty() && isSpace(code.front())) {
        code.remove_prefix(1);
    }
    while (!code.empty() && isSpace(code.back())) {
        code.remove_suffix(1);
    }
    std::string text;
    for (char c : code) {
        text += upper(c);
    }
    return text;
}

InvitationAcceptance answered(std::string_view result, std::string nickname = {}) {
    return {result, std::move(nickname), {}};
}

}  // namespace

std::optional<std::string> InvitationService::canonicalCode(std::string_view code) {
    std::string canonical = normalized(code);
    if (canonical.size() != kCodeLength ||
        canonical.find_first_not_of(IdCodeGenerator::kAlphabet) != std::string::npos) {
        return std::nullopt;
    }
    return canonical;
}

Outcome<InviteeStatus> InvitationService::load(Store& store, std::string_view idCode) {
    std::optional<std::int64_t> playerId;
    InviteeStatus status;
    const bool read = store.read([&](Transaction& transaction) {
        playerId = PlayerRepository::findByIdCode(transaction, idCode);
        status = playerId ? statusOf(transaction, *playerId) : InviteeStatus{};
        return true;
    });
    if (!read) {
        return Outcome<InviteeStatus>::failure("store_failed");
    }
    if (!playerId) {
        return Outcome<InviteeStatus>::failure("unknown_player");
    }
    if (status.code.empty()) {
        std::optional<std::string> code;
        const bool drawn = store.write([&](Transaction& transaction) {
            code = codeFor(transaction, *playerId);
            return code.has_value();
        });
        if (!drawn) {
            return Outcome<InviteeStatus>::failure("store_failed");
        }
        status.code = *code;
    }
    return Outcome<InviteeStatus>::success(std::move(status));
}

InviteeStatus InvitationService::statusOf(Transaction& transaction, std::int64_t playerId) {
    const std::int64_t accepted = InvitationRepository::acceptedCount(transaction, playerId);
    const std::int64_t rewarded = InvitationRepository::rewardedCount(transaction, playerId);
    const bool claimable = rewarded < kRewardedFriends && accepted > rewarded;
    const std::int64_t shown =
        claimable ? std::min<std::int64_t>(accepted, kRewardedFriends - 1) : accepted;
    return {shown, InvitationRepository::inviterOf(transaction, playerId).has_value(),
            InvitationCodeRepository::codeOf(transaction, playerId).value_or("")};
}

std::optional<std::string> InvitationService::codeFor(Transaction& transaction,
                                                      std::int64_t playerId) {
    for (int draw = 0; draw < kCodeDraws; ++draw) {
        if (auto code = InvitationCodeRepository::codeOf(transaction, playerId)) {
            return code;
        }
        InvitationCodeRepository::insert(transaction, playerId,
                                         IdCodeGenerator::generate(kCodeLength));
    }
    return InvitationCodeRepository::codeOf(transaction, playerId);
}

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
    // The own ID code is no invitation code, but typing it guesses nothing either.
    if (normalized(code) == idCode ||
        (canonical && canonical == InvitationCodeRepository::codeOf(transaction, *playerId))) {
        return Result::success(answered("self"));
    }
    if (CodeAttempts::exhausted(transaction, *playerId, CodeAttemptRepository::kInvitation, now)) {
        return Result::failure("code_attempts_exhausted");
    }
    const auto inviterId =
        canonical ? InvitationCodeRepository::playerOf(transaction, *canonical) : std::nullopt;
    if (!inviterId) {
        CodeAttempts::noteMiss(transaction, *playerId, CodeAttemptRepository::kInvitation, now);
        return Result::success(answered("no"));
    }
    // Public numbers grow with joining, so this also rules out two players inviting each other.
    if (*inviterId > *playerId) {
        return Result::failure("inviter_joined_later");
    }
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

Outcome<InvitationReward> InvitationService::claimRewards(Transaction& transaction,
                                                          std::string_view idCode,
                                                          std::int64_t now) {
    using Result = Outcome<InvitationReward>;
    const auto playerId = PlayerRepository::findByIdCode(transaction, idCode);
    if (!playerId) {
        return Result::failure("unknown_player");
    }
    const std::int64_t room =
        kRewardedFriends - InvitationRepository::rewardedCount(transaction, *playerId);
    InvitationReward reward;
    if (room <= 0) {
        return Result::success(reward);
    }
    for (const std::int64_t invitee :
         InvitationRepository::unrewarded(transaction, *playerId, room)) {
        const auto balance =
            InvitationRepository::markRewarded(transaction, invitee, now)
                ? Ledger::changeCoins(transaction, *playerId, kCoinsPerFriend, "invitation_reward",
                                      "invitee:" + std::to_string(invitee), now)
                : std::nullopt;
        if (!balance) {
            return Result::failure("store_failed");
        }
        ++reward.friends;
        reward.credit = {reward.credit.amount + kCoinsPerFriend, *balance};
    }
    return Result::success(reward);
}

}  // namespace server
