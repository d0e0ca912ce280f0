/*
 * Draws textured quads through OpenGL ES 2.0 and keeps tables of the live textures, programs and
 * render targets. A draw needs beginPass, which binds the target and works out the projection, and
 * setQuads, which uploads the vertices; drawQuads then draws ranges of them, with stencil, scissor
 * and colour-mask calls in between. The projection reaches a program lazily, when drawQuads finds
 * that the program holds an older version. The bound program, texture and blend are cached, so a
 * direct GL call that changes one must update the cache too.
 */
#include "engine/render/GLRenderBackend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <epoxy/gl.h>

#include "engine/base/Assert.h"

namespace engine {
namespace {

// These slots are shared by all programs: createProgram binds the attribute names to them, so the
// constructor can enable the arrays once and drawQuads need not ask a program for its locations.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr GLuint kColorAttribute = 2;

// Without a default label a compiler can warn when a new factor lacks a case; the last return
// covers values outside the enumerators.
GLenum glFactor(BlendFunc::Factor factor) {
    switch (factor) {
        case BlendFunc::Factor::Zero:
            return GL_ZERO;
        case BlendFunc::Factor::One:
            return GL_ONE;
        case BlendFunc::Factor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFunc::Factor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFunc::Factor::DstColor:
            return GL_DST_COLOR;
        case BlendFunc::Factor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

// Neither mode reads mipmaps, which fits the textures here: only level 0 is ever uploaded.
GLint glFilter(TextureFilter filter) {
    return filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
}

// The shader, or 0 with the compiler's message appended to `log`.
GLuint compileShader(GLenum kind, std::string_view source, std::string& log) {
    const GLuint shader = glCreateShader(kind);
    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed because a string_view need not end in a null character.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        return shader;
    }
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // The reported length can be 0 when there is no log, so the buffer is kept at one character or
    // more.
    std::string message(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
    glGetShaderInfoLog(shader, logLength, nullptr, message.data());
    log += (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + message;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLRenderBackend::GLRenderBackend() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The index pattern is the same for all quads, so it is built once. Quad 2 has base 8 and gets
    // the triangles 8, 9, 10 and 11, 10, 9, which share the edge between corners 1 and 2. Indices
    // are 16 bits wide, so `kMaxQuadsPerDraw` times 4 must not exceed 65536.
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (std::size_t quad = 0; quad < kMaxQuadsPerDraw; ++quad) {
        const auto base = static_cast<GLushort>(quad * 4);
        const GLushort corners[6] = {base,
                                     static_cast<GLushort>(base + 1),
                                     static_cast<GLushort>(base + 2),
                                     static_cast<GLushort>(base + 3),
                                     static_cast<GLushort>(base + 2),
                                     static_cast<GLushort>(base + 1)};
        std::copy(std::begin(corners), std::end(corners), indices.begin() + quad * 6);
    }
    // This buffer stays bound for the backend's whole life; glDrawElements in drawQuads reads its
    // indices from it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GLRenderBackend::~GLRenderBackend() {
    for (const auto& [texture, size] : textures_) {
        glDeleteTextures(1, &texture);
    }
    for (const auto& [program, info] : programs_) {
        glDeleteProgram(program);
    }
    // A target owns its framebuffer and stencil buffer, but not its colour texture, which has its
    // own entry in `textures_`.
    for (const auto& [target, info] : targets_) {
        glDeleteRenderbuffers(1, &info.stencilBuffer);
        glDeleteFramebuffers(1, &target);
    }
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

// Null `pixels` reserves storage with undefined contents, which is enough for a texture that will
// be rendered into. Returns 0 when GL hands out no name.
TextureId GLRenderBackend::createTexture(int width, int height, const std::uint8_t* pixels,
                                         TextureFilter filter) {
    ENGINE_ASSERT(width > 0 && height > 0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) {
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // This bind bypasses bindTexture, so the cache is set by hand.
    currentTexture_ = texture;
    // ES 2.0 samples textures whose sides are not powers of two only with clamped edges and a
    // filter without mipmaps. The default minifying filter expects mipmaps, so it has to be
    // replaced as well.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(filter));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    textures_[texture] = Size{static_cast<float>(width), static_cast<float>(height)};
    return texture;
}

// Gives the texture new storage, so the size may change. The handle, filter and wrap mode stay,
// because they belong to the texture object; the recorded size must follow.
void GLRenderBackend::updateTexture(TextureId texture, int width, int height,
                                    const std::uint8_t* pixels) {
    ENGINE_ASSERT(textures_.contains(texture));
    bindTexture(texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    textures_[texture] = Size{static_cast<float>(width), static_cast<float>(height)};
}

// Overwrites part of the existing storage. The region must lie within the current size, or GL
// raises an error and changes nothing.
void GLRenderBackend::updateTextureRegion(TextureId texture, int x, int y, int width, int height,
                                          const std::uint8_t* pixels) {
    ENGINE_ASSERT(textures_.contains(texture));
    bindTexture(texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GLRenderBackend::setTextureFilter(TextureId texture, TextureFilter filter) {
    ENGINE_ASSERT(textures_.contains(texture));
    bindTexture(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(filter));
}

void GLRenderBackend::destroyTexture(TextureId texture) {
    // The table decides what is deleted, so 0, an unknown handle or a second call does nothing.
    if (textures_.erase(texture) == 0) {
        return;
    }
    glDeleteTextures(1, &texture);
    // GL unbinds a deleted texture and may hand out its name again. A stale cache entry would then
    // make bindTexture skip a bind that is needed.
    if (currentTexture_ == texture) {
        currentTexture_ = 0;
    }
}

std::optional<ProgramId> GLRenderBackend::createProgram(std::string_view vertexSource,
                                                        std::string_view fragmentSource,
                                                        std::string& log) {
    log.clear();
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, log);
    // The fragment shader is compiled even if the vertex shader failed, so the log can carry the
    // messages of both.
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (vertex == 0 || fragment == 0) {
        // One of the two may be 0 here, which glDeleteShader ignores.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return std::nullopt;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings take effect at the next link, so they must come before glLinkProgram.
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glLinkProgram(program);
    // The shaders are still attached, so this only marks them; GL frees them when the program
    // goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::string message(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
        glGetProgramInfoLog(program, logLength, nullptr, message.data());
        log = "link: " + message;
        glDeleteProgram(program);
        return std::nullopt;
    }
    ProgramInfo info;
    info.projectionLocation = glGetUniformLocation(program, "u_projection");
    programs_[program] = info;
    // glUniform1i writes to the program in use, so the program is selected first. The sampler is
    // set once to unit 0, the only unit bindTexture uses; a program without `u_texture` skips
    // this.
    useProgram(program);
    const GLint sampler = glGetUniformLocation(program, "u_texture");
    if (sampler >= 0) {
        glUniform1i(sampler, 0);
    }
    return program;
}

void GLRenderBackend::destroyProgram(ProgramId program) {
    if (programs_.erase(program) == 0) {
        return;
    }
    glDeleteProgram(program);
    // GL keeps a deleted program alive while it is in use. Clearing the cache makes the next
    // useProgram call reach GL even if the name is the same.
    if (currentProgram_ == program) {
        currentProgram_ = 0;
    }
}

// Takes one to four floats, for a float or a vec2 to vec4. The value stays in the program until it
// is set again, and the program is left as the current one.
void GLRenderBackend::setUniform(ProgramId program, const std::string& name,
                                 std::span<const float> values) {
    ENGINE_ASSERT(programs_.contains(program));
    ENGINE_ASSERT(!values.empty() && values.size() <= 4);
    useProgram(program);
    const GLint location = glGetUniformLocation(program, name.c_str());
    // GL gives -1 for a name the linked program does not use, for example a uniform the shader
    // compiler removed; such a value is dropped.
    if (location < 0) {
        return;
    }
    switch (values.size()) {
        case 1:
            glUniform1fv(location, 1, values.data());
            break;
        case 2:
            glUniform2fv(location, 1, values.data());
            break;
        case 3:
            glUniform3fv(location, 1, values.data());
            break;
        default:
            glUniform4fv(location, 1, values.data());
            break;
    }
}

// Makes a framebuffer that draws into `texture` and has an 8-bit stencil of its own, or returns 0
// when GL finds the combination incomplete. The texture must outlive its use as a target, and the
// size should be that of the texture.
RenderTargetId GLRenderBackend::createRenderTarget(TextureId texture, int width, int height) {
    ENGINE_ASSERT(textures_.contains(texture));
    GLuint framebuffer = 0;
    GLuint stencil = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The default framebuffer is bound afterwards, so drawing into the new target, or going on
    // with an earlier one, needs a beginPass.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteRenderbuffers(1, &stencil);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    targets_[framebuffer] = TargetInfo{stencil};
    return framebuffer;
}

void GLRenderBackend::destroyRenderTarget(RenderTargetId target) {
    const auto found = targets_.find(target);
    if (found == targets_.end()) {
        return;
    }
    glDeleteRenderbuffers(1, &found->second.stencilBuffer);
    glDeleteFramebuffers(1, &target);
    targets_.erase(found);
}

void GLRenderBackend::beginPass(const PassDescription& pass) {
    ENGINE_ASSERT(pass.target == 0 || targets_.contains(pass.target));
    glBindFramebuffer(GL_FRAMEBUFFER, pass.target);
    glViewport(0, 0, pass.pixelWidth, pass.pixelHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor and the colour and stencil masks, so what an earlier pass left in
    // them is undone before the clear below.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClearStencil(0);
    // The stencil is cleared in each pass, the colour only on request; without a clear colour the
    // target keeps its picture.
    GLbitfield clearBits = GL_STENCIL_BUFFER_BIT;
    if (pass.clearColor) {
        glClearColor(pass.clearColor->r, pass.clearColor->g, pass.clearColor->b,
                     pass.clearColor->a);
        clearBits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(clearBits);
    setStencil({});
    // Column-major orthographic projection of the pass's points onto clip space.
    std::fill(std::begin(projection_), std::end(projection_), 0.0f);
    // Maps 0 to the point size onto -1 to 1 on both axes, with the origin at the bottom left. In a
    // pass 800 points wide, x = 600 becomes 600 * 2 / 800 - 1 = 0.5. Neither side of the point
    // size may be 0.
    projection_[0] = 2.0f / pass.pointSize.width;
    projection_[5] = 2.0f / pass.pointSize.height;
    projection_[10] = -1.0f;
    projection_[12] = -1.0f;
    projection_[13] = -1.0f;
    projection_[15] = 1.0f;
    // Marks the matrix in all programs as outdated without touching them. Programs start at
    // version 0 and the first pass is 1, so a program's first draw uploads it.
    ++projectionVersion_;
}

// Replaces the whole vertex buffer. `firstQuad` in drawQuads counts from the start of this span;
// draws already issued keep the old data.
void GLRenderBackend::setQuads(std::span<const Quad> quads) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size_bytes()), quads.data(),
                 GL_STREAM_DRAW);
}

void GLRenderBackend::drawQuads(const DrawState& state, std::size_t firstQuad,
                                std::size_t quadCount) {
    // The index buffer holds no more quads than this, so longer batches must be split by the
    // caller.
    ENGINE_ASSERT(quadCount > 0 && quadCount <= kMaxQuadsPerDraw);
    useProgram(state.program);
    ProgramInfo& program = programs_.at(state.program);
    if (program.projectionVersion != projectionVersion_) {
        glUniformMatrix4fv(program.projectionLocation, 1, GL_FALSE, projection_);
        program.projectionVersion = projectionVersion_;
    }
    bindTexture(state.texture);
    if (currentBlend_ != state.blend) {
        glBlendFunc(glFactor(state.blend.source), glFactor(state.blend.destination));
        currentBlend_ = state.blend;
    }
    // The indices start at 0 in each draw, and ES 2.0 has no base-vertex draw call, so the
    // attribute pointers are moved to the first quad instead. They refer to the buffer bound to
    // GL_ARRAY_BUFFER, which is `vertexBuffer_`.
    const std::size_t base = firstQuad * sizeof(Quad);
    const auto pointer = [base](std::size_t member) {
        return reinterpret_cast<const void*>(base + member);  // NOLINT: GL buffer offset
    };
    constexpr auto kStride = static_cast<GLsizei>(sizeof(QuadVertex));
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, kStride,
                          pointer(offsetof(QuadVertex, position)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, kStride,
                          pointer(offsetof(QuadVertex, texCoord)));
    // The four colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          pointer(offsetof(QuadVertex, color)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
}

void GLRenderBackend::setStencil(const StencilState& stencil) {
    if (!stencil.enabled) {
        glDisable(GL_STENCIL_TEST);
        // glClear obeys the write mask even while the test is off, so all bits are made writable
        // again.
        glStencilMask(0xff);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(stencil.testEqual ? GL_EQUAL : GL_ALWAYS, stencil.reference, stencil.readMask);
    // Only fragments that pass can change the stencil; with `replaceOnPass` they write the
    // reference value, limited to the bits of the write mask.
    glStencilOp(GL_KEEP, GL_KEEP, stencil.replaceOnPass ? GL_REPLACE : GL_KEEP);
    glStencilMask(stencil.writeMask);
}

// Sets only the bits in `mask`: mask 0x02 with value 0 clears bit 1 and leaves the others. An
// active scissor limits the area. The write mask stays changed until the next setStencil,
// clearStencil or beginPass.
void GLRenderBackend::clearStencil(std::uint8_t mask, std::uint8_t value) {
    glStencilMask(mask);
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
}

// With writing off, quads can still shape the stencil without showing. The setting lasts until the
// next call or beginPass.
void GLRenderBackend::setColorWrite(bool enabled) {
    const GLboolean flag = enabled ? GL_TRUE : GL_FALSE;
    glColorMask(flag, flag, flag, flag);
}

// No rectangle means no clipping, whereas one of zero size clips everything. GL counts the pixels
// from the bottom left of the target.
void GLRenderBackend::setScissor(const std::optional<PixelRect>& scissor) {
    if (!scissor) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor->x, scissor->y, scissor->width, scissor->height);
}

// Reads the framebuffer that is bound now, from its bottom left corner, as RGBA bytes.
std::optional<std::vector<std::uint8_t>> GLRenderBackend::readPixels(int width, int height) {
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // GL delivers the bottom row first, so the rows are reversed: with a height of 3, row 0 comes
    // from row 2.
    for (int row = 0; row < height; ++row) {
        std::memcpy(topDown.data() + rowBytes * static_cast<std::size_t>(row),
                    bottomUp.data() + rowBytes * static_cast<std::size_t>(height - 1 - row),
                    rowBytes);
    }
    return topDown;
}

void GLRenderBackend::finish() {
    glFinish();
}

// Counts a render target as one object and leaves out the two buffers made by the constructor, so
// a backend whose resources have all been destroyed reports 0.
std::size_t GLRenderBackend::liveObjectCount() const {
    return textures_.size() + programs_.size() + targets_.size();
}

std::optional<Size> GLRenderBackend::textureSize(TextureId texture) const {
    const auto found = textures_.find(texture);
    if (found == textures_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void GLRenderBackend::useProgram(ProgramId program) {
    if (currentProgram_ != program) {
        glUseProgram(program);
        currentProgram_ = program;
    }
}

void GLRenderBackend::bindTexture(TextureId texture) {
    if (currentTexture_ != texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        currentTexture_ = texture;
    }
}

}  // namespace engine
