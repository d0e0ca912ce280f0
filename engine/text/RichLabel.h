#pragma once

#include <string>
#include <vector>

#include "engine/text/Label.h"
#include "engine/text/TextSpan.h"

namespace engine {

// A label of rich text: the mark-up of RichTextMarkup drawn with its coloured spans in their
// (opaque) colours and the rest in the text colour, broken at its newlines and wrapped to the width
// of its dimensions exactly as the same plain text would be. Malformed mark-up shows as the text it
// is, in the text colour, after one warning line. Everything else (font, size, outline, dimensions,
// alignment, measured size) is the Label's.
class RichLabel : public Label {
public:
    // `width` 0: lines break at newlines only.
    static RichLabel* create(const std::string& markup, const std::string& fontName, float fontSize,
                             float width = 0.0f, TextHAlignment horizontal = TextHAlignment::Left);
    using Label::init;
    bool init(const std::string& markup, const std::string& fontName, float fontSize, float width,
              TextHAlignment horizontal);

    void setMarkup(const std::string& markup);
    const std::string& getMarkup() const { return markup_; }
    // The spans shown; one plain span of the whole mark-up when it was malformed.
    const std::vector<TextSpan>& getSpans() const { return spans_; }
    bool isMarkupValid() const { return markupValid_; }

private:
    std::string markup_;
    std::vector<TextSpan> spans_;
    bool markupValid_ = true;
};

}  // namespace engine
