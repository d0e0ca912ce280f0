#pragma once

#include <optional>

#include "engine/base/Color4F.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// An off-screen picture that nodes are drawn into: `begin` (or `beginWithClear`), `drawNode`
// for each node (drawn at once, with its own transform, into the texture's points), `end`. Its
// sprite shows the picture; the render texture itself draws that sprite when it is in a tree.
class RenderTexture : public Node {
public:
    // `width` x `height` points; the texture has that times the content scale factor in pixels.
    static RenderTexture* create(int width, int height);

    RenderTexture() = default;
    ~RenderTexture() override;
    using Node::init;
    bool init(int width, int height);

    // Starts drawing over transparent black, or over the colour given.
    void begin();
    void beginWithClear(const Color4F& color);
    void drawNode(Node& node);
    void end();

    Texture2D* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_.get(); }
    // The picture's pixels, or nullopt on a backend without pixel read-back.
    std::optional<Image> newImage();

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    PassDescription passDescription(std::optional<Color4F> clearColor) const;

    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    RenderTargetId target_ = 0;
    bool drawing_ = false;
};

}  // namespace engine
