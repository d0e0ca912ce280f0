/*
 * Scales the design widths to the screen and gives the prize column whatever the fixed columns and
 * gaps leave over.
 */
#include "tournament/TournamentColumns.h"

namespace {

constexpr float kGroupShare = 0.7f;

}  // namespace

TournamentColumns TournamentColumns::forTournaments(float screenWidth) {
    const float f = screenWidth / kDesignWidth;
    // At the design width of 1366 the factor is 1, so the prize column gets 1366 - 916 = 450 and
    // its group 315.
    const float prize = screenWidth - (220.0f * f + 3.0f * kGap + 320.0f * f + 370.0f * f);
    TournamentColumns columns;
    columns.widths = {220.0f * f, prize, 320.0f * f, 370.0f * f};
    columns.prizeGroupWidth = kGroupShare * prize;
    columns.playersGroupWidth = kGroupShare * 370.0f * f;
    return columns;
}

TournamentColumns TournamentColumns::forHistory(float screenWidth) {
    const float f = screenWidth / kDesignWidth;
    const float prize =
        screenWidth - (220.0f * f + 4.0f * kGap + 200.0f * f + 290.0f * f + 250.0f * f);
    TournamentColumns columns;
    columns.widths = {220.0f * f, prize, 200.0f * f, 290.0f * f, 250.0f * f};
    columns.prizeGroupWidth = kGroupShare * prize;
    return columns;
}

float TournamentColumns::leftOf(std::size_t index) const {
    // Column 2 of that page starts at 220 + 2 + 450 + 2 = 674.
    float left = 0.0f;
    for (std::size_t column = 0; column < index && column < widths.size(); ++column) {
        left += widths[column] + kGap;
    }
    return left;
}
