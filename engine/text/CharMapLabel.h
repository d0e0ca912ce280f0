#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Quad.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A text drawn from a picture of glyphs: cells of `itemWidth` x `itemHeight` texture pixels in
// rows from the top left, the first cell showing `startCharacter` and each next cell the next
// character code. Every character of the text (one byte each) is one quad of the same texture,
// so a label draws in one batch. A character without a cell leaves its place empty. The content
// size is the cells side by side, in points (pixels over the content scale factor).
class CharMapLabel : public Node {
public:
    // The picture is a file found through the search paths (loaded into the texture cache).
    static CharMapLabel* create(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, char startCharacter);
    static CharMapLabel* createWithTexture(const std::string& text, Texture2D* texture,
                                           int itemWidth, int itemHeight, char startCharacter);
    using Node::init;
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth,
              int itemHeight, char startCharacter);
    bool init(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
              char startCharacter);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture2D* getTexture() const { return texture_.get(); }
    // The quads of the characters that have a cell, in text order, in the label's space.
    const std::vector<Quad>& getQuads() const { return quads_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedOpacityChanged() override { updateColor(); }
    void onDisplayedColorChanged() override { updateColor(); }

private:
    void updateQuads();
    void updateColor();

    std::string text_;
    RefPtr<Texture2D> texture_;
    RefPtr<ShaderProgram> program_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    unsigned char startCharacter_ = 0;
    std::vector<Quad> quads_;
};

}  // namespace engine
