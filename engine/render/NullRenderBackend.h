/*
 * Implements the backend interface with plain containers and counters, which the accessors expose
 * so that a caller can check what a renderer asked for. Handles go into the containers on creation
 * and leave on destruction; the counters only grow, while the stencil, scissor and uploaded quad
 * count hold the latest value set.
 */
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "engine/render/RenderBackend.h"

namespace engine {

// A backend without a GPU, for tests, benchmarks and headless runs: it keeps the objects'
// handles and texture sizes and counts what it is asked to draw.
class NullRenderBackend : public RenderBackend {
public:
    TextureId createTexture(int width, int height, const std::uint8_t* pixels,
                            TextureFilter filter) override;
    void updateTexture(TextureId texture, int width, int height,
                       const std::uint8_t* pixels) override;
    void updateTextureRegion(TextureId texture, int x, int y, int width, int height,
                             const std::uint8_t* pixels) override;
    void setTextureFilter(TextureId texture, TextureFilter filter) override;
    void destroyTexture(TextureId texture) override;

    std::optional<ProgramId> createProgram(std::string_view vertexSource,
                                           std::string_view fragmentSource,
                                           std::string& log) override;
    void destroyProgram(ProgramId program) override;
    void setUniform(ProgramId program, const std::string& name,
                    std::span<const float> values) override;

    RenderTargetId createRenderTarget(TextureId texture, int width, int height) override;
    void destroyRenderTarget(RenderTargetId target) override;

    void beginPass(const PassDescription& pass) override;
    void setQuads(std::span<const Quad> quads) override;
    void drawQuads(const DrawState& state, std::size_t firstQuad, std::size_t quadCount) override;
    void setStencil(const StencilState& stencil) override;
    void clearStencil(std::uint8_t mask, std::uint8_t value) override;
    void setColorWrite(bool enabled) override;
    void setScissor(const std::optional<PixelRect>& scissor) override { scissor_ = scissor; }

    std::optional<std::vector<std::uint8_t>> readPixels(int width, int height) override;
    void finish() override {}

    // A count above zero after everything should have been released shows which backend objects
    // still have an owner.
    std::size_t liveObjectCount() const override;
    // Nullopt for an id that was not created here or is already destroyed.
    std::optional<Size> textureSize(TextureId texture) const override;

    // Totals since the backend was made.
    std::size_t passCount() const { return passes_; }
    std::size_t drawCallCount() const { return drawCalls_; }
    std::size_t quadCount() const { return quadsDrawn_; }
    // Bytes of pixels handed over by texture uploads (whole textures and regions).
    std::size_t uploadedTextureBytes() const { return uploadedTextureBytes_; }
    // The state of the last `setStencil`, or the default, disabled state after `beginPass`.
    const StencilState& currentStencil() const { return stencil_; }
    // Nullopt means the whole target; `beginPass` also brings it back to that.
    const std::optional<PixelRect>& currentScissor() const { return scissor_; }

private:
    // Starts at 1 because 0 means no object; creating a texture, a program and a target in turn
    // gives 1, 2 and 3.
    std::uint32_t nextId_ = 1;
    std::unordered_map<TextureId, Size> textures_;
    std::unordered_set<ProgramId> programs_;
    std::unordered_set<RenderTargetId> targets_;
    // Replaced by each `setQuads`, not added up: it is the upper limit for draw ranges.
    std::size_t uploadedQuads_ = 0;
    std::size_t passes_ = 0;
    std::size_t drawCalls_ = 0;
    // Counts a quad again each time it is drawn, so it can differ from the number uploaded.
    std::size_t quadsDrawn_ = 0;
    std::size_t uploadedTextureBytes_ = 0;
    StencilState stencil_;
    std::optional<PixelRect> scissor_;
};

}  // namespace engine
