/*
 * Fills arguments into a localized text without handing the text itself to snprintf. parse splits
 * it into literal runs and conversions rebuilt from a short list of accepted forms, and apply
 * prints each conversion with the argument at the same index after checking its kind. A malformed
 * conversion, a wrong number of arguments or a wrong kind makes apply return nullopt, never a
 * partly filled text. format looks the text up by key and, when apply gives nothing, logs a
 * warning and returns the text unfilled.
 */
#include "device/LocalizedFormat.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "device/LocalLanguage.h"
#include "engine/base/Log.h"

namespace {

enum class ArgumentKind { Signed, Unsigned, Floating, Text };

// One conversion, rebuilt for snprintf: "%", flags, width, precision, "ll" for every integer
// conversion (arguments are passed at 64 bits), the conversion letter.
struct Conversion {
    std::string directive;
    ArgumentKind kind;
};

// A run of literal text followed by at most one conversion.
struct Piece {
    std::string literal;
    std::optional<Conversion> conversion;
};

// Keeps a width or precision at 999 or less, which bounds the padding a text can ask for.
constexpr std::size_t kMaxDigits = 3;
constexpr std::string_view kFlags = "-+ #0";

// Letters outside this list, such as c, p or n, give nullopt, which makes parse refuse the whole
// text.
std::optional<ArgumentKind> kindOf(char letter) {
    switch (letter) {
        case 'd':
        case 'i':
            return ArgumentKind::Signed;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            return ArgumentKind::Unsigned;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            return ArgumentKind::Floating;
        case 's':
            return ArgumentKind::Text;
        default:
            return std::nullopt;
    }
}

// Moves `position` over at most kMaxDigits digits and appends them; false for more.
bool readDigits(std::string_view text, std::size_t& position, std::string& directive) {
    const std::size_t start = position;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        ++position;
    }
    directive.append(text.substr(start, position - start));
    // No digits at all also pass, since width and precision are optional: %d and %.f are both
    // accepted.
    return position - start <= kMaxDigits;
}

// The conversion whose "%" lies just before `position`, which ends up after it.
std::optional<Conversion> readConversion(std::string_view text, std::size_t& position) {
    std::string directive = "%";
    while (position < text.size() && kFlags.find(text[position]) != std::string_view::npos) {
        directive += text[position++];
    }
    if (!readDigits(text, position, directive)) {
        return std::nullopt;
    }
    if (position < text.size() && text[position] == '.') {
        directive += text[position++];
        if (!readDigits(text, position, directive)) {
            return std::nullopt;
        }
    }
    // Counts l only to check it against the kind; the letters are not copied, so %d, %ld and %lld
    // all end up as %lld.
    std::size_t longs = 0;
    while (longs < 2 && position < text.size() && text[position] == 'l') {
        ++longs;
        ++position;
    }
    const std::optional<ArgumentKind> kind =
        position < text.size() ? kindOf(text[position]) : std::nullopt;
    // A text that ends early, as in %5, has no kind. %lf passes, but %llf and %ls do not; * and
    // the $ of %1$s are no known letters and are refused here as well.
    if (!kind || (longs > 0 && *kind == ArgumentKind::Text) ||
        (longs > 1 && *kind == ArgumentKind::Floating)) {
        return std::nullopt;
    }
    if (*kind == ArgumentKind::Signed || *kind == ArgumentKind::Unsigned) {
        directive += "ll";
    }
    directive += text[position++];
    return Conversion{std::move(directive), *kind};
}

std::optional<std::vector<Piece>> parse(std::string_view text) {
    // Each conversion closes a piece and opens a new one, so there is one piece more than there
    // are conversions: "Lv %d/%d" gives "Lv " with %lld, "/" with %lld and an empty last piece.
    std::vector<Piece> pieces(1);
    std::size_t position = 0;
    while (position < text.size()) {
        const char character = text[position++];
        if (character != '%') {
            pieces.back().literal += character;
        } else if (position < text.size() && text[position] == '%') {
            pieces.back().literal += '%';
            ++position;
        } else if (std::optional<Conversion> conversion = readConversion(text, position)) {
            pieces.back().conversion = std::move(*conversion);
            pieces.emplace_back();
        } else {
            return std::nullopt;
        }
    }
    return pieces;
}

// T must be the type the directive reads (long long, unsigned long long, double or const char*),
// because the compiler cannot check a format built at run time.
template <typename T>
std::optional<std::string> print(const std::string& directive, T value) {
    // The first call writes nothing and only measures: %05lld with 42 gives 5.
    const int length = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (length < 0) {
        return std::nullopt;
    }
    std::string printed(static_cast<std::size_t>(length), '\0');
    // The extra byte is for the terminating null, which lands on the string's own terminator and
    // leaves "00042".
    std::snprintf(printed.data(), printed.size() + 1, directive.c_str(), value);
    return printed;
}

// The conversion printed with the argument; nullopt when the argument is not of its kind (an
// integer of the other signedness counts when its value fits).
std::optional<std::string> printArgument(const Conversion& conversion,
                                         const FormatArgument& argument) {
    const FormatArgument::Value& value = argument.value();
    const auto* signedValue = std::get_if<std::int64_t>(&value);
    const auto* unsignedValue = std::get_if<std::uint64_t>(&value);
    switch (conversion.kind) {
        case ArgumentKind::Signed:
            if (signedValue) {
                return print(conversion.directive, static_cast<long long>(*signedValue));
            }
            // An unsigned 7 fits %d, but a value of 2^63 or more does not fit a long long and is
            // refused.
            if (unsignedValue && *unsignedValue <= static_cast<std::uint64_t>(
                                                       std::numeric_limits<long long>::max())) {
                return print(conversion.directive, static_cast<long long>(*unsignedValue));
            }
            return std::nullopt;
        case ArgumentKind::Unsigned:
            if (unsignedValue) {
                return print(conversion.directive, static_cast<unsigned long long>(*unsignedValue));
            }
            // A negative number is refused because the cast would wrap it: -1 would print as
            // 18446744073709551615 with %u.
            if (signedValue && *signedValue >= 0) {
                return print(conversion.directive, static_cast<unsigned long long>(*signedValue));
            }
            return std::nullopt;
        case ArgumentKind::Floating:
            // Integers are not converted, so %f with the argument 3 fails and needs 3.0.
            if (const auto* number = std::get_if<double>(&value)) {
                return print(conversion.directive, *number);
            }
            return std::nullopt;
        case ArgumentKind::Text:
            if (const auto* text = std::get_if<std::string>(&value)) {
                return print(conversion.directive, text->c_str());
            }
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LocalizedFormat::apply(std::string_view text,
                                                  std::span<const FormatArgument> arguments) {
    const std::optional<std::vector<Piece>> pieces = parse(text);
    // Two conversions give three pieces and need two arguments. This check is also what keeps
    // arguments[index] below in range.
    if (!pieces || pieces->size() != arguments.size() + 1) {
        return std::nullopt;
    }
    std::string formatted;
    for (std::size_t index = 0; index < pieces->size(); ++index) {
        const Piece& piece = (*pieces)[index];
        formatted += piece.literal;
        if (!piece.conversion) {
            continue;
        }
        const std::optional<std::string> printed =
            printArgument(*piece.conversion, arguments[index]);
        if (!printed) {
            return std::nullopt;
        }
        formatted += *printed;
    }
    return formatted;
}

std::string LocalizedFormat::format(const std::string& key,
                                    std::initializer_list<FormatArgument> arguments) {
    const LocalLanguage& language = *LocalLanguage::getInstance();
    std::string text = language.localizedString(key);
    // localizedString has already logged the missing key and returned it as the text. It is not
    // formatted, so a % in a key stays as it is.
    if (!language.hasString(key)) {
        return text;
    }
    if (std::optional<std::string> formatted =
            apply(text, std::span<const FormatArgument>(arguments.begin(), arguments.size()))) {
        return std::move(*formatted);
    }
    engine::Log::warning("localization", "the text of \"" + key + "\" does not match its " +
                                             std::to_string(arguments.size()) +
                                             " argument(s): " + text);
    return text;
}
