#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/FormatArgument.h"

// printf-style texts of the string table applied to typed arguments. A format is parsed and
// checked against its arguments before anything is printed: each conversion must have exactly
// one argument of its kind (`%d %i` a signed integer or a non-negative unsigned one, `%u %x %X
// %o` an unsigned integer or a non-negative signed one, `%f %F %e %E %g %G` a double, `%s` a
// text), with the flags "-+ #0", a width and a precision of at most 3 digits and the length
// modifiers "l" and "ll"; "%%" is a percent sign. Anything else (a missing or extra argument,
// `%n`, `%c`, `*`, positional or unknown conversions) does not format: the caller gets the
// unformatted text and one warning line. Each conversion is printed with snprintf at 64 bits.
class LocalizedFormat {
public:
    LocalizedFormat() = delete;

    // The string table's text of `key` formatted with `arguments`; the text as it stands when
    // they do not match, and the key itself when the table lacks it (LocalLanguage logs that).
    static std::string format(const std::string& key,
                              std::initializer_list<FormatArgument> arguments);
    // `text` formatted with `arguments`; nullopt when they do not match (nothing is logged).
    static std::optional<std::string> apply(std::string_view text,
                                            std::span<const FormatArgument> arguments);
};
