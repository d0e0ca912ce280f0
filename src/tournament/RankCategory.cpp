/*
 * Looks up a leaderboard's presentation in a fixed table indexed by "what"; -1 gives the first row
 * and 7 the last.
 */
#include "tournament/RankCategory.h"

#include <algorithm>

namespace {

constexpr RankCategory kCategories[RankCategory::kCount] = {
    {"Level", "window-rank-level.png", nullptr},
    {"Riches", "window-rank-balance.png", "%.2Lf"},
    {"Points", "window-rank-leader.png", "%.0Lf"},
    {"TopWin", "window-rank-win.png", "%.2Lf"},
};

}  // namespace

const RankCategory& RankCategory::of(int what) {
    return kCategories[std::clamp(what, 0, kCount - 1)];
}
