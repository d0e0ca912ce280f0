#pragma once

#include <string>
#include <string_view>

namespace server {

// Takes the invisible controls out of a nickname, which every other player sees: the
// bidirectional overrides, embeddings, isolates and marks (U+061C, U+200E-200F, U+202A-202E,
// U+2066-2069), which can turn the text around them backwards, and the zero-width characters
// (U+200B-200D, U+FEFF), which make look-alike names.
class NicknameCleaner {
public:
    // The nickname without them; the text must be valid UTF-8.
    static std::string clean(std::string_view nickname);
};

}  // namespace server
