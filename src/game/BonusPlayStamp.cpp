/*
 * Within the lead limit, a second already used yields the last stamp plus one.
 */
#include "game/BonusPlayStamp.h"

std::int64_t BonusPlayStamp::last_ = 0;

std::int64_t BonusPlayStamp::next(std::int64_t now) {
    const bool sameOrEarlier = now <= last_ && last_ - now < kMaxLeadSeconds;
    last_ = sameOrEarlier ? last_ + 1 : now;
    return last_;
}
