#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/text/TextSpan.h"

namespace engine {

// The mark-up of rich-text blocks (docs/formats.md, "String tables"): `[color=#RRGGBB]` opens
// a span in that colour (six hexadecimal digits, either case), `[/color]` closes it; spans do
// not nest, and newlines are kept as they are. Any other text, a "[" that starts no tag
// included, is plain.
class RichTextMarkup {
public:
    RichTextMarkup() = delete;

    // The spans in order, empty ones left out; nullopt for malformed mark-up: a tag that
    // starts "[color" or "[/color" but is not one of the two forms, a bad colour, a span
    // opened inside another, a close without an open, or a span left open.
    static std::optional<std::vector<TextSpan>> parse(std::string_view markup);
};

}  // namespace engine
