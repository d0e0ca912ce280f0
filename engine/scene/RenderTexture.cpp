/*
 * Draws nodes into a texture and shows that texture as a sprite. Drawing goes begin() or
 * beginWithClear(), then drawNode() as often as needed, then end(), with `drawing_` guarding the
 * order. Every step opens its own pass on the same target, and only a pass with a clear colour
 * wipes what is there. All of it relies on a successful init().
 */
#include "engine/scene/RenderTexture.h"

#include <cmath>

#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(width, height);
}

RenderTexture::~RenderTexture() {
    // Zero means no target was made, as after a failed init(). The target goes before the members,
    // and so before this object's hold on the texture.
    if (target_ != 0) {
        Renderer::getInstance()->getBackend().destroyRenderTarget(target_);
    }
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0 || !Node::init()) {
        return false;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    // The arguments are in points and the target is in pixels: 101 points at a scale of 1.5 round
    // to 152 pixels.
    const auto pixelsWide = static_cast<int>(std::lround(static_cast<float>(width) * scale));
    const auto pixelsHigh = static_cast<int>(std::lround(static_cast<float>(height) * scale));
    texture_ = Texture2D::createEmpty(pixelsWide, pixelsHigh);
    if (!texture_) {
        return false;
    }
    target_ = Renderer::getInstance()->getBackend().createRenderTarget(texture_->getId(),
                                                                       pixelsWide, pixelsHigh);
    if (target_ == 0) {
        return false;
    }
    // Framebuffer rows run bottom-up; the sprite flips them back.
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setFlippedY(true);
    sprite_->setAnchorPoint({0.0f, 0.0f});
    setContentSize(sprite_->getContentSize());
    setAnchorPoint({0.5f, 0.5f});
    // Opened only for its clear, so the texture starts out transparent even if it is shown before
    // the first begin().
    Renderer::getInstance()->getBackend().beginPass(passDescription(Color4F{0, 0, 0, 0}));
    return true;
}

// Without a clear colour the pass keeps the target's contents.
PassDescription RenderTexture::passDescription(std::optional<Color4F> clearColor) const {
    PassDescription pass;
    pass.target = target_;
    pass.pixelWidth = texture_->getPixelsWide();
    pass.pixelHeight = texture_->getPixelsHigh();
    pass.pointSize = texture_->getContentSize();
    pass.clearColor = clearColor;
    return pass;
}

void RenderTexture::begin() {
    beginWithClear(Color4F{0.0f, 0.0f, 0.0f, 0.0f});
}

void RenderTexture::beginWithClear(const Color4F& color) {
    ENGINE_ASSERT(!drawing_);
    drawing_ = true;
    Renderer::getInstance()->getBackend().beginPass(passDescription(color));
}

void RenderTexture::drawNode(Node& node) {
    ENGINE_ASSERT(drawing_);
    // No clear here, so each node adds to the background and the nodes drawn before it.
    Renderer::getInstance()->render(node, passDescription(std::nullopt));
}

void RenderTexture::end() {
    ENGINE_ASSERT(drawing_);
    // Closes no pass; it only allows the next begin().
    drawing_ = false;
}

std::optional<Image> RenderTexture::newImage() {
    RenderBackend& backend = Renderer::getInstance()->getBackend();
    // readPixels() takes just a size, so this pass selects the target to read from, leaving its
    // contents as they are.
    backend.beginPass(passDescription(std::nullopt));
    std::optional<std::vector<std::uint8_t>> pixels =
        backend.readPixels(texture_->getPixelsWide(), texture_->getPixelsHigh());
    if (!pixels) {
        return std::nullopt;
    }
    return Image(texture_->getPixelsWide(), texture_->getPixelsHigh(), std::move(*pixels));
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& transform) {
    // The sprite is drawn by hand and not as a child, so its own transform has to be combined with
    // the node's here.
    sprite_->draw(renderer, sprite_->getNodeToParentTransform().concat(transform));
}

}  // namespace engine
