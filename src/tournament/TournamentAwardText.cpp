/*
 * Formats prizes for the popup and the share message, and computes where a row's label ends.
 */
#include "tournament/TournamentAwardText.h"

#include <cmath>
#include <cstdio>

#include "device/LocalLanguage.h"
#include "device/LocalizedFormat.h"

namespace {

std::string printed(const char* format, long double value) {
    // snprintf keeps at most 63 characters and ends the text with a terminator.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string TournamentAwardText::prizeText(long double prize) {
    return printed(std::floor(prize) == prize ? "%.0Lf" : "%.2Lf", prize);
}

std::string TournamentAwardText::twoDecimals(long double prize) {
    return printed("%.2Lf", prize);
}

std::string TournamentAwardText::shareMessage(const std::string& place, const std::string& prize) {
    const std::string appName = LocalLanguage::getInstance()->localizedString("AppName");
    return LocalizedFormat::format("TournamentHistoryShare", {appName, place, prize});
}

float TournamentAwardText::labelRight(float windowWidth, float labelWidth, float valueWidth) {
    // With a window of 1000, a label of 200 and a value of 100 this is 500 + 100 - 95 = 505, so
    // the row spans 305 to 695.
    return windowWidth / 2.0f + labelWidth / 2.0f - (valueWidth + 2.0f * kPictureGap) / 2.0f;
}
