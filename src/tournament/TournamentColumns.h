#pragma once

#include <vector>

// The column widths of a page of the tournament screen at a screen width, with 2 points
// between columns, and the widths of the icon-and-label groups centred in the prize and
// players columns.
struct TournamentColumns {
    static constexpr float kGap = 2.0f;
    static constexpr float kDesignWidth = 1366.0f;

    std::vector<float> widths;
    float prizeGroupWidth = 0.0f;
    float playersGroupWidth = 0.0f;

    // Theme, prize, players, time left.
    static TournamentColumns forTournaments(float screenWidth);
    // Theme, prize, place, date, share.
    static TournamentColumns forHistory(float screenWidth);

    // The left edge of column `index`.
    float leftOf(std::size_t index) const;
};
