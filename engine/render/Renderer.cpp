/*
 * Draws a node tree in two phases. Recording visits the tree and stores quads, callbacks and
 * nested groups as commands; execution flattens the groups into one draw order, lets the planner
 * form batches, and replays the steps on the backend. Commands refer to quads, callbacks and
 * groups by index, so the vectors behind them may grow while recording. Stencil and scissor calls
 * act on the backend at once, so during a frame they belong in callbacks, which run between the
 * batches in draw order.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderVisitor.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

Renderer* instance = nullptr;

}  // namespace

Renderer* Renderer::getInstance() {
    if (!instance) {
        instance = new Renderer();
    }
    return instance;
}

void Renderer::destroyInstance() {
    if (instance) {
        // Empties the caches and swaps the backend while `instance` is still set, so that code
        // reached from there does not create a second renderer.
        instance->setBackend(nullptr);
        delete std::exchange(instance, nullptr);
    }
}

Renderer::Renderer() : backend_(std::make_unique<NullRenderBackend>()) {}

Renderer::~Renderer() = default;

// A null backend selects the one without a GPU. Textures and programs belong to the backend that
// made them, so the caches are destroyed while the old one still exists; the assertion catches
// objects held elsewhere.
void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    ENGINE_ASSERT(!recording_);
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    ShaderCache::destroyInstance();
    ENGINE_ASSERT(backend_->liveObjectCount() == 0);
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

FrameStats Renderer::render(Node& root, const PassDescription& pass) {
    ENGINE_ASSERT(!recording_);
    clearRecording();
    recording_ = true;
    RenderVisitor visitor(*this);
    root.visit(visitor);
    // Only the root group may be open: each `pushGroup` needs its `popGroup` before the visit
    // ends.
    ENGINE_ASSERT(openGroups_.size() == 1);
    // Recording ends before execution, so a callback that tries to add commands fails the
    // assertion there.
    recording_ = false;
    // A program override lasts for one recording at most.
    programOverride_ = 0;
    execute(pass);
    clearRecording();
    return lastStats_;
}

FrameStats Renderer::renderScene(Node& scene) {
    Director* director = Director::getInstance();
    const Size frame = director->getFrameSize();
    PassDescription pass;
    pass.pixelWidth = static_cast<int>(frame.width);
    pass.pixelHeight = static_cast<int>(frame.height);
    pass.pointSize = director->getWinSize();
    // The opaque clear also allows additive quads to be folded, see `foldsAdditiveBlend`.
    pass.clearColor = Color4F{0.0f, 0.0f, 0.0f, 1.0f};
    return render(scene, pass);
}

void Renderer::clearRecording() {
    // Keeps the root group, index 0, and drops the others; the root is then the only open group.
    groups_.resize(1);
    groups_[0].commands.clear();
    openGroups_.assign(1, 0);
    quads_.clear();
    callbacks_.clear();
    globalZOrder_ = 0.0f;
}

// Copies the quads and moves their corners into the pass's points here, so that no per-node
// transform is left for the backend. The command keeps the index of the first copied quad and the
// count.
void Renderer::addQuads(const DrawState& state, std::span<const Quad> quads,
                        const AffineTransform& transform) {
    ENGINE_ASSERT(recording_);
    if (quads.empty()) {
        return;
    }
    DrawState used = state;
    if (programOverride_ != 0) {
        used.program = programOverride_;
    }
    const std::size_t first = quads_.size();
    quads_.insert(quads_.end(), quads.begin(), quads.end());
    for (std::size_t index = first; index < quads_.size(); ++index) {
        Quad& quad = quads_[index];
        for (QuadVertex* vertex :
             {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
            vertex->position = transform.apply(vertex->position);
        }
    }
    groups_[openGroups_.back()].commands.push_back(
        {CommandKind::Quads, used, first, quads.size(), globalZOrder_});
}

void Renderer::addCallback(Callback callback) {
    ENGINE_ASSERT(recording_);
    // For a callback, `first` is its index in `callbacks_`, so the command is built before the
    // callback is appended.
    groups_[openGroups_.back()].commands.push_back(
        {CommandKind::Callback, {}, callbacks_.size(), 0, globalZOrder_});
    callbacks_.push_back(std::move(callback));
}

// Leaves a marker in the enclosing group and makes the new group the one that receives commands.
// The marker carries the current z-order, so the whole group is sorted as one item of its parent.
void Renderer::pushGroup(bool sortedByGlobalZOrder) {
    ENGINE_ASSERT(recording_);
    const std::size_t group = groups_.size();
    groups_[openGroups_.back()].commands.push_back(
        {CommandKind::Group, {}, group, 0, globalZOrder_});
    groups_.push_back(Group{{}, sortedByGlobalZOrder});
    openGroups_.push_back(group);
}

void Renderer::popGroup() {
    ENGINE_ASSERT(openGroups_.size() > 1);
    openGroups_.pop_back();
}

// Appends a group's commands to `out` in draw order, replacing each group marker by that group's
// contents. Nested commands therefore stay together and their z-orders are compared only within
// their own group.
void Renderer::flatten(std::size_t group, std::vector<Command>& out) const {
    const Group& recorded = groups_[group];
    std::vector<const Command*> order;
    order.reserve(recorded.commands.size());
    for (const Command& command : recorded.commands) {
        order.push_back(&command);
    }
    // When every z-order is 0, sorting would change nothing and is skipped.
    const bool layered = std::any_of(order.begin(), order.end(), [](const Command* command) {
        return command->globalZOrder != 0.0f;
    });
    if (recorded.sorted && layered) {
        // Stable, so equal z-orders keep their recording order: -1 goes before the zeros and 1
        // after them. Group markers take part with their own value.
        std::stable_sort(order.begin(), order.end(), [](const Command* a, const Command* b) {
            return a->globalZOrder < b->globalZOrder;
        });
    }
    for (const Command* command : order) {
        if (command->kind == CommandKind::Group) {
            flatten(command->first, out);
        } else {
            out.push_back(*command);
        }
    }
}

// Folding leaves the target's alpha as it is, while additive blending raises it. The two agree
// only where alpha is already 1 and the sum is clamped to 1, hence the demand for an opaque clear.
bool Renderer::foldsAdditiveBlend(const PassDescription& pass) {
    return pass.clearColor && pass.clearColor->a >= 1.0f;
}

// Rewrites additive quads so that they can share a state with ordinary premultiplied ones.
// Premultiplied blending gives source + target x (1 - source alpha); with alpha 0 that is source +
// target, the additive result. It changes the recorded quads in place and is limited to one
// program, as another shader may use the vertex alpha differently.
DrawState Renderer::foldedState(const Command& command, ProgramId textureColorProgram) {
    constexpr BlendFunc kAdditive{BlendFunc::Factor::One, BlendFunc::Factor::One};
    if (command.state.blend != kAdditive || command.state.program != textureColorProgram) {
        return command.state;
    }
    for (Quad& quad : std::span(quads_).subspan(command.first, command.count)) {
        for (QuadVertex* vertex :
             {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
            vertex->color.a = 0;
        }
    }
    DrawState folded = command.state;
    folded.blend = BlendFunc::alphaPremultiplied();
    return folded;
}

void Renderer::execute(const PassDescription& pass) {
    drawOrder_.clear();
    flatten(0, drawOrder_);
    stats_ = {};
    stats_.commands = drawOrder_.size();
    stats_.quads = quads_.size();
    // 0 switches folding off, since no valid program has that id.
    const ProgramId textureColorProgram = foldsAdditiveBlend(pass) ? textureColorProgramId() : 0;
    planner_.begin(quads_);
    for (const Command& command : drawOrder_) {
        if (command.kind == CommandKind::Quads) {
            planner_.addQuads(foldedState(command, textureColorProgram), command.first,
                              command.count);
        } else {
            // Callbacks go through the planner too, so that they keep their place among the
            // batches.
            planner_.addCallback(command.first);
        }
    }
    planner_.finish();
    stats_.breaks = planner_.breaks();
    stencilDepth_ = 0;
    scissors_.clear();
    // Set before the callbacks run, because `pushScissor` converts points to pixels with it.
    pass_ = pass;
    backend_->beginPass(pass);
    // Uploads the planner's quads rather than the recorded ones, as the batch ranges refer to the
    // planner's order.
    backend_->setQuads(planner_.quads());
    for (const BatchPlanner::Step& step : planner_.steps()) {
        if (step.isCallback) {
            callbacks_[step.callback](*this);
        } else {
            drawBatch(step.batch.state, step.batch.first, step.batch.count);
        }
    }
    // Callbacks must close each stencil level and scissor they open within the same pass.
    ENGINE_ASSERT(stencilDepth_ == 0 && scissors_.empty());
    lastStats_ = stats_;
}

ProgramId Renderer::textureColorProgramId() {
    const ShaderProgram* program =
        ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    return program ? program->getId() : 0;
}

void Renderer::drawBatch(const DrawState& state, std::size_t first, std::size_t count) {
    ++stats_.batches;
    // Splits a batch at the backend's limit: 40,000 quads become draws of 16,384, 16,384 and
    // 7,232, counted as one batch and three draw calls.
    for (std::size_t offset = 0; offset < count; offset += RenderBackend::kMaxQuadsPerDraw) {
        const std::size_t part = std::min(RenderBackend::kMaxQuadsPerDraw, count - offset);
        backend_->drawQuads(state, first + offset, part);
        ++stats_.drawCalls;
    }
}

// Opens a stencil level and draws its shape into that level's own bit, without colour. Normally
// the bit is cleared and the shape sets it; inverted, the bit is set everywhere and the shape
// clears it, so that the area outside passes. The call order is `beginStencilWrite`, the shape,
// `beginStencilTest`, the content, `endStencil`.
void Renderer::beginStencilWrite(bool inverted) {
    ENGINE_ASSERT(stencilDepth_ < kMaxStencilDepth);
    // Level 0 uses bit 1, level 1 bit 2, level 2 bit 4, so a nested shape does not disturb the
    // outer ones.
    const auto bit = static_cast<std::uint8_t>(1u << stencilDepth_);
    backend_->clearStencil(bit, inverted ? bit : 0);
    backend_->setColorWrite(false);
    StencilState write;
    write.enabled = true;
    write.reference = inverted ? 0 : bit;
    write.writeMask = bit;
    write.replaceOnPass = true;
    backend_->setStencil(write);
    ++stencilDepth_;
}

void Renderer::beginStencilTest() {
    ENGINE_ASSERT(stencilDepth_ > 0);
    backend_->setColorWrite(true);
    applyStencilTest();
}

void Renderer::endStencil() {
    ENGINE_ASSERT(stencilDepth_ > 0);
    --stencilDepth_;
    backend_->setColorWrite(true);
    // Back at the outermost level the test is switched off; otherwise the enclosing level's test
    // is restored.
    if (stencilDepth_ == 0) {
        backend_->setStencil({});
    } else {
        applyStencilTest();
    }
}

// Converts a rectangle in points to target pixels and narrows it to the enclosing scissor. With
// 960 pixels for 480 points the scale is 2, so x from 10 to 60 becomes 20 to 120. Edges are
// rounded rather than the width, so neighbouring rectangles share an edge without a gap.
void Renderer::pushScissor(const Rect& rect) {
    const float scaleX = static_cast<float>(pass_.pixelWidth) / pass_.pointSize.width;
    const float scaleY = static_cast<float>(pass_.pixelHeight) / pass_.pointSize.height;
    const auto pixel = [](float value, int limit) {
        return std::clamp(static_cast<int>(std::lround(value)), 0, limit);
    };
    int left = pixel(rect.getMinX() * scaleX, pass_.pixelWidth);
    int right = pixel(rect.getMaxX() * scaleX, pass_.pixelWidth);
    int bottom = pixel(rect.getMinY() * scaleY, pass_.pixelHeight);
    int top = pixel(rect.getMaxY() * scaleY, pass_.pixelHeight);
    if (!scissors_.empty()) {
        const PixelRect& outer = scissors_.back();
        left = std::max(left, outer.x);
        right = std::min(right, outer.x + outer.width);
        bottom = std::max(bottom, outer.y);
        top = std::min(top, outer.y + outer.height);
    }
    // Rectangles that do not overlap would give a negative size; 0 is kept instead, so nothing is
    // drawn.
    scissors_.push_back({left, bottom, std::max(0, right - left), std::max(0, top - bottom)});
    backend_->setScissor(scissors_.back());
}

void Renderer::popScissor() {
    ENGINE_ASSERT(!scissors_.empty());
    scissors_.pop_back();
    backend_->setScissor(scissors_.empty() ? std::nullopt
                                           : std::optional<PixelRect>(scissors_.back()));
}

// Requires the bits of all open levels at once, which limits drawing to the intersection of their
// shapes: at depth 2 the mask is (1 << 2) - 1 = 3, so bits 1 and 2 must both be set. The write
// mask stays 0, so content leaves the stencil unchanged.
void Renderer::applyStencilTest() {
    const auto mask = static_cast<std::uint8_t>((1u << stencilDepth_) - 1u);
    StencilState test;
    test.enabled = true;
    test.testEqual = true;
    test.reference = mask;
    test.readMask = mask;
    backend_->setStencil(test);
}

}  // namespace engine
