#pragma once

#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Quad.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture cut into nine parts by its cap insets, drawn at any preferred size: the corners keep
// their size, the edges stretch along one axis and the centre along both. The cap insets are
// the centre rectangle in points of the original picture, origin at its top left; an empty one
// takes the middle third each way. When the preferred size is smaller than the corners, they
// shrink in proportion. The preferred size is the content size.
class NineSliceSprite : public Node {
public:
    // "#name" is a frame of the sprite-frame cache; anything else an image file.
    static NineSliceSprite* create(const std::string& filename, const Rect& capInsets = {});
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets = {});
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});

    using Node::init;
    bool init(const std::string& filename, const Rect& capInsets);
    bool init(SpriteFrame* frame, const Rect& capInsets);

    // Another picture; the preferred size and the cap insets stay.
    void setSpriteFrame(SpriteFrame* frame);
    // False (the picture unchanged) when the cache has no frame of that name.
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& contentSize) override;
    // When disabled the whole picture is stretched to the preferred size as one quad.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return program_.get(); }

    // The parts as drawn, in the node's space.
    const std::vector<Quad>& getQuads() const { return quads_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onDisplayedOpacityChanged() override { updateColor(); }
    void onDisplayedColorChanged() override { updateColor(); }

private:
    void updateGeometry();
    void updateColor();
    Rect effectiveCapInsets() const;

    RefPtr<SpriteFrame> frame_;
    RefPtr<ShaderProgram> program_;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    Rect capInsets_;
    bool scale9Enabled_ = true;
    std::vector<Quad> quads_;
};

}  // namespace engine
