/*
 * Turns mark-up into one plain string plus colour runs, given as byte ranges of that string, and
 * hands both to the label underneath. init sets up an empty label first and only then applies the
 * mark-up.
 */
#include "engine/text/RichLabel.h"

#include "engine/base/Log.h"
#include "engine/text/RichTextMarkup.h"

namespace engine {

RichLabel* RichLabel::create(const std::string& markup, const std::string& fontName, float fontSize,
                             float width, TextHAlignment horizontal) {
    return createAutoreleased<RichLabel>(markup, fontName, fontSize, width, horizontal);
}

bool RichLabel::init(const std::string& markup, const std::string& fontName, float fontSize,
                     float width, TextHAlignment horizontal) {
    if (!Label::init("", fontName, fontSize, Size{width, 0.0f}, horizontal, TextVAlignment::Top)) {
        return false;
    }
    setMarkup(markup);
    return true;
}

void RichLabel::setMarkup(const std::string& markup) {
    markup_ = markup;
    std::optional<std::vector<TextSpan>> parsed = RichTextMarkup::parse(markup);
    markupValid_ = parsed.has_value();
    if (!markupValid_) {
        Log::warning("text", "malformed mark-up shown as plain text: " + markup);
        // The fallback span has no colour, so the loop below makes no runs and the tags show
        // literally.
        parsed = std::vector<TextSpan>{TextSpan{markup, std::nullopt}};
    }
    spans_ = std::move(*parsed);
    std::string text;
    std::vector<TextRun> colors;
    for (const TextSpan& span : spans_) {
        if (span.color) {
            // The run is taken before the text is appended, so text.size() is its start: after
            // "ab", a coloured "cd" gives [2, 4).
            colors.push_back(
                {text.size(), text.size() + span.text.size(), Color4B{*span.color, 255}});
        }
        text += span.text;
    }
    setColoredString(std::move(text), std::move(colors));
}

}  // namespace engine
