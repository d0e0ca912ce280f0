#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Quad.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture: a sprite frame (or a texture and a rectangle of it) drawn as one quad over the
// content size, which is the frame's original size. Trimmed frames are placed where their kept
// part lies in the original picture; a content size set by hand stretches the picture.
class Sprite : public Node {
public:
    // A sprite without a picture; it draws nothing until given one.
    static Sprite* create();
    // "#name" is a frame of the sprite-frame cache; anything else an image file.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    // `rect` in points of the texture, origin at its top left.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    bool init() override;
    bool init(const std::string& filename);
    bool init(SpriteFrame* frame);
    bool init(Texture2D* texture);
    bool init(Texture2D* texture, const Rect& rect, bool rotated);

    // A new picture; the content size becomes the frame's original size.
    void setSpriteFrame(SpriteFrame* frame);
    // False (the picture unchanged) when the cache has no frame of that name.
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The whole texture as the picture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    // Another rectangle (points) of the current texture; the untrimmed size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    // The frame's rectangle in its texture, in points.
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect{}; }

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // The program the picture is drawn with (the grey shader of locked themes, for instance).
    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return program_.get(); }

    void setContentSize(const Size& contentSize) override;
    // The quad in the sprite's own space, as drawn.
    const Quad& getQuad() const { return quad_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedOpacityChanged() override { updateColor(); }
    void onDisplayedColorChanged() override { updateColor(); }

private:
    void updateGeometry();
    void updateColor();

    RefPtr<SpriteFrame> frame_;
    RefPtr<ShaderProgram> program_;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    bool flippedX_ = false;
    bool flippedY_ = false;
    Quad quad_{};
};

}  // namespace engine
