#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Quad.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/text/GlyphAtlasPage.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextBlock.h"
#include "engine/text/TextRun.h"
#include "engine/text/TextStyle.h"

namespace engine {

// A text in a system font (SystemFonts maps the family name to a face), drawn as one quad per
// glyph from the shared `GlyphAtlas`, so that labels batch with each other. Without dimensions
// the content size is the text's natural size; with a dimension width the lines wrap inside it,
// and a dimension height of 0 follows the lines. Glyphs are rasterised at the content scale
// factor, so that text stays sharp on the full-HD pictures; the quads are placed again only
// after a change of text, font, size, colour, outline, dimensions or alignment, and the node's
// own colour and opacity tint them without placing them again. Sizes are in points.
class Label : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = {},
                                       TextHAlignment horizontal = TextHAlignment::Left,
                                       TextVAlignment vertical = TextVAlignment::Top);
    using Node::init;
    bool init(const std::string& text, const std::string& fontName, float fontSize,
              const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical);

    // Shows `text` in the text colour (a coloured text given before loses its colours).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // An outline of `width` points around every glyph; it widens the label by twice the width.
    void enableOutline(const Color4B& color, float width);
    void disableOutline() { enableOutline(outlineColor_, 0.0f); }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    float getOutlineWidth() const { return outlineWidth_; }

    // Width 0: no wrapping; height 0: as tall as the lines.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return horizontal_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vertical_; }
    void setAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    // Lets a line break between any two characters, not only between words.
    void setLineBreakWithoutSpace(bool breakAnywhere);
    bool isLineBreakWithoutSpace() const { return breakAnywhere_; }

    // The size of the text on unwrapped lines, whatever the dimensions.
    Size getNaturalSize() const;
    int getLineCount() const { return static_cast<int>(block_.lines.size()); }

    // The glyph quads in the label's space (outline first), placed first if something changed;
    // none for an empty text.
    std::span<const Quad> getGlyphQuads();
    // The atlas textures the quads draw from, in drawing order, each once.
    std::vector<Texture2D*> getGlyphTextures();
    // How often the glyph quads have been placed.
    std::uint64_t getRenderCount() const { return renderCount_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    // Shows `text` with the runs `colors` in their colours (in order, apart) and the rest in the
    // text colour.
    void setColoredString(std::string text, std::vector<TextRun> colors);

    void onDisplayedOpacityChanged() override { updateColor(); }
    void onDisplayedColorChanged() override { updateColor(); }

private:
    std::optional<TextStyle> style() const;
    TextBox box() const;
    // Lays the text out again (the content size follows); the picture waits for the next draw.
    void relayout();
    void placeGlyphs();
    void updateColor();

    std::string text_;
    std::vector<TextRun> colors_;
    std::string fontName_;
    float fontSize_ = 0.0f;
    Color4B textColor_;
    Color4B outlineColor_{0, 0, 0, 255};
    float outlineWidth_ = 0.0f;
    Size dimensions_;
    TextHAlignment horizontal_ = TextHAlignment::Left;
    TextVAlignment vertical_ = TextVAlignment::Top;
    bool breakAnywhere_ = false;

    float layoutScale_ = 1.0f;  // the content scale factor of the last layout
    TextBlock block_;
    // Consecutive quads drawn from one atlas page; the label keeps the page alive.
    struct PageRun {
        RefPtr<GlyphAtlasPage> page;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    bool glyphsDirty_ = true;
    std::vector<Quad> quads_;
    std::vector<Color4B> glyphColors_;  // each quad's own colour, before the node's tint
    std::vector<PageRun> runs_;
    RefPtr<ShaderProgram> program_;
    std::uint64_t renderCount_ = 0;
};

}  // namespace engine
