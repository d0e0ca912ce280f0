/*
 * Turns the string parameters of one request into checked values for the endpoint handlers. Each
 * reader fetches its string through find(), applies its own checks and, on a problem, records it
 * with refuse() and returns nothing. The narrower readers build on text() or integer(), so a
 * length or range failure is already recorded when those give nothing back. Since refuse() keeps
 * the first problem, a handler can read several parameters in a row and test failed() once before
 * it dereferences them. Returned views point into the caller's map, which must outlive them.
 */
#include "server/http/ParameterReader.h"

#include <charconv>

#include <rapidjson/encodings.h>
#include <rapidjson/memorystream.h>

#include "protocol/Base64.h"
#include "server/math/ThemeCatalog.h"
#include "server/services/session/IdCodeGenerator.h"

namespace server {
namespace {

bool isTokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == ':' || c == '-';
}

// Tabs and line breaks count as control characters here, as do DEL and 0x80 to 0x9f; 0xa0, the
// no-break space, is allowed again.
bool isControl(unsigned codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0);
}

}  // namespace

std::optional<std::string_view> ParameterReader::text(std::string_view key, std::size_t maxLength) {
    const std::string* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (value->size() > maxLength) {
        refuse("invalid_parameter", key);
        return std::nullopt;
    }
    return std::string_view(*value);
}

std::optional<std::string_view> ParameterReader::token(std::string_view key,
                                                       std::size_t maxLength) {
    auto value = text(key, maxLength);
    if (!value) {
        return std::nullopt;
    }
    // An empty text would pass the loop untouched, so it is ruled out beforehand.
    bool valid = !value->empty();
    for (char c : *value) {
        valid = valid && isTokenCharacter(c);
    }
    if (!valid) {
        refuse("invalid_parameter", key);
        return std::nullopt;
    }
    return value;
}

std::optional<std::string_view> ParameterReader::idCode(std::string_view key) {
    auto value = idCodeOrEmpty(key);
    // idCodeOrEmpty() has refused wrong forms by now; only the empty text it lets through is left
    // to refuse.
    if (value && value->empty()) {
        refuse("invalid_parameter", key);
        return std::nullopt;
    }
    return value;
}

std::optional<std::string_view> ParameterReader::idCodeOrEmpty(std::string_view key) {
    auto value = text(key, IdCodeGenerator::kLength);
    if (value && !value->empty() && !IdCodeGenerator::isIdCode(*value)) {
        refuse("invalid_parameter", key);
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParameterReader::theme(std::string_view key) {
    const auto number = integer(key, 1, ThemeCatalog::kMaxThemeNumber);
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

std::optional<std::int64_t> ParameterReader::integer(std::string_view key, std::int64_t minimum,
                                                     std::int64_t maximum) {
    const std::string* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    const auto number = parseInteger(*value);
    if (!number || *number < minimum || *number > maximum) {
        refuse("invalid_parameter", key);
        return std::nullopt;
    }
    return number;
}

std::optional<std::string> ParameterReader::base64Text(std::string_view key,
                                                       std::size_t maxDecodedLength) {
    // Base64 grows a text by 4/3; anything longer cannot decode within the limit.
    auto encoded = text(key, (maxDecodedLength + 2) / 3 * 4);
    if (!encoded) {
        return std::nullopt;
    }
    if (encoded->empty()) {
        return std::string();
    }
    auto decoded = protocol::Base64::decode(*encoded);
    // The bound above rounds up to whole groups of four: a limit of 10 allows 16 characters, which
    // can decode to 12 bytes, so the decoded size is checked again.
    if (!decoded || decoded->size() > maxDecodedLength || !isPlainUtf8(*decoded)) {
        refuse("invalid_parameter", key);
        return std::nullopt;
    }
    return decoded;
}

std::optional<std::int64_t> ParameterReader::parseInteger(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    // At most 18 digits, leading zeros included, stay below the 64-bit limit of about 9.2e18.
    if (digits.empty() || digits.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 and only the
    // end check refuses it; a leading '+' or space fails at once.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool ParameterReader::isPlainUtf8(std::string_view text) {
    // RapidJSON's decoder refuses overlong forms, surrogates and cut sequences.
    rapidjson::MemoryStream stream(text.data(), text.size());
    // Going by position instead of stopping at a NUL lets an embedded zero byte reach isControl(),
    // which refuses it.
    while (stream.Tell() < text.size()) {
        unsigned codePoint = 0;
        if (!rapidjson::UTF8<>::Decode(stream, &codePoint) || isControl(codePoint)) {
            return false;
        }
    }
    return true;
}

const std::string* ParameterReader::find(std::string_view key) {
    const auto found = parameters_.find(key);
    if (found == parameters_.end()) {
        refuse("missing_parameter", key);
        return nullptr;
    }
    return &found->second;
}

void ParameterReader::refuse(std::string_view problem, std::string_view key) {
    if (reason_.empty()) {
        reason_ = std::string(problem) + ":" + std::string(key);
    }
}

}  // namespace server
