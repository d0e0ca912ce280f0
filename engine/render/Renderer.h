#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Node;

// Turns a node tree into draw calls. During `render` every visible node emits its commands in
// draw order (quads with their draw state, or callbacks that change the pipeline state, such as
// the clipping nodes' stencil steps); then consecutive quad commands that share texture,
// program and blend are merged into one batch and drawn with one call per
// `RenderBackend::kMaxQuadsPerDraw` quads, from one vertex buffer filled once per pass.
class Renderer {
public:
    using Callback = std::function<void(Renderer&)>;

    // The process's renderer; it starts on the null backend.
    static Renderer* getInstance();
    static void destroyInstance();

    RenderBackend& getBackend() { return *backend_; }
    // Replaces the backend (with the new API's context current). The texture, sprite-frame and
    // shader caches are emptied first; no other texture, program or render target may live on.
    void setBackend(std::unique_ptr<RenderBackend> backend);

    // Draws `root` and its visible descendants into the pass's target.
    FrameStats render(Node& root, const PassDescription& pass);
    // Draws a scene into the window: the Director's frame size in pixels, its win size in points,
    // cleared to black.
    FrameStats renderScene(Node& scene);
    const FrameStats& getLastFrameStats() const { return lastStats_; }
    bool isRecording() const { return recording_; }

    // Recording, from the nodes' `draw`: quads in the node's space, mapped by `transform`.
    void addQuads(const DrawState& state, std::span<const Quad> quads,
                  const AffineTransform& transform);
    // A step run between the batches, in draw order.
    void addCallback(Callback callback);
    // While set (non-zero), recorded quads use this program instead of their own: a clipping
    // node draws its stencil with its alpha-test program.
    void setProgramOverride(ProgramId program) { programOverride_ = program; }
    ProgramId getProgramOverride() const { return programOverride_; }

    // Stencil clipping, called from callbacks while a pass runs. Each nesting level owns one bit
    // of the 8-bit stencil buffer: its stencil sets the bit (clears it when inverted), and its
    // content is drawn where the bits of every open level are set.
    void beginStencilWrite(bool inverted);
    void beginStencilTest();
    void endStencil();
    static constexpr int kMaxStencilDepth = 8;

private:
    enum class CommandKind : std::uint8_t { Quads, Callback };
    struct Command {
        CommandKind kind;
        DrawState state;
        std::size_t first;  // first quad, or callback index
        std::size_t count;
    };

    Renderer();
    ~Renderer();

    void execute(const PassDescription& pass);
    void drawBatch(const DrawState& state, std::size_t first, std::size_t count);
    void applyStencilTest();
    void clearRecording();

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Command> commands_;
    std::vector<Quad> quads_;
    std::vector<Callback> callbacks_;
    ProgramId programOverride_ = 0;
    bool recording_ = false;
    int stencilDepth_ = 0;
    FrameStats stats_;
    FrameStats lastStats_;
};

}  // namespace engine
