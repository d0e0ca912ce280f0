/*
 * Turns the bet text into a list with a starting index, and finds the index for a given bet. A
 * list too short to choose from is replaced as a whole, so a parsed result holds at least two bets
 * and an index inside them.
 */
#include "game/BetItems.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<float> toFloat(std::string_view piece) {
    // strtof, as the standard text-to-float conversion, reads a leading number and ignores
    // the rest; a piece with no number at all cannot be converted.
    const std::string text(piece);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) {
        return std::nullopt;
    }
    return value;
}

BetItems::Parsed fallback() {
    BetItems::Parsed parsed;
    for (int tenth = 1; tenth < 10; ++tenth) {
        parsed.items.push_back(static_cast<float>(tenth) / 10.0f);
    }
    for (int unit = 1; unit < 10; ++unit) {
        parsed.items.push_back(static_cast<float>(unit));
    }
    for (int ten = 10; ten <= 100; ten += 10) {
        parsed.items.push_back(static_cast<float>(ten));
    }
    // The nine tenths fill indices 0 to 8, so index 9 is the bet 1.
    parsed.defaultIndex = 9;
    return parsed;
}

}  // namespace

BetItems::Parsed BetItems::parse(std::string_view text) {
    Parsed parsed;
    float tenTimesFirst = 0.0f;
    int indexOfTenTimes = 0;
    int indexOfOne = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without the cap, a missing comma would give npos, whose successor wraps to 0, and the
        // loop would start over for ever.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view piece = text.substr(start, comma - start);
        start = comma + 1;
        if (piece.empty()) {
            continue;
        }
        const std::optional<float> value = toFloat(piece);
        if (!value) {
            break;
        }
        if (parsed.items.empty()) {
            tenTimesFirst = *value * kDefaultFactor;
        }
        const int index = static_cast<int>(parsed.items.size());
        // The comparison is exact, and of equal bets the last one sets the index.
        if (*value == tenTimesFirst) {
            indexOfTenTimes = index;
        }
        if (*value == 1.0f) {
            indexOfOne = index;
        }
        parsed.items.push_back(*value);
    }
    if (parsed.items.size() < 2) {
        return fallback();
    }
    // "0.2,1,2" looks for 2 and starts at index 2; "0.1,0.5,1" gets 1, which is not above 1, so it
    // takes the bet 1, also index 2. If the bet looked for is not listed, the index stays 0.
    parsed.defaultIndex = tenTimesFirst > 1.0f ? indexOfTenTimes : indexOfOne;
    return parsed;
}

// Expects ascending bets. Over 1, 2, 5 a bet of 3 gives index 2, since 2 < 3 <= 5; a bet of 0 or
// of 6 returns `current`.
int BetItems::indexFor(const std::vector<float>& items, double bet, int current) {
    double previous = 0.0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (previous < bet && bet <= items[i]) {
            return static_cast<int>(i);
        }
        previous = items[i];
    }
    return current;
}
