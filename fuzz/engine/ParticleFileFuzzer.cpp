// Particle files come with content and downloads: reading any bytes must never crash, and an
// emitter made from what reads runs a few seconds without undefined behaviour or more
// particles than it may hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Plist.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

constexpr int kFrames = 120;
constexpr float kFrameSeconds = 1.0f / 30.0f;

// One headless engine for the whole run; each emitter runs in its scene, frame by frame.
class EmitterStage {
public:
    EmitterStage() : scene_(harness_.runScene(engine::Scene::create())) {}

    // No sheet or image is loaded, so an emitter whose picture is not found runs again with
    // plain squares: its motion does not depend on the picture.
    void run(engine::ParticleConfig config) {
        engine::RefPtr<engine::ParticleSystem> system =
            engine::ParticleSystem::createWithConfig(config);
        if (!system) {
            config.textureFrame.clear();
            config.textureImage.clear();
            system = engine::ParticleSystem::createWithConfig(config);
        }
        if (!system) {
            return;
        }
        system->setRandomSeed(1);
        scene_->addChild(system.get());
        for (int frame = 0; frame < kFrames; ++frame) {
            harness_.stepFrame(kFrameSeconds);
            if (system->getParticleCount() > static_cast<std::size_t>(config.maxParticles)) {
                std::abort();
            }
        }
        system->removeFromParent();
    }

private:
    engine::testing::Harness harness_;
    engine::Scene* scene_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static EmitterStage stage;
    static const engine::Log::Sink silent =
        engine::Log::setSink([](engine::LogLevel, std::string_view, std::string_view) {});
    const auto root =
        engine::Plist::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root || root->getType() != engine::Value::Type::Map) {
        return 0;
    }
    const auto config = engine::ParticleConfig::fromValueMap(root->asValueMap());
    if (config) {
        stage.run(*config);
    }
    return 0;
}
