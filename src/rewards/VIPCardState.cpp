/*
 * Compares a type's two stored times with the server time.
 */
#include "rewards/VIPCardState.h"

VIPCardState VIPCardState::at(const VIPInfo& info, std::int64_t now) {
    VIPCardState state;
    state.active = now != 0 && info.expiration >= now;
    if (state.active) {
        // With 90000 seconds left, 90000 / 86400 + 1 gives 2.
        state.badgeDays = (info.expiration - now) / kDaySeconds + 1;
        state.claimRemaining = info.dailyreward + kDaySeconds - now;
    }
    return state;
}
