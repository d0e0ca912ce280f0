#pragma once

#include <string_view>
#include <vector>

// The bets per line of a theme, read from the server's text, and the index rules over them.
class BetItems {
public:
    // Ten times the first bet is the default when it exceeds 1, else the bet 1.
    static constexpr float kDefaultFactor = 10.0f;

    struct Parsed {
        std::vector<float> items;
        int defaultIndex = 0;
    };

    BetItems() = delete;

    // Comma-separated decimals; an empty piece is skipped and an unreadable one ends the list.
    // Fewer than two bets give the fallback list 0.1 ... 0.9, 1 ... 9, 10 ... 100 with bet 1.
    static Parsed parse(std::string_view text);
    // The first index whose bet covers `bet` from above (previous < bet <= item), or `current`
    // when no bet does.
    static int indexFor(const std::vector<float>& items, double bet, int current);
};
