/*
 * Scans the mark-up once from left to right, gathering bytes into a current span that is flushed
 * at each tag and at the end. One flag for an open colour is enough state, as spans cannot nest.
 * The first malformed tag ends the parse with no partial result.
 */
#include "engine/text/RichTextMarkup.h"

#include <cstdint>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kOpenPrefix = "[color=#";
constexpr std::string_view kClose = "[/color]";
// "[color=#" + six digits + "]".
constexpr std::size_t kOpenLength = 15;

std::optional<std::uint8_t> hexDigit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return static_cast<std::uint8_t>(digit - '0');
    }
    if (digit >= 'a' && digit <= 'f') {
        return static_cast<std::uint8_t>(digit - 'a' + 10);
    }
    if (digit >= 'A' && digit <= 'F') {
        return static_cast<std::uint8_t>(digit - 'A' + 10);
    }
    return std::nullopt;
}

// The colour of an opening tag at the start of `text`, or nullopt when it is not one.
std::optional<Color3B> openingTagColor(std::string_view text) {
    // The length is tested first, which keeps the fixed indexes below inside the view.
    if (text.size() < kOpenLength || !text.starts_with(kOpenPrefix) ||
        text[kOpenLength - 1] != ']') {
        return std::nullopt;
    }
    std::uint8_t channels[3] = {};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // The prefix is 8 characters long, so channel 1 reads positions 10 and 11; "fF" there
        // gives 15 * 16 + 15 = 255.
        const std::optional<std::uint8_t> high = hexDigit(text[kOpenPrefix.size() + 2 * channel]);
        const std::optional<std::uint8_t> low =
            hexDigit(text[kOpenPrefix.size() + 2 * channel + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        channels[channel] = static_cast<std::uint8_t>(*high * 16 + *low);
    }
    return Color3B{channels[0], channels[1], channels[2]};
}

void closeSpan(TextSpan& span, std::vector<TextSpan>& spans) {
    if (!span.text.empty()) {
        spans.push_back(std::move(span));
    }
    // The reset is needed even after the move: a moved-from optional still holds its colour, which
    // would leak into the text after a closing tag.
    span = TextSpan{};
}

}  // namespace

std::optional<std::vector<TextSpan>> RichTextMarkup::parse(std::string_view markup) {
    std::vector<TextSpan> spans;
    TextSpan span;
    bool inColor = false;
    std::size_t position = 0;
    while (position < markup.size()) {
        const std::string_view rest = markup.substr(position);
        // Testing the short prefix makes "[colorful]" an error, while "[b]" falls through to the
        // plain branch.
        if (rest.starts_with("[color")) {
            const std::optional<Color3B> color = openingTagColor(rest);
            if (!color || inColor) {
                return std::nullopt;
            }
            closeSpan(span, spans);
            span.color = color;
            inColor = true;
            position += kOpenLength;
        } else if (rest.starts_with("[/color")) {
            if (!rest.starts_with(kClose) || !inColor) {
                return std::nullopt;
            }
            closeSpan(span, spans);
            inColor = false;
            position += kClose.size();
        } else {
            span.text += markup[position++];
        }
    }
    if (inColor) {
        return std::nullopt;
    }
    closeSpan(span, spans);
    return spans;
}

}  // namespace engine
