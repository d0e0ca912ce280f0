#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/text/TextLine.h"

namespace engine {

// Breaks a UTF-8 text into lines no wider than a width, as a font measures them. Newlines
// always break. Otherwise a line breaks after spaces, or between two characters where one of
// them is Chinese, Japanese or Korean (never before closing or after opening punctuation); a
// word longer than a whole line is cut between characters. Spaces at a break are dropped; each
// line says where it starts in the text.
class LineBreaker {
public:
    // The width in pixels of a run of text.
    using Measure = std::function<int(std::string_view text)>;

    // `maxWidth` 0 breaks at newlines only; `breakAnywhere` allows a break between any two
    // characters (names, codes).
    LineBreaker(Measure measure, int maxWidth, bool breakAnywhere);

    std::vector<TextLine> breakText(std::string_view text) const;

private:
    // The lines emitted so far, and the start of the text they are cut from.
    struct Output {
        const char* origin;
        std::vector<TextLine> lines;
    };

    void breakParagraph(std::string_view paragraph, Output& output) const;
    // The runs between the places where the paragraph may break.
    std::vector<std::string_view> segments(std::string_view paragraph) const;
    // Emits whole lines cut from a run too wide for one line; returns what is left of it.
    std::string_view cutToWidth(std::string_view run, Output& output) const;
    bool fits(std::string_view text) const;
    void emit(std::string_view text, Output& output) const;

    Measure measure_;
    int maxWidth_;
    bool breakAnywhere_;
};

}  // namespace engine
