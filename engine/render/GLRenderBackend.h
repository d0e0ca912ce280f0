/*
 * Declares the OpenGL backend together with the state it carries between calls. Three tables
 * record the live GL objects by handle and decide what may be used or deleted. The remaining
 * fields hold the current projection with its version and mirror the program, texture and blend
 * last given to GL.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

namespace engine {

// OpenGL ES 2.0 through libepoxy. It draws with whatever context is current when it is made
// (an SDL window's or an off-screen EGL one) and must be destroyed with that context current.
// Handles are the GL object names; GL state is cached so that repeated binds cost nothing.
class GLRenderBackend : public RenderBackend {
public:
    GLRenderBackend();
    ~GLRenderBackend() override;
    // A copy would delete the same GL objects a second time, so copying is ruled out.
    GLRenderBackend(const GLRenderBackend&) = delete;
    GLRenderBackend& operator=(const GLRenderBackend&) = delete;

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
    void setScissor(const std::optional<PixelRect>& scissor) override;

    std::optional<std::vector<std::uint8_t>> readPixels(int width, int height) override;
    void finish() override;

    std::size_t liveObjectCount() const override;
    std::optional<Size> textureSize(TextureId texture) const override;

private:
    // Lets each program receive the projection once per pass, at its first draw, instead of at
    // every draw.
    struct ProgramInfo {
        // Stays -1 for a program without `u_projection`; GL ignores uploads to that location.
        int projectionLocation = -1;
        // The value of `projectionVersion_` at the last upload; 0 means none yet, since beginPass
        // raises the counter before any draw.
        std::uint64_t projectionVersion = 0;
    };
    // The stencil buffer is made with the framebuffer and must be deleted with it.
    struct TargetInfo {
        std::uint32_t stencilBuffer = 0;
    };

    void useProgram(ProgramId program);
    void bindTexture(TextureId texture);

    std::uint32_t vertexBuffer_ = 0;
    std::uint32_t indexBuffer_ = 0;
    // Sizes in pixels as last given to createTexture or updateTexture.
    std::unordered_map<TextureId, Size> textures_;
    std::unordered_map<ProgramId, ProgramInfo> programs_;
    std::unordered_map<RenderTargetId, TargetInfo> targets_;
    // Column-major, as glUniformMatrix4fv expects without transposing.
    float projection_[16] = {};
    std::uint64_t projectionVersion_ = 0;
    // Here and in `currentTexture_`, 0 means that nothing is known to be bound.
    ProgramId currentProgram_ = 0;
    TextureId currentTexture_ = 0;
    // Empty until the first draw, so that draw always sends its blend factors to GL.
    std::optional<BlendFunc> currentBlend_;
};

}  // namespace engine
