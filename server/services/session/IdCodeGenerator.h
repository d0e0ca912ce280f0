#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// Makes the players' ID codes: random, so that no code can be guessed from another, and from
// an alphabet without look-alike characters, because friends type them in as invitation codes.
// The code is the only credential a request carries, so new codes hold 65 random bits.
class IdCodeGenerator {
public:
    static constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // 13 letters of 5 bits each; codes of the earlier 8 letters (40 bits) stay valid.
    static constexpr std::size_t kLength = 13;
    static constexpr std::size_t kLegacyLength = 8;

    // A new ID code; other lengths make other random texts of the same alphabet (gift codes).
    static std::string generate(std::size_t length = kLength);
    // Whether the text has the form of an ID code, new or earlier, in upper case.
    static bool isIdCode(std::string_view text);
};

}  // namespace server
