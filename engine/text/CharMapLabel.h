#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Quad.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A text drawn from a picture of glyphs: cells of `itemWidth` x `itemHeight` pixels in rows from
// the picture's top left, the first cell showing `startCharacter` and each next cell the next
// character code. The picture is a texture of its own or a sprite frame of a sheet (its cells
// addressed within the frame's rectangle, so that the label batches with the sheet's other
// pictures). Every character of the text (one byte each) is one quad of the same texture, so a
// label draws in one batch. A character without a cell leaves its place empty. The content size
// is the cells side by side, in points (pixels over the content scale factor).
class CharMapLabel : public Node {
public:
    // The picture is a file found through the search paths (loaded into the texture cache).
    static CharMapLabel* create(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, char startCharacter);
    static CharMapLabel* createWithTexture(const std::string& text, Texture2D* texture,
                                           int itemWidth, int itemHeight, char startCharacter);
    // The picture is a frame of a loaded sheet, untrimmed (rotated or not).
    static CharMapLabel* createWithSpriteFrame(const std::string& text, SpriteFrame* frame,
                                               int itemWidth, int itemHeight, char startCharacter);
    // The frame of that name in the SpriteFrameCache; null and one "missing" line without it.
    static CharMapLabel* createWithSpriteFrameName(const std::string& text,
                                                   const std::string& frameName, int itemWidth,
                                                   int itemHeight, char startCharacter);
    using Node::init;
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth,
              int itemHeight, char startCharacter);
    bool init(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
              char startCharacter);
    bool init(const std::string& text, SpriteFrame* frame, int itemWidth, int itemHeight,
              char startCharacter);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    // The picture the cells are cut from (the whole texture for a label made from one).
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The quads of the characters that have a cell, in text order, in the label's space.
    const std::vector<Quad>& getQuads() const { return quads_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedOpacityChanged() override { updateColor(); }
    void onDisplayedColorChanged() override { updateColor(); }

private:
    // Cells are addressed in the untrimmed picture, so a trimmed frame cannot be cut into them.
    static bool isUntrimmed(const SpriteFrame& frame);
    void updateQuads();
    void updateColor();

    std::string text_;
    RefPtr<SpriteFrame> frame_;
    RefPtr<ShaderProgram> program_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    unsigned char startCharacter_ = 0;
    std::vector<Quad> quads_;
};

}  // namespace engine
