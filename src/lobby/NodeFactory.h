#pragma once

#include <cstdio>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "ui/SystemFontWeight.h"

namespace engine {
class CharMapLabel;
class Label;
class Node;
class ParticleSystem;
class PushButton;
class Sprite;
}  // namespace engine

// The pieces the lobby's screens build from content. A missing picture, digit font or
// particle file is one "missing" log line and an empty stand-in of the same kind, so the
// screen keeps its layout and its handlers, never a crash.
class NodeFactory {
public:
    NodeFactory() = delete;

    static engine::Sprite* sprite(const std::string& frameName);
    // A nine-slice picture at `size`; an empty node of that size when the frame is missing.
    static engine::Node* nineSlice(const std::string& frameName, const engine::Rect& capInsets,
                                   const engine::Size& size);
    // A nine-slice picture at `size` drawn once into an off-screen texture, as the sprite of a
    // progress timer; an empty sprite of that size when the frame is missing.
    static engine::Sprite* renderedNineSlice(const std::string& frameName,
                                             const engine::Rect& capInsets,
                                             const engine::Size& size);
    // Digits from a picture of glyph cells `glyphWidth` x `glyphHeight` points wide at the
    // content scale factor, first character '0'.
    static engine::CharMapLabel* digits(const std::string& text, const std::string& file,
                                        int glyphWidth, int glyphHeight);
    // Null, with a log line, when the file is missing.
    static engine::ParticleSystem* particles(const std::string& file);
    static engine::Label* label(const std::string& text, float fontSize,
                                SystemFontWeight weight = SystemFontWeight::Regular);
    // A push button of `size` without zoom on touch down.
    static engine::PushButton* button(const engine::Size& size);
    // "cn" or "en" by the device language.
    static const char* languageSuffix();
    // The localized text of `key`.
    static std::string text(const std::string& key);
    // The table's printf format under `key` filled with `args` (the string tables hold exactly
    // the conversions their callers pass).
    template <typename... Args>
    static std::string formatText(const std::string& key, Args... args) {
        const std::string format = text(key);
        const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
        if (length < 0) {
            return format;
        }
        std::string filled(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(filled.data(), filled.size(), format.c_str(), args...);
        filled.resize(static_cast<std::size_t>(length));
        return filled;
    }
    // A picture name with one number, "home-top-rewards%d.png".
    static std::string numbered(const char* format, int number);
};
