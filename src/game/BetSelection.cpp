/*
 * Moves a line count and an index into the bet list, by one step on a press and straight to an end
 * on a hold. A press that wraps returns the opposite button's effect, because the value jumps the
 * other way. The bet list must not be empty, or the last index would be -1.
 */
#include "game/BetSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/BetItems.h"

namespace {

constexpr const char* kLineAdd = "line_add";
constexpr const char* kLineMin = "line_min";
constexpr const char* kBetAdd = "bet_add";
constexpr const char* kBetMin = "bet_min";

}  // namespace

const char* BetSelection::lineMinus() {
    if (lineCount_ > 1) {
        --lineCount_;
        return kLineMin;
    }
    // Going below one line jumps to the most lines, hence the add effect.
    lineCount_ = maxline_;
    return kLineAdd;
}

const char* BetSelection::linePlus() {
    if (lineCount_ < maxline_) {
        ++lineCount_;
        return kLineAdd;
    }
    lineCount_ = 1;
    return kLineMin;
}

const char* BetSelection::betMinus() {
    if (betIndex_ > 0) {
        --betIndex_;
        return kBetMin;
    }
    betIndex_ = lastIndex();
    return kBetAdd;
}

const char* BetSelection::betPlus() {
    if (betIndex_ < lastIndex()) {
        ++betIndex_;
        return kBetAdd;
    }
    betIndex_ = 0;
    return kBetMin;
}

const char* BetSelection::lineMinusHeld() {
    lineCount_ = 1;
    return kLineMin;
}

const char* BetSelection::linePlusHeld() {
    lineCount_ = maxline_;
    return kLineAdd;
}

const char* BetSelection::betMinusHeld() {
    betIndex_ = 0;
    return kBetMin;
}

const char* BetSelection::betPlusHeld() {
    betIndex_ = lastIndex();
    return kBetAdd;
}

void BetSelection::setMaximum() {
    lineCount_ = maxline_;
    betIndex_ = lastIndex();
}

void BetSelection::restoreLines(int lineCount) {
    if (lineCount >= 1) {
        // With 20 lines at most, a stored 30 becomes 20.
        lineCount_ = std::min(lineCount, maxline_);
    }
}

void BetSelection::restoreBet(double bet) {
    betIndex_ = BetItems::indexFor(items_, bet, betIndex_);
}

// The whole-number test is exact and comes before rounding: 3 prints "3", 2.5 prints "2.50" and
// 2.999 prints "3.00". The buffer bounds the text to 31 characters.
std::string BetSelection::format(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, amount == std::floor(amount) ? "%.0f" : "%.2f", amount);
    return text;
}
