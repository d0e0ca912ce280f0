#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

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
    return init(Color4B{0, 0, 0, 0});
}

bool LayerColor::init(const Color4B& color) {
    const Size visible = Director::getInstance()->getVisibleSize();
    return init(color, visible.width, visible.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setContentSize({width, height});
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    const Size& size = getContentSize();
    const Quad quad{{{0.0f, 0.0f}, {}, color},
                    {{size.width, 0.0f}, {}, color},
                    {{0.0f, size.height}, {}, color},
                    {{size.width, size.height}, {}, color}};
    ShaderProgram* program = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionColor);
    renderer.addQuads({program->getId(), 0, BlendFunc::alphaPremultiplied()}, {&quad, 1},
                      transform);
}

}  // namespace engine
