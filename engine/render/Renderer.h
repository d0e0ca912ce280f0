#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"
#include "engine/render/BatchPlanner.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Node;

// Turns a node tree into draw calls. During `render` every visible node emits its commands in
// draw order (quads with their draw state, or callbacks that change the pipeline state, such as
// the clipping nodes' stencil steps); then `BatchPlanner` merges quad commands that share
// texture, program and blend into batches (also across commands they do not overlap), each
// drawn with one call per `RenderBackend::kMaxQuadsPerDraw` quads, from one vertex buffer
// filled once per pass.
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
    // The global z-order of the commands recorded next (the visitor sets each node's). Within a
    // group the commands are drawn by ascending global z-order, equal ones in recording order.
    void setGlobalZOrder(float globalZOrder) { globalZOrder_ = globalZOrder; }
    // Commands recorded until `popGroup` stay together, placed in the enclosing group by the
    // global z-order current at `pushGroup`; an unsorted group keeps its recording order (the
    // steps of a clipping node).
    void pushGroup(bool sortedByGlobalZOrder);
    void popGroup();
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
    // Rectangle clipping, from callbacks while a pass runs: drawing is limited to the
    // rectangle (points of the pass), intersected with the enclosing ones.
    void pushScissor(const Rect& rect);
    void popScissor();

private:
    enum class CommandKind : std::uint8_t { Quads, Callback, Group };
    struct Command {
        CommandKind kind = CommandKind::Quads;
        DrawState state;
        std::size_t first = 0;  // first quad, callback index or group index
        std::size_t count = 0;
        float globalZOrder = 0.0f;
    };
    struct Group {
        std::vector<Command> commands;
        bool sorted = true;
    };

    Renderer();
    ~Renderer();

    void execute(const PassDescription& pass);
    // The commands of a group and its inner groups in draw order.
    void flatten(std::size_t group, std::vector<Command>& out) const;
    // Over an opaque target, additive quads (One, One) of the texture-colour program are drawn
    // as premultiplied quads with zero alpha, which adds the same colour, so they batch with
    // the normal ones; the target's alpha is 1 under both.
    static bool foldsAdditiveBlend(const PassDescription& pass);
    DrawState foldedState(const Command& command, ProgramId textureColorProgram);
    static ProgramId textureColorProgramId();
    void drawBatch(const DrawState& state, std::size_t first, std::size_t count);
    void applyStencilTest();
    void clearRecording();

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Group> groups_;  // the first one is the root
    std::vector<std::size_t> openGroups_;
    std::vector<Command> drawOrder_;
    std::vector<Quad> quads_;
    std::vector<Callback> callbacks_;
    BatchPlanner planner_;
    ProgramId programOverride_ = 0;
    float globalZOrder_ = 0.0f;
    bool recording_ = false;
    int stencilDepth_ = 0;
    PassDescription pass_;
    std::vector<PixelRect> scissors_;
    FrameStats stats_;
    FrameStats lastStats_;
};

}  // namespace engine
