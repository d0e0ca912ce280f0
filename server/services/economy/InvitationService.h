#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/base/Coins.h"
#include "server/services/Outcome.h"
#include "server/services/economy/CoinCredit.h"
#include "server/store/Transaction.h"

namespace server {

// What the invitation popup shows.
struct InviteeStatus {
    // Friends who accepted the player's code, as the client is to show it (see `load`).
    std::int64_t friendCount = 0;
    bool accepted = false;
};

struct InvitationAcceptance {
    // The client's "result": "ok", "did" (accepted before), "no" (no such code), "self".
    std::string_view result;
    // The inviter's nickname, for "ok" and "did".
    std::string inviterNickname;
    // The invitee's welcome coins, for "ok".
    CoinCredit credit;
};

struct InvitationReward {
    int friends = 0;
    CoinCredit credit;
};

// Invitations: the invitation code is the inviter's ID code. A player accepts one code, never
// their own and only of a player who joined before them, and gets welcome coins for it; the
// inviter claims a reward once for each friend, for at most ten friends.
class InvitationService {
public:
    static constexpr std::int64_t kCoinsPerFriend = Coins::fromWhole(5'000);
    static constexpr std::int64_t kWelcomeCoins = Coins::fromWhole(5'000);
    static constexpr int kRewardedFriends = 10;

    // The count is that of the friends who accepted, but held below the reward limit while a
    // reward is still to claim, because the client disables its claim button from the limit on.
    static Outcome<InviteeStatus> load(Transaction& transaction, std::string_view idCode);
    // `code` is the text as typed: surrounding spaces and letter case do not matter.
    static Outcome<InvitationAcceptance> accept(Transaction& transaction, std::string_view idCode,
                                                std::string_view code, std::int64_t now);
    // Pays every friend not yet rewarded, up to the limit; none is a success with no friends.
    static Outcome<InvitationReward> claimRewards(Transaction& transaction, std::string_view idCode,
                                                  std::int64_t now);

    // The ID code a typed invitation code stands for, or nothing when it cannot be one.
    static std::optional<std::string> canonicalCode(std::string_view code);
};

}  // namespace server
