/*
 * Draws one solid rectangle the size of the node's content, either untextured or by stretching a
 * single texel of a sheet. The init overloads feed into the one with explicit sizes, which stores
 * the colour as the node's colour and opacity. Draw then reads the displayed values and builds its
 * quad afresh each time, so changes of size, colour or fill frame need no update step.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    // Fully transparent black: the layer shows nothing until it is given an opacity.
    return init(Color4B{0, 0, 0, 0});
}

bool LayerColor::init(const Color4B& color) {
    const Size visible = Director::getInstance()->getVisibleSize();
    return init(color, visible.width, visible.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would reach this class's override, which leads
    // back here without end.
    if (!Layer::init()) {
        return false;
    }
    // Must follow Layer::init, which sets the window size.
    setContentSize({width, height});
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    // The colour is premultiplied to match the blend function chosen below.
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    const Size& size = getContentSize();
    Vec2 texel;
    DrawState state{0, 0, BlendFunc::alphaPremultiplied()};
    if (fillFrame_ && fillFrame_->getTexture()) {
        const Texture2D& texture = *fillFrame_->getTexture();
        const Rect& rect = fillFrame_->getRectInPixels();
        // The centre of the frame as a fraction of the texture. For a frame 4 pixels wide at x =
        // 100 in a texture 1024 wide, it is 102 / 1024, about 0.0996. Aiming at the centre keeps
        // linear filtering away from neighbouring pictures, provided the frame is more than a
        // texel or so across.
        texel = {rect.getMidX() / static_cast<float>(texture.getPixelsWide()),
                 rect.getMidY() / static_cast<float>(texture.getPixelsHigh())};
        state.texture = texture.getId();
        state.program =
            ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor)->getId();
    } else {
        state.program =
            ShaderCache::getInstance()->getProgram(ShaderCache::kPositionColor)->getId();
    }
    // The corners run bottom left, bottom right, top left, top right. They share one texture
    // coordinate, so the sampled colour is constant across the rectangle.
    const Quad quad{{{0.0f, 0.0f}, texel, color},
                    {{size.width, 0.0f}, texel, color},
                    {{0.0f, size.height}, texel, color},
                    {{size.width, size.height}, texel, color}};
    renderer.addQuads(state, {&quad, 1}, transform);
}

}  // namespace engine
