#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/FontFace.h"

namespace engine {

// The faces behind the system font names the game asks for. The six "PingFangSC-*" weights map
// to the Noto Sans CJK weights nearest to them, keeping their order from light to heavy:
// Ultralight -> Thin, Thin -> Light, Light -> DemiLight, Regular -> Regular, Medium -> Medium,
// Semibold -> Bold. Any other name is Regular. The Simplified Chinese face of each collection
// is used; it carries Latin letters and digits as well.
class SystemFonts {
public:
    // Where Debian's fonts-noto-cjk and fonts-noto-cjk-extra install the collections.
    static constexpr std::string_view kDefaultFontDirectory = "/usr/share/fonts/opentype/noto";
    static constexpr int kSimplifiedChineseFaceIndex = 2;

    // The Noto Sans CJK weight a family name maps to ("Thin" ... "Bold").
    static std::string_view notoWeightFor(std::string_view familyName);
    // The face to load: the mapped weight, or the installed weight nearest to it when that one
    // is missing; nullopt when no Noto Sans CJK collection is installed.
    static std::optional<FontFace> faceFor(std::string_view familyName);

    static void setFontDirectory(std::string directory);
    static const std::string& getFontDirectory();
};

}  // namespace engine
