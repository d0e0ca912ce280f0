#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour and opacity, by default over the whole visible area.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    // Fills the content rectangle with the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // A plain white picture of a sheet: the layer then tints its centre texel (the same pixels)
    // and batches with the sheet's pictures instead of breaking their batch; null draws the
    // colour untextured.
    void setFillFrame(SpriteFrame* frame) { fillFrame_ = frame; }

private:
    RefPtr<SpriteFrame> fillFrame_;
};

}  // namespace engine
