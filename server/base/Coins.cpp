/*
 * Converts between decimal coin text and whole micros without floating point, so nothing is
 * rounded. Parsing reads the digits on each side of the point as separate integers and joins them
 * by scale; formatting splits the amount again and trims the trailing zeros. Parsing refuses a
 * sign, so the text of a negative amount does not parse back.
 */
#include "server/base/Coins.h"

namespace server {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<std::int64_t> parseDigits(std::string_view digits, std::size_t maxLength) {
    if (digits.empty() || digits.size() > maxLength) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : digits) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> Coins::parse(std::string_view text) {
    const std::size_t point = text.find('.');
    // Without a point, substr(0, npos) is the whole text.
    const auto whole = parseDigits(text.substr(0, point), 12);
    if (!whole) {
        return std::nullopt;
    }
    std::int64_t micros = *whole * kMicrosPerCoin;
    if (point == std::string_view::npos) {
        return micros;
    }
    const std::string_view fraction = text.substr(point + 1);
    const auto fractionDigits = parseDigits(fraction, 6);
    if (!fractionDigits) {
        return std::nullopt;
    }
    // Missing places count as zeros: "0.5" has one digit, so scale reaches 100000 and the result
    // is 500000.
    std::int64_t scale = 1;
    for (std::size_t i = fraction.size(); i < 6; ++i) {
        scale *= 10;
    }
    return micros + *fractionDigits * scale;
}

std::string Coins::format(std::int64_t micros) {
    const bool negative = micros < 0;
    // Negating as unsigned also gives the right magnitude for the smallest int64, which has no
    // positive counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(micros) : static_cast<std::uint64_t>(micros);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / kMicrosPerCoin);
    std::uint64_t fraction = magnitude % kMicrosPerCoin;
    if (fraction == 0) {
        return text;
    }
    std::string digits = std::to_string(fraction);
    // Leading zeros are put back before trailing ones go: 50000 becomes "050000", then "05".
    digits.insert(0, 6 - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    return text + "." + digits;
}

}  // namespace server
