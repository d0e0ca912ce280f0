#include "engine/render/Renderer.h"

#include <utility>

#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderVisitor.h"
#include "engine/render/ShaderCache.h"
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
        instance->setBackend(nullptr);
        delete std::exchange(instance, nullptr);
    }
}

Renderer::Renderer() : backend_(std::make_unique<NullRenderBackend>()) {}

Renderer::~Renderer() = default;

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
    recording_ = false;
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
    pass.clearColor = Color4F{0.0f, 0.0f, 0.0f, 1.0f};
    return render(scene, pass);
}

void Renderer::clearRecording() {
    commands_.clear();
    quads_.clear();
    callbacks_.clear();
}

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
    commands_.push_back({CommandKind::Quads, used, first, quads.size()});
}

void Renderer::addCallback(Callback callback) {
    ENGINE_ASSERT(recording_);
    commands_.push_back({CommandKind::Callback, {}, callbacks_.size(), 0});
    callbacks_.push_back(std::move(callback));
}

void Renderer::execute(const PassDescription& pass) {
    stats_ = {};
    stats_.commands = commands_.size();
    stats_.quads = quads_.size();
    stencilDepth_ = 0;
    backend_->beginPass(pass);
    backend_->setQuads(quads_);
    bool batchOpen = false;
    DrawState batchState;
    std::size_t batchFirst = 0;
    std::size_t batchCount = 0;
    for (const Command& command : commands_) {
        if (command.kind == CommandKind::Quads) {
            if (batchOpen && command.state == batchState &&
                command.first == batchFirst + batchCount) {
                batchCount += command.count;
                continue;
            }
            if (batchOpen) {
                drawBatch(batchState, batchFirst, batchCount);
            }
            batchOpen = true;
            batchState = command.state;
            batchFirst = command.first;
            batchCount = command.count;
            continue;
        }
        if (batchOpen) {
            drawBatch(batchState, batchFirst, batchCount);
            batchOpen = false;
        }
        callbacks_[command.first](*this);
    }
    if (batchOpen) {
        drawBatch(batchState, batchFirst, batchCount);
    }
    ENGINE_ASSERT(stencilDepth_ == 0);
    lastStats_ = stats_;
}

void Renderer::drawBatch(const DrawState& state, std::size_t first, std::size_t count) {
    ++stats_.batches;
    for (std::size_t offset = 0; offset < count; offset += RenderBackend::kMaxQuadsPerDraw) {
        const std::size_t part = std::min(RenderBackend::kMaxQuadsPerDraw, count - offset);
        backend_->drawQuads(state, first + offset, part);
        ++stats_.drawCalls;
    }
}

void Renderer::beginStencilWrite(bool inverted) {
    ENGINE_ASSERT(stencilDepth_ < kMaxStencilDepth);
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
    if (stencilDepth_ == 0) {
        backend_->setStencil({});
    } else {
        applyStencilTest();
    }
}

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
