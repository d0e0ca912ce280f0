// One frame of a scene of effects: 20 particle emitters of 200 live particles each and 10
// scene-file trees whose looping timelines animate five sprites each, on the null backend:
// scheduler, actions and timelines, particle updates, then the render commands and batching.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/timeline/Timeline.h"

namespace {

// buildScene divides by 5 to place emitters, so 20 of them fill four rows of five. At 200
// particles each they hold up to 4,000 particles, and the timelines add 10 * 5 = 50 sprites.
constexpr int kEmitters = 20;
constexpr int kParticlesPerEmitter = 200;
constexpr int kTimelines = 10;
constexpr int kSpritesPerTimeline = 5;

engine::Texture2D* whiteTexture(int side) {
    // Every byte is 255, so each pixel is opaque white; a side of 16 takes 16 * 16 * 4 = 1,024
    // bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side * side) * 4, 255);
    return engine::Texture2D::create(
        engine::Image::fromStraightAlpha(side, side, std::move(pixels)));
}

// A root with five sprites, each moving, scaling, fading and turning over a 60-frame loop.
std::string animatedSceneText() {
    // One loop fills both lists, so each track's target is exactly the name given to its sprite. A
    // comma goes before every entry except the first, which keeps the joined JSON valid.
    std::string children;
    std::string tracks;
    for (int index = 0; index < kSpritesPerTimeline; ++index) {
        const std::string name = "Sprite_" + std::to_string(index);
        // The x values 0, 30, 60, 90 and 120 are repeated in all three position keys, so a sprite
        // moves only in y, from 0 to 40 and back.
        const std::string x = std::to_string(index * 30);
        children += std::string(index ? "," : "") + R"({"type": "Sprite", "name": ")" + name +
                    R"(", "picture": "spark.png", "position": [)" + x + ", 0]}";
        // Position ends the loop where it began and 360 degrees looks like 0, but scale and
        // opacity do not return: they jump from 1.5 to 1 and from 60 to 255 when the loop
        // restarts.
        tracks += std::string(index ? "," : "") + R"(
          {"target": ")" +
                  name + R"(", "property": "position", "keys": [
            {"frame": 0, "value": [)" +
                  x + R"(, 0], "ease": "sineInOut"},
            {"frame": 30, "value": [)" +
                  x + R"(, 40], "ease": "sineInOut"},
            {"frame": 60, "value": [)" +
                  x + R"(, 0]}]},
          {"target": ")" +
                  name + R"(", "property": "scale", "keys": [
            {"frame": 0, "value": 1, "ease": "backOut"}, {"frame": 60, "value": 1.5}]},
          {"target": ")" +
                  name + R"(", "property": "opacity", "keys": [
            {"frame": 0, "value": 255}, {"frame": 60, "value": 60}]},
          {"target": ")" +
                  name + R"(", "property": "rotation", "keys": [
            {"frame": 0, "value": 0}, {"frame": 60, "value": 360}]})";
    }
    return R"({"format": "slots-scene", "version": 1,
      "root": {"type": "Node", "children": [)" +
           children + R"(]},
      "timeline": {"duration": 60, "tracks": [)" +
           tracks + "]}}";
}

engine::ParticleConfig emitterConfig() {
    engine::ParticleConfig config;
    config.maxParticles = kParticlesPerEmitter;
    // With a life of exactly 1 s, 400 births a second would allow 400 live particles, twice the
    // cap of 200. Lowering the rate or the life until their product falls below 200 would shrink
    // the measured load.
    config.life = 1.0f;
    config.lifeVariance = 0.0f;
    config.emissionRate = 400.0f;  // keeps the pool full
    config.angleVariance = 180.0f;
    config.speed = 80.0f;
    config.speedVariance = 30.0f;
    config.gravity = {0.0f, -60.0f};
    config.startSize = 12.0f;
    config.endSize = 2.0f;
    config.startSpinVariance = 90.0f;
    // The animated sprites use this same frame name; effectsFrame must register it before
    // buildScene runs.
    config.textureFrame = "spark.png";
    return config;
}

// Needs "spark.png" in the frame cache and sceneFile reachable through the search paths, both of
// which effectsFrame arranges first.
void buildScene(engine::Scene& scene, const std::string& sceneFile) {
    const engine::ParticleConfig config = emitterConfig();
    for (int index = 0; index < kEmitters; ++index) {
        engine::ParticleSystem* emitter = engine::ParticleSystem::createWithConfig(config);
        // Seeds 1 to 20 give each emitter its own sequence, and the same one in every run, so
        // results stay comparable.
        emitter->setRandomSeed(static_cast<std::uint32_t>(index + 1));
        // The remainder picks the column and the integer division the row: emitter 7 is in column
        // 2, row 1, at (620, 280).
        emitter->setPosition(static_cast<float>(index % 5) * 260.0f + 100.0f,
                             static_cast<float>(index / 5) * 180.0f + 100.0f);
        scene.addChild(emitter);
    }
    engine::SceneFileLoader& loader = *engine::SceneFileLoader::getInstance();
    for (int index = 0; index < kTimelines; ++index) {
        // Each pass makes its own tree and its own timeline from the one file, so the ten
        // animations run independently.
        engine::Node* root = loader.createNode(sceneFile);
        engine::Timeline* timeline = loader.createTimeline(sceneFile);
        root->setPosition(static_cast<float>(index) * 130.0f, 600.0f);
        scene.addChild(root);
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
}

// Google Benchmark may call this several times with growing iteration counts, so each call builds
// its own content and afterwards resets the shared singletons it filled.
void effectsFrame(benchmark::State& state) {
    // The process id keeps two benchmark processes running at once from writing to, or deleting,
    // each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench-effects-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens it.
    std::ofstream(folder / "effect.csb") << animatedSceneText();
    engine::FileUtils::getInstance()->addSearchPath(folder.string(), true);
    {
        // The inner scope destroys the harness, and with it the running scene, before the renderer
        // is destroyed below.
        engine::testing::Harness harness;
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(whiteTexture(16)), "spark.png");
        engine::Scene* scene = harness.runScene(engine::Scene::create());
        buildScene(*scene, "effect.csb");
        engine::FrameStats stats;
        // Each rendered frame overwrites stats, so the counters after the loop describe the last
        // frame and are not sums or averages.
        harness.director().setRenderHook([&stats](engine::Scene& running) {
            stats = engine::Renderer::getInstance()->renderScene(running);
        });
        // These steps stay outside the timed loop, so the lighter frames of the first 0.5 s, the
        // least time 200 particles need at 400 a second, do not lower the result.
        harness.stepFrames(90);  // the emitters fill their pools
        for (auto _ : state) {
            harness.stepFrame(engine::testing::Harness::kFrameSeconds);
        }
        state.counters["quads"] = static_cast<double>(stats.quads);
        state.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
        engine::SceneFileLoader::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    engine::Renderer::destroyInstance();
    // The search path goes before its folder does, so a later benchmark in this process does not
    // look in a deleted directory.
    engine::FileUtils::getInstance()->setSearchPaths({});
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(effectsFrame)->Unit(benchmark::kMicrosecond);
