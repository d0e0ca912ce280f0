#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks), the text form of every
// cipher text and of the free texts carried inside requests. Written here rather than taken
// from mbed TLS, whose constant-time coder is several times slower than the AES step itself.
class Base64 {
public:
    static std::string encode(std::string_view bytes);

    // Accepts only the form encode produces: a multiple of four alphabet characters, at most two
    // "=" at the end, no whitespace or line breaks.
    static std::optional<std::string> decode(std::string_view text);
};

}  // namespace protocol
