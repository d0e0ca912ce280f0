/*
 * Converts stakes between their comma-separated text and an array of chips per item, and builds
 * and totals them. Parsing is strict and gives no partial result, and what `format` writes can be
 * parsed again while each count lies between 0 and 99.
 */
#include "server/math/BonusStake.h"

#include <numeric>

namespace server {

namespace {

// A count of at most two decimal digits, as the client writes a bar's label.
std::optional<int> parseCount(std::string_view piece) {
    // Two digits at most keep the value within the bar limit of 99; a leading zero passes, so "07"
    // reads as 7.
    if (piece.empty() || piece.size() > 2) {
        return std::nullopt;
    }
    int value = 0;
    for (const char digit : piece) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

}  // namespace

std::optional<BonusStake> BonusStake::parse(std::string_view text) {
    std::array<int, kItems> chips{};
    for (std::size_t item = 0; item < chips.size(); ++item) {
        const std::size_t comma = text.find(',');
        const bool lastItem = item + 1 == chips.size();
        // Only the last count may lack its comma.
        if (comma == std::string_view::npos && !lastItem) {
            return std::nullopt;
        }
        const std::optional<int> count = parseCount(text.substr(0, comma));
        if (!count) {
            return std::nullopt;
        }
        chips[item] = *count;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    // Text left after the eighth count, such as a ninth one, refuses the whole stake.
    if (!text.empty()) {
        return std::nullopt;
    }
    return BonusStake(chips);
}

BonusStake BonusStake::onePerItem(int chips) {
    std::array<int, kItems> stake{};
    // With 3 chips, items 8, 7 and 6 get one each; more than 8 chips still place only 8, and none
    // or fewer give an empty stake.
    for (int item = kItems; item >= 1 && kItems - item < chips; --item) {
        stake[static_cast<std::size_t>(item - 1)] = 1;
    }
    return BonusStake(stake);
}

std::string BonusStake::format() const {
    std::string text;
    for (const int count : chips_) {
        text += std::to_string(count);
        text += ',';
    }
    return text;
}

int BonusStake::total() const {
    return std::accumulate(chips_.begin(), chips_.end(), 0);
}

}  // namespace server
