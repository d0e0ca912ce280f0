/*
 * Checks that a label built from colour markup behaves like a plain label showing the same text
 * without tags. Both are created with the same font, size and width, and their line counts and
 * content sizes must match exactly. Colour therefore affects the quads but not the layout. Markup
 * that does not parse is shown as it stands, tags included, with one warning in the log.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/LogCapture.h"
#include "engine/text/RichLabel.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

constexpr const char* kLight = "PingFangSC-Light";
constexpr float kFontSize = 30.0f;

// The paytable's wild text in both languages, as the string tables hold it.
struct Texts {
    const char* language;
    std::string markup;
    std::string plain;  // the same without its tags
};
// The markup and plain entries have to be kept in step by hand, since the tests expect the parsed
// string to equal the plain one. The newline is part of both and gives two lines before any
// wrapping.
const Texts kWildInfo[] = {
    {"en",
     "[color=#FFD700]WILD[/color] stands in for every symbol except [color=#FFD700]SCATTER[/color] "
     "and [color=#FFD700]BONUS[/color].\nIt completes the best win on each line.",
     "WILD stands in for every symbol except SCATTER and BONUS.\nIt completes the best win on "
     "each line."},
    {"zh",
     "[color=#FFD700]百搭[/color]可替代除[color=#FFD700]分散[/color]和[color=#FFD700]奖励[/color]"
     "以外的所有符号。\n每条线都会组成最大的奖励。",
     "百搭可替代除分散和奖励以外的所有符号。\n每条线都会组成最大的奖励。"},
};

using RichLabelTest = RenderFixture;

TEST_F(RichLabelTest, LaysOutAndMeasuresExactlyAsItsPlainTextInBothLanguages) {
    for (const Texts& texts : kWildInfo) {
        SCOPED_TRACE(texts.language);
        // Width 0 leaves the text unwrapped; the other two force breaks, some of which may fall
        // inside or next to a coloured span.
        for (const float width : {0.0f, 400.0f, 250.0f}) {
            SCOPED_TRACE(width);
            RichLabel* rich = RichLabel::create(texts.markup, kLight, kFontSize, width);
            Label* plain = Label::createWithSystemFont(texts.plain, kLight, kFontSize, {width, 0});
            ASSERT_NE(rich, nullptr);
            ASSERT_NE(plain, nullptr);
            EXPECT_TRUE(rich->isMarkupValid());
            EXPECT_EQ(rich->getString(), texts.plain);
            EXPECT_EQ(rich->getLineCount(), plain->getLineCount());
            EXPECT_EQ(rich->getContentSize(), plain->getContentSize());
        }
    }
}

TEST_F(RichLabelTest, WrapsToItsWidthAndGrowsByWholeLines) {
    for (const Texts& texts : kWildInfo) {
        SCOPED_TRACE(texts.language);
        RichLabel* unwrapped = RichLabel::create(texts.markup, kLight, kFontSize);
        ASSERT_NE(unwrapped, nullptr);
        EXPECT_EQ(unwrapped->getLineCount(), 2) << "the newline breaks";
        // The text has two lines at this point, so half the height is one line.
        const float lineHeight = unwrapped->getContentSize().height / 2.0f;
        const float width = unwrapped->getContentSize().width / 3.0f;
        RichLabel* wrapped = RichLabel::create(texts.markup, kLight, kFontSize, width);
        // At a third of its width the longer line needs at least three lines, and the other needs
        // at least one.
        EXPECT_GE(wrapped->getLineCount(), 4);
        EXPECT_EQ(wrapped->getContentSize().width, width);
        EXPECT_FLOAT_EQ(wrapped->getContentSize().height,
                        lineHeight * static_cast<float>(wrapped->getLineCount()));
        EXPECT_LE(wrapped->getNaturalSize().width, unwrapped->getContentSize().width);
    }
}

TEST_F(RichLabelTest, ColouredSpansDrawInOnePictureAndKeepTheirColourOverSetMarkup) {
    RichLabel* label = RichLabel::create(kWildInfo[0].markup, kLight, kFontSize, 300.0f);
    ASSERT_NE(label, nullptr);
    // Three coloured words and the three stretches of plain text that follow them; the newline
    // does not split a span.
    EXPECT_EQ(label->getSpans().size(), 6u);
    EXPECT_EQ(label->getSpans()[0], (TextSpan{"WILD", Color3B{255, 215, 0}}));
    // A std::span owns nothing, so the quads are examined before setMarkup gives the label a new
    // text.
    const std::span<const Quad> quads = label->getGlyphQuads();
    EXPECT_EQ(label->getRenderCount(), 1u);
    // Quads carry premultiplied colours, so the expected value goes through the same conversion.
    const Color4B gold = premultipliedColor({255, 215, 0}, 255);
    EXPECT_TRUE(std::any_of(quads.begin(), quads.end(),
                            [&](const Quad& quad) { return quad.topLeft.color == gold; }));
    label->setMarkup("[color=#00FF00]GO[/color]");
    EXPECT_EQ(label->getString(), "GO");
    EXPECT_EQ(label->getLineCount(), 1);
    label->setString("plain");
    EXPECT_EQ(label->getString(), "plain");
}

TEST_F(RichLabelTest, MalformedMarkupShowsAsPlainTextAfterOneWarning) {
    for (const std::string markup : {"[color=#FFD700]unclosed", "[color=#FFD70]bad[/color]",
                                     "stray[/color]", "[color=#FFD700]a[color=#FFFFFF]b[/color]"}) {
        SCOPED_TRACE(markup);
        // Has to exist before the label, because creating it logs the warning. A new capture for
        // each markup keeps the count at one.
        testing::LogCapture capture;
        RichLabel* label = RichLabel::create(markup, kLight, kFontSize, 200.0f);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->isMarkupValid());
        EXPECT_EQ(label->getString(), markup);
        // The whole markup becomes a single span without a colour, so even tags that were well
        // formed show as text.
        EXPECT_EQ(label->getSpans(), (std::vector<TextSpan>{{markup, std::nullopt}}));
        Label* plain = Label::createWithSystemFont(markup, kLight, kFontSize, {200.0f, 0});
        EXPECT_EQ(label->getContentSize(), plain->getContentSize());
        EXPECT_FALSE(label->getGlyphQuads().empty());
        // Checked after measuring and fetching the quads, so a repeated warning from either would
        // be caught.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    }
}

}  // namespace
}  // namespace engine
