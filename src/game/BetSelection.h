#pragma once

#include <string>
#include <vector>

// The lines and the bet per line the player plays: the short presses and the 1-second holds
// of the four line and bet buttons, each returning the effect it sounds. Lines run from 1 to
// `maxline`, the bet over the theme's bet list; both wrap around at their ends.
class BetSelection {
public:
    BetSelection(int maxline, std::vector<float> items, int defaultIndex)
        : maxline_(maxline),
          lineCount_(maxline),
          items_(std::move(items)),
          betIndex_(defaultIndex) {}

    int lineCount() const { return lineCount_; }
    int betIndex() const { return betIndex_; }
    int maxline() const { return maxline_; }
    float bet() const { return items_[static_cast<std::size_t>(betIndex_)]; }
    // Bet per line times lines, in single precision as the game computes it.
    float totalBet() const { return bet() * static_cast<float>(lineCount_); }
    bool isMaximum() const { return lineCount_ == maxline_ && betIndex_ == lastIndex(); }
    const std::vector<float>& items() const { return items_; }

    const char* lineMinus();
    const char* linePlus();
    const char* betMinus();
    const char* betPlus();
    const char* lineMinusHeld();
    const char* linePlusHeld();
    const char* betMinusHeld();
    const char* betPlusHeld();
    void setMaximum();

    // A stored or restored line count, lowered to `maxline`; ignored below 1.
    void restoreLines(int lineCount);
    // A stored or restored bet per line: the first bet that covers it, else the bet stays.
    void restoreBet(double bet);

    // The bet and total as the bottom bar shows them: whole numbers without decimals, others
    // with two.
    static std::string format(double amount);

private:
    int lastIndex() const { return static_cast<int>(items_.size()) - 1; }

    int maxline_;
    int lineCount_;
    std::vector<float> items_;
    int betIndex_;
};
