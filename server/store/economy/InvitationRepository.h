#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/store/Transaction.h"

namespace server {

// The SQL of the invitations table: who accepted whose code and which rewards were paid.
class InvitationRepository {
public:
    // The player whose code the invitee accepted, if any.
    static std::optional<std::int64_t> inviterOf(Transaction& transaction, std::int64_t inviteeId);
    // False when the invitee had already accepted an invitation.
    static bool accept(Transaction& transaction, std::int64_t inviteeId, std::int64_t inviterId,
                       std::int64_t now);
    static std::int64_t acceptedCount(Transaction& transaction, std::int64_t inviterId);
    static std::int64_t rewardedCount(Transaction& transaction, std::int64_t inviterId);
    // Up to `limit` invitees whose reward the inviter has not claimed, first accepted first.
    static std::vector<std::int64_t> unrewarded(Transaction& transaction, std::int64_t inviterId,
                                                std::int64_t limit);
    // False when the reward for this invitee was already paid.
    static bool markRewarded(Transaction& transaction, std::int64_t inviteeId, std::int64_t now);
};

}  // namespace server
