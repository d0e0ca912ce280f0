#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/ParameterMap.h"

namespace server {

// Typed, bounded reading of a request's string parameters. Each reader returns nothing when the
// parameter is missing or malformed and keeps the first such problem as the refusal's reason.
class ParameterReader {
public:
    explicit ParameterReader(const protocol::ParameterMap& parameters) : parameters_(parameters) {}
    // The reader keeps a reference; a temporary map would be gone before the first read.
    explicit ParameterReader(protocol::ParameterMap&&) = delete;

    // The raw text, at most maxLength bytes (it may be empty).
    std::optional<std::string_view> text(std::string_view key, std::size_t maxLength);
    // A text of 1 to maxLength characters from A-Z a-z 0-9 and "._:-" (ids, codes, accounts).
    std::optional<std::string_view> token(std::string_view key, std::size_t maxLength);
    // A player's ID code ("uid", "me"): the form IdCodeGenerator makes, in upper case.
    std::optional<std::string_view> idCode(std::string_view key);
    // The same, or "" for a client that has not signed in yet.
    std::optional<std::string_view> idCodeOrEmpty(std::string_view key);
    // A theme number within the range the theme catalogue allows (whether the theme exists is
    // the caller's question).
    std::optional<int> theme(std::string_view key);
    // A decimal integer (optional leading '-') within [minimum, maximum].
    std::optional<std::int64_t> integer(std::string_view key, std::int64_t minimum,
                                        std::int64_t maximum);
    // Plain Base64 of a UTF-8 text without control characters, decoded; "" stays "".
    std::optional<std::string> base64Text(std::string_view key, std::size_t maxDecodedLength);

    bool failed() const { return !reason_.empty(); }
    // "missing_parameter:<key>" or "invalid_parameter:<key>"; the value is never included.
    const std::string& reason() const { return reason_; }

    static std::optional<std::int64_t> parseInteger(std::string_view text);
    static bool isPlainUtf8(std::string_view text);

private:
    const std::string* find(std::string_view key);
    void refuse(std::string_view problem, std::string_view key);

    const protocol::ParameterMap& parameters_;
    std::string reason_;
};

}  // namespace server
