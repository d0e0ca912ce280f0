/*
 * Splits a query string at each "&", then each piece at its first "=", and decodes names and
 * values only after that. An encoded "%26" or "%3D" therefore ends up as plain text and cannot
 * start a new pair or value. Malformed input is not refused: empty pieces are skipped and broken
 * escapes pass through as they are.
 */
#include "server/http/QueryString.h"

#include <optional>

namespace server {
namespace {

std::optional<int> hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return std::nullopt;
}

}  // namespace

std::map<std::string, std::string, std::less<>> QueryString::parse(std::string_view query) {
    std::map<std::string, std::string, std::less<>> parameters;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        // emplace() leaves an existing entry alone and compares decoded names, so "a=1&%61=2"
        // keeps "1".
        parameters.emplace(decode(pair.substr(0, equals)), decode(value));
    }
    return parameters;
}

std::string QueryString::decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '+') {
            decoded += ' ';
            continue;
        }
        // Both digits must lie inside the text: for "%41" index 0 + 2 is below the size of 3,
        // while a trailing "%4" is kept as it is.
        if (character == '%' && index + 2 < text.size()) {
            const auto high = hexValue(text[index + 1]);
            const auto low = hexValue(text[index + 2]);
            if (high && low) {
                decoded += static_cast<char>(*high * 16 + *low);
                index += 2;
                continue;
            }
        }
        decoded += character;
    }
    return decoded;
}

}  // namespace server
