#pragma once

#include <string>

// The texts and the layout rule of the award popup, apart from its nodes.
class TournamentAwardText {
public:
    TournamentAwardText() = delete;

    // Space between a row's label, its picture and its value, on each side of the picture.
    static constexpr float kPictureGap = 45.0f;

    // Without decimals for a whole number, with two otherwise.
    static std::string prizeText(long double prize);
    // Always two decimals, as the share message carries a prize.
    static std::string twoDecimals(long double prize);
    // The localized "TournamentHistoryShare" with the app's name, the place and the prize (the
    // award's and the history's share buttons).
    static std::string shareMessage(const std::string& place, const std::string& prize);
    // The x at which both row labels end, so that the wider row (label `labelWidth` plus value
    // `valueWidth` plus the picture gaps) is centred in `windowWidth`.
    static float labelRight(float windowWidth, float labelWidth, float valueWidth);
};
