/*
 * Keeps one row per invitee that goes through two states: accepted, with rewarded_at at 0, and
 * rewarded, with the time passed in. Both transitions are conditional statements whose changed-row
 * count tells whether this call made them. The counts and the list of unrewarded invitees come
 * from the same rows, so no separate counter has to be kept in step.
 */
#include "server/store/economy/InvitationRepository.h"

namespace server {

std::optional<std::int64_t> InvitationRepository::inviterOf(Transaction& transaction,
                                                            std::int64_t inviteeId) {
    auto row = transaction.queryOne("SELECT inviter_id FROM invitations WHERE invitee_id = ?",
                                    {inviteeId});
    if (!row) {
        return std::nullopt;
    }
    return row->integer(0);
}

bool InvitationRepository::accept(Transaction& transaction, std::int64_t inviteeId,
                                  std::int64_t inviterId, std::int64_t now) {
    // The conflict target is the invitee alone, so the first inviter stays even when another one
    // is named later.
    return transaction.execute(
               "INSERT INTO invitations (invitee_id, inviter_id, accepted_at) VALUES (?, ?, ?) "
               "ON CONFLICT (invitee_id) DO NOTHING",
               {inviteeId, inviterId, now}) == 1;
}

std::int64_t InvitationRepository::acceptedCount(Transaction& transaction, std::int64_t inviterId) {
    auto row =
        transaction.queryOne("SELECT COUNT(*) FROM invitations WHERE inviter_id = ?", {inviterId});
    return row ? row->integer(0) : 0;
}

std::int64_t InvitationRepository::rewardedCount(Transaction& transaction, std::int64_t inviterId) {
    auto row = transaction.queryOne(
        "SELECT COUNT(*) FROM invitations WHERE inviter_id = ? AND rewarded_at <> 0", {inviterId});
    return row ? row->integer(0) : 0;
}

std::vector<std::int64_t> InvitationRepository::unrewarded(Transaction& transaction,
                                                           std::int64_t inviterId,
                                                           std::int64_t limit) {
    std::vector<std::int64_t> invitees;
    // invitee_id breaks ties between equal accepted_at values, so the limit cuts at a defined
    // place.
    for (const SqlRow& row : transaction.query(
             "SELECT invitee_id FROM invitations WHERE inviter_id = ? AND rewarded_at = 0 "
             "ORDER BY accepted_at, invitee_id LIMIT ?",
             {inviterId, limit})) {
        invitees.push_back(row.integer(0));
    }
    return invitees;
}

bool InvitationRepository::markRewarded(Transaction& transaction, std::int64_t inviteeId,
                                        std::int64_t now) {
    // Only the call that moves rewarded_at away from 0 gets true, so paying on true alone pays
    // once per invitee. `now` must not be 0, or the row would still count as unrewarded.
    return transaction.execute(
               "UPDATE invitations SET rewarded_at = ? WHERE invitee_id = ? AND rewarded_at = 0",
               {now, inviteeId}) == 1;
}

}  // namespace server
