/*
 * Converts between chip counts per bar and the comma-separated item text. Reading splits the text,
 * checks the number of parts and then each count, and both directions use the same mirrored index,
 * so written counts from 0 to 99 read back unchanged.
 */
#include "game/BonusBars.h"

#include <charconv>
#include <numeric>
#include <vector>

namespace {

// The parts are views into `text`, which must outlive them. Empty parts are kept, so "1,,2" gives
// three and an empty text gives one.
std::vector<std::string_view> splitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string_view::npos;
         comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<int> chipCount(std::string_view part) {
    int value = 0;
    const char* end = part.data() + part.size();
    const auto [stop, error] = std::from_chars(part.data(), end, value);
    // The number must fill the whole part, so "5 " and "+5" are rejected.
    if (part.empty() || error != std::errc() || stop != end || value < 0 ||
        value > BonusBars::kMaxChips) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<BonusBars> BonusBars::fromElems(std::string_view text) {
    std::vector<std::string_view> parts = splitAtCommas(text);
    // The server ends every count with a comma, so one empty part follows the last.
    if (parts.size() == kBars + 1 && parts.back().empty()) {
        parts.pop_back();
    }
    if (parts.size() != kBars) {
        return std::nullopt;
    }
    BonusBars bars;
    for (int item = 1; item <= kBars; ++item) {
        const std::optional<int> chips = chipCount(parts[static_cast<std::size_t>(item - 1)]);
        if (!chips) {
            return std::nullopt;
        }
        // Item 1 goes to bar 7 and item 8 to bar 0: in "0,0,2,0,0,0,0,5," the 2 lands on bar 5 and
        // the 5 on bar 0.
        bars.setChips(barOfItem(item), *chips);
    }
    return bars;
}

std::string BonusBars::elems() const {
    std::string text;
    for (int item = 1; item <= kBars; ++item) {
        text += std::to_string(chipsOn(barOfItem(item)));
        text += ',';
    }
    return text;
}

int BonusBars::total() const {
    return std::accumulate(chips_.begin(), chips_.end(), 0);
}
