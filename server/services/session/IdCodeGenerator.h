#pragma once

#include <string>
#include <string_view>

namespace server {

// Makes the players' ID codes: random, so that no code can be guessed from another, and from
// an alphabet without look-alike characters, because friends type them in as invitation codes.
class IdCodeGenerator {
public:
    static constexpr std::size_t kLength = 8;
    static constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

    static std::string generate();
};

}  // namespace server
