#pragma once

#include <optional>
#include <string>

// The lines and the bet per line the player last played on each theme, kept in the local
// player store between visits.
class ThemeSettings {
public:
    static constexpr const char* kLinesKey = "C251F67B-0F78-4903-A24D-9497EFA9BD38";
    static constexpr const char* kBetKey = "D47BD2CD-B8DD-47F6-967B-332573D4C9C4";

    ThemeSettings() = delete;

    static std::optional<int> storedLines(int gid);
    static std::optional<double> storedBet(int gid);
    // The bet is written as "%f" ("0.500000"), as the spin request sends it.
    static void store(int gid, int lineCount, float bet);
    static std::string betText(float bet);
};
