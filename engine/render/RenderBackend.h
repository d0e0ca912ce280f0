#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color4F.h"
#include "engine/base/Size.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Quad.h"

namespace engine {

// Handles of backend objects; 0 is never a valid texture or program. Render target 0 is the
// surface the backend was made for (the window).
using TextureId = std::uint32_t;
using ProgramId = std::uint32_t;
using RenderTargetId = std::uint32_t;

enum class TextureFilter { Linear, Nearest };

// Stencil test of the clipping nodes: a fragment passes when (stencil & readMask) equals
// (reference & readMask), or always; a passing fragment writes `reference` into the bits of
// `writeMask` when `replaceOnPass` is set.
struct StencilState {
    bool enabled = false;
    bool testEqual = false;
    std::uint8_t reference = 0;
    std::uint8_t readMask = 0xff;
    std::uint8_t writeMask = 0;
    bool replaceOnPass = false;

    constexpr bool operator==(const StencilState& other) const = default;
};

// A rectangle of the target's pixels, origin at the bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const PixelRect& other) const = default;
};

// What a batch draws with.
struct DrawState {
    ProgramId program = 0;
    TextureId texture = 0;
    BlendFunc blend;

    constexpr bool operator==(const DrawState& other) const = default;
};

// Where a pass draws: `pointSize` points of the scene map onto `pixelWidth` x `pixelHeight`
// pixels of the target, the origin at the bottom left.
struct PassDescription {
    RenderTargetId target = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    Size pointSize;
    std::optional<Color4F> clearColor;
};

// The narrow interface between the Renderer and a graphics API (OpenGL ES 2.0 or none). Pixels
// are RGBA, 8 bits per channel, top row first, alpha premultiplied. Programs are GLSL ES 1.00
// with the attributes `a_position`, `a_texCoord`, `a_color` and the uniforms `u_projection`
// (mat4) and `u_texture` (sampler2D, unit 0).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // `pixels` may be null for a texture that is drawn into; 0 on failure.
    virtual TextureId createTexture(int width, int height, const std::uint8_t* pixels,
                                    TextureFilter filter) = 0;
    virtual void updateTexture(TextureId texture, int width, int height,
                               const std::uint8_t* pixels) = 0;
    // Replaces the pixels of one rectangle, `x` and `y` its top-left pixel counted from the
    // top row; the rest of the texture keeps what it has.
    virtual void updateTextureRegion(TextureId texture, int x, int y, int width, int height,
                                     const std::uint8_t* pixels) = 0;
    virtual void setTextureFilter(TextureId texture, TextureFilter filter) = 0;
    virtual void destroyTexture(TextureId texture) = 0;

    // The program, or nullopt with the compiler's or linker's message in `log`.
    virtual std::optional<ProgramId> createProgram(std::string_view vertexSource,
                                                   std::string_view fragmentSource,
                                                   std::string& log) = 0;
    virtual void destroyProgram(ProgramId program) = 0;
    // Sets a float, vec2, vec3 or vec4 uniform (1 to 4 values); it keeps its value until set again.
    virtual void setUniform(ProgramId program, const std::string& name,
                            std::span<const float> values) = 0;

    // A framebuffer drawing into `texture` (with a stencil buffer); 0 on failure.
    virtual RenderTargetId createRenderTarget(TextureId texture, int width, int height) = 0;
    virtual void destroyRenderTarget(RenderTargetId target) = 0;

    // Binds the target, sets the viewport and projection, clears colour (when asked) and
    // stencil, and resets the stencil test, the scissor and colour writes.
    virtual void beginPass(const PassDescription& pass) = 0;
    // The vertices of every batch of the pass, in draw order.
    virtual void setQuads(std::span<const Quad> quads) = 0;
    // Draws quads [firstQuad, firstQuad + quadCount) of the last `setQuads`, at most
    // `kMaxQuadsPerDraw` of them.
    virtual void drawQuads(const DrawState& state, std::size_t firstQuad,
                           std::size_t quadCount) = 0;
    virtual void setStencil(const StencilState& stencil) = 0;
    // Sets the bits of `mask` to those of `value` in the whole stencil buffer.
    virtual void clearStencil(std::uint8_t mask, std::uint8_t value) = 0;
    virtual void setColorWrite(bool enabled) = 0;
    // Drawing is limited to the rectangle, or to the whole target without one.
    virtual void setScissor(const std::optional<PixelRect>& scissor) = 0;

    // The pixels of the current pass's target, or nullopt without a GPU.
    virtual std::optional<std::vector<std::uint8_t>> readPixels(int width, int height) = 0;
    // Waits until every command sent has been carried out.
    virtual void finish() = 0;

    // Textures, programs and render targets not yet destroyed.
    virtual std::size_t liveObjectCount() const = 0;
    virtual std::optional<Size> textureSize(TextureId texture) const = 0;

    // 16-bit indices address 65,536 vertices: 16,384 quads.
    static constexpr std::size_t kMaxQuadsPerDraw = 16384;
};

}  // namespace engine
