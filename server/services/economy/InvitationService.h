#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/base/Coins.h"
#include "server/services/Outcome.h"
#include "server/services/economy/CoinCredit.h"
#include "server/store/Store.h"
#include "server/store/Transaction.h"

namespace server {

// What the invitation popup shows.
struct InviteeStatus {
    // Friends who accepted the player's code, as the client is to show it (see `load`).
    std::int64_t friendCount = 0;
    bool accepted = false;
    // The player's public invitation code.
    std::string code;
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

// Invitations: every player has a public invitation code of their own, drawn at random when
// they first load the invitation page and never derived from the ID code (the credential). A
// player accepts one code, never their own and only of a player who joined before them, and
// gets welcome coins for it; the inviter claims a reward once for each friend, for at most ten
// friends.
class InvitationService {
public:
    // 50 random bits: a code names a player only for the welcome coins, and misses are limited
    // per player and per address.
    static constexpr std::size_t kCodeLength = 10;
    static constexpr std::int64_t kCoinsPerFriend = Coins::fromWhole(5'000);
    static constexpr std::int64_t kWelcomeCoins = Coins::fromWhole(5'000);
    static constexpr int kRewardedFriends = 10;

    // The count is that of the friends who accepted, but held below the reward limit while a
    // reward is still to claim, because the client disables its claim button from the limit on.
    // The player's invitation code is drawn in a write of its own on the first load.
    static Outcome<InviteeStatus> load(Store& store, std::string_view idCode);
    // `code` is the text as typed: surrounding spaces and letter case do not matter.
    static Outcome<InvitationAcceptance> accept(Transaction& transaction, std::string_view idCode,
                                                std::string_view code, std::int64_t now);
    // Pays every friend not yet rewarded, up to the limit; none is a success with no friends.
    static Outcome<InvitationReward> claimRewards(Transaction& transaction, std::string_view idCode,
                                                  std::int64_t now);

    // The invitation code a typed text stands for, or nothing when it cannot be one.
    static std::optional<std::string> canonicalCode(std::string_view code);

private:
    static InviteeStatus statusOf(Transaction& transaction, std::int64_t playerId);
    // The player's invitation code, drawn and stored when the player has none yet.
    static std::optional<std::string> codeFor(Transaction& transaction, std::int64_t playerId);
};

}  // namespace server
