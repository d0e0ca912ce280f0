/*
 * Draws a scene into a temporary texture-backed render target and returns the pixels as an image,
 * which the second overload saves as a PNG. The texture comes first because the target is built on
 * its id. A failed step gives nullopt, and the target is destroyed before the read's result is
 * tested, so both outcomes release it.
 */
#include "engine/render/Screenshot.h"

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::optional<Image> Screenshot::captureScene(Node& scene, int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    Renderer* renderer = Renderer::getInstance();
    RenderBackend& backend = renderer->getBackend();
    const RefPtr<Texture2D> texture = Texture2D::createEmpty(width, height);
    if (!texture) {
        return std::nullopt;
    }
    const RenderTargetId target = backend.createRenderTarget(texture->getId(), width, height);
    if (target == 0) {
        return std::nullopt;
    }
    PassDescription pass;
    pass.target = target;
    pass.pixelWidth = width;
    pass.pixelHeight = height;
    // Layout stays in points whatever the capture size: a 960 by 640 win size captured at 480 by
    // 320 pixels gets half a pixel per point.
    pass.pointSize = Director::getInstance()->getWinSize();
    pass.clearColor = Color4F{0.0f, 0.0f, 0.0f, 1.0f};
    renderer->render(scene, pass);
    std::optional<std::vector<std::uint8_t>> pixels = backend.readPixels(width, height);
    backend.destroyRenderTarget(target);
    if (!pixels) {
        return std::nullopt;
    }
    return Image(width, height, std::move(*pixels));
}

bool Screenshot::captureScene(Node& scene, int width, int height, const std::string& path) {
    const std::optional<Image> image = captureScene(scene, width, height);
    return image && image->saveToPng(path);
}

}  // namespace engine
