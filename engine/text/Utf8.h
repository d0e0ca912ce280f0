#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The code point that starts at `position`, which moves past it. A malformed or truncated
// sequence yields U+FFFD and moves one byte, so that any text can be walked.
char32_t decodeUtf8(std::string_view text, std::size_t& position);

}  // namespace engine
