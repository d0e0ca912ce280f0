/*
 * Stands in for a graphics API by bookkeeping alone: creating an object records a handle, and
 * later calls that use a handle assert that it is still known. Nothing is rasterised or compiled,
 * and pixel and vertex data are measured but not kept. One id counter serves textures, programs
 * and render targets, so a handle of one kind is not mistaken for another. In a pass, `beginPass`
 * resets the stencil and scissor state, `setQuads` fixes how many quads exist, and `drawQuads`
 * checks its range against that number.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/base/Assert.h"

namespace engine {

namespace {

// Null pixels count as no upload. The casts come before the multiplication so that large sizes do
// not overflow int: 32768 x 32768 x 4 is 2^32 bytes.
std::size_t pixelBytes(int width, int height, const std::uint8_t* pixels) {
    return pixels ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 : 0;
}

}  // namespace

TextureId NullRenderBackend::createTexture(int width, int height, const std::uint8_t* pixels,
                                           TextureFilter /*filter*/) {
    ENGINE_ASSERT(width > 0 && height > 0);
    uploadedTextureBytes_ += pixelBytes(width, height, pixels);
    const TextureId id = nextId_++;
    textures_[id] = Size{static_cast<float>(width), static_cast<float>(height)};
    return id;
}

// The new size replaces the old one, and later region updates are checked against it.
void NullRenderBackend::updateTexture(TextureId texture, int width, int height,
                                      const std::uint8_t* pixels) {
    // Comes before the subscript below, which would add an entry for an unknown id.
    ENGINE_ASSERT(textures_.contains(texture));
    textures_[texture] = Size{static_cast<float>(width), static_cast<float>(height)};
    uploadedTextureBytes_ += pixelBytes(width, height, pixels);
}

void NullRenderBackend::updateTextureRegion(TextureId texture, int x, int y, int width, int height,
                                            const std::uint8_t* pixels) {
    const auto found = textures_.find(texture);
    ENGINE_ASSERT(found != textures_.end());
    // The region may touch the right and bottom edges but not cross them: in a texture 64 wide, x
    // = 60 with width 4 passes and width 5 does not.
    ENGINE_ASSERT(x >= 0 && y >= 0 && static_cast<float>(x + width) <= found->second.width &&
                  static_cast<float>(y + height) <= found->second.height);
    uploadedTextureBytes_ += pixelBytes(width, height, pixels);
}

void NullRenderBackend::setTextureFilter(TextureId texture, TextureFilter /*filter*/) {
    ENGINE_ASSERT(textures_.contains(texture));
}

// Erasing an id that is not in the map does nothing, so destroying twice does not disturb the
// count of live objects.
void NullRenderBackend::destroyTexture(TextureId texture) {
    textures_.erase(texture);
}

// The only failure is an empty source; `log` is written just then and left as it was on success.
std::optional<ProgramId> NullRenderBackend::createProgram(std::string_view vertexSource,
                                                          std::string_view fragmentSource,
                                                          std::string& log) {
    if (vertexSource.empty() || fragmentSource.empty()) {
        log = "empty shader source";
        return std::nullopt;
    }
    const ProgramId id = nextId_++;
    programs_.insert(id);
    return id;
}

void NullRenderBackend::destroyProgram(ProgramId program) {
    programs_.erase(program);
}

void NullRenderBackend::setUniform(ProgramId program, const std::string& /*name*/,
                                   std::span<const float> values) {
    ENGINE_ASSERT(programs_.contains(program));
    ENGINE_ASSERT(!values.empty() && values.size() <= 4);
}

// The target does not remember its texture, so each of the two counts as live until it is
// destroyed itself.
RenderTargetId NullRenderBackend::createRenderTarget(TextureId texture, int /*width*/,
                                                     int /*height*/) {
    ENGINE_ASSERT(textures_.contains(texture));
    const RenderTargetId id = nextId_++;
    targets_.insert(id);
    return id;
}

void NullRenderBackend::destroyRenderTarget(RenderTargetId target) {
    targets_.erase(target);
}

// The number of uploaded quads is not reset here: draws are checked against the last `setQuads`,
// even one from an earlier pass.
void NullRenderBackend::beginPass(const PassDescription& pass) {
    ENGINE_ASSERT(pass.target == 0 || targets_.contains(pass.target));
    stencil_ = {};
    scissor_.reset();
    ++passes_;
}

void NullRenderBackend::setQuads(std::span<const Quad> quads) {
    uploadedQuads_ = quads.size();
}

void NullRenderBackend::drawQuads(const DrawState& state, std::size_t firstQuad,
                                  std::size_t quadCount) {
    ENGINE_ASSERT(programs_.contains(state.program));
    // Texture 0 means drawing without a texture, while a program is required.
    ENGINE_ASSERT(state.texture == 0 || textures_.contains(state.texture));
    ENGINE_ASSERT(quadCount > 0 && quadCount <= kMaxQuadsPerDraw);
    // The range is half open: with 10 quads uploaded, first 8 and count 2 passes, first 9 and
    // count 2 does not.
    ENGINE_ASSERT(firstQuad + quadCount <= uploadedQuads_);
    ++drawCalls_;
    quadsDrawn_ += quadCount;
}

void NullRenderBackend::setStencil(const StencilState& stencil) {
    stencil_ = stencil;
}

void NullRenderBackend::clearStencil(std::uint8_t /*mask*/, std::uint8_t /*value*/) {}

void NullRenderBackend::setColorWrite(bool /*enabled*/) {}

std::optional<std::vector<std::uint8_t>> NullRenderBackend::readPixels(int /*width*/,
                                                                       int /*height*/) {
    return std::nullopt;
}

std::size_t NullRenderBackend::liveObjectCount() const {
    return textures_.size() + programs_.size() + targets_.size();
}

std::optional<Size> NullRenderBackend::textureSize(TextureId texture) const {
    const auto found = textures_.find(texture);
    if (found == textures_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace engine
