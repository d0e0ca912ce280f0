/*
 * Checks how particle systems emit, move, finish, seed, batch and load from plist files. The base
 * fixture runs a scene in the harness and adds systems with a fixed seed; the tests then advance
 * time by seconds or frames and read counts, offsets or parents back. A derived fixture makes a
 * temporary folder a search path, so that a plist written by a test loads by its bare name. File
 * lookups and loaded configurations outlive a single load, so the fixture and the tests purge
 * them.
 */
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

// Particles that live exactly `life` seconds, without any spread, emitted `rate` a second.
ParticleConfig steadyConfig(float life, float rate, int maxParticles = 500) {
    // At a rate of 60 and 60 frames a second one particle is born per frame, so the tests can read
    // a frame count as a particle count: 10 frames give 10 particles.
    ParticleConfig config;
    config.maxParticles = maxParticles;
    config.life = life;
    config.emissionRate = rate;
    return config;
}

class ParticleSystemTest : public RenderFixture {
protected:
    // The scene must be the running one, since the harness's frames are what update the systems
    // added to it.
    ParticleSystemTest() { scene_ = harness().runScene(Scene::create()); }

    // The seed is set before the system joins the scene, so that no particle is made from another
    // seed. The pointer returned owns nothing; a test whose system leaves the scene by itself has
    // to hold its own reference.
    ParticleSystem* addSystem(const ParticleConfig& config) {
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        system->setRandomSeed(7);
        scene_->addChild(system);
        return system;
    }

    Scene* scene_ = nullptr;
};

TEST_F(ParticleSystemTest, FinishedEmitterRemovesItselfOnceItsLastParticleDied) {
    ParticleConfig config = steadyConfig(0.5f, 60.0f);
    config.duration = 1.0f;
    // The RefPtr keeps the system alive after it has removed itself from the scene, as the last
    // two checks still read it.
    RefPtr<ParticleSystem> system = addSystem(config);
    system->setAutoRemoveOnFinish(true);
    harness().advance(1.0);
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene_);
    // This reaches 1.45 s. Particles born just before emission ended at 1.0 s live until about 1.5
    // s, so the system must still be in the scene; the next step, to 1.55 s, passes that point.
    harness().advance(0.45);
    EXPECT_EQ(system->getParent(), scene_);
    harness().advance(0.1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, ResetRestartsEmissionAndStopLetsParticlesFinish) {
    ParticleConfig config = steadyConfig(0.5f, 60.0f);
    config.duration = 0.25f;
    ParticleSystem* system = addSystem(config);
    // Emission ends at 0.25 s and the last particle dies at about 0.75 s, so after 1.0 s the
    // system has finished on both counts.
    harness().advance(1.0);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), scene_);  // auto-removal is off by default

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    // Ten frames are about 0.17 s, shorter than both the 0.25 s of emission and the 0.5 s of life,
    // so ten births and no deaths are counted.
    harness().stepFrames(10);
    EXPECT_EQ(system->getParticleCount(), 10u);

    system->stopSystem();
    // Without the stop this frame would bring the count to 11, because the 0.25 s duration has not
    // run out yet.
    harness().stepFrames(1);
    EXPECT_EQ(system->getParticleCount(), 10u);
    harness().advance(0.5);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, EmissionFollowsTheRateUpToTheMaximum) {
    // The 10 s life outlasts the one second tested, so no death lowers the count: 60 frames would
    // give 60 particles, and only the maximum holds it at 45.
    ParticleSystem* system = addSystem(steadyConfig(10.0f, 60.0f, 45));
    harness().stepFrames(30);
    EXPECT_EQ(system->getParticleCount(), 30u);
    harness().stepFrames(30);
    EXPECT_EQ(system->getParticleCount(), 45u);
}

TEST_F(ParticleSystemTest, GravityAndRadiusModesMoveParticles) {
    // A rate of 1000 fills the maximum of one particle in the first frame, and the 5 s life
    // outlasts the test, so front() is the same particle throughout.
    ParticleConfig falling = steadyConfig(5.0f, 1000.0f, 1);
    falling.angle = 0.0f;
    falling.speed = 100.0f;
    falling.gravity = {0.0f, -100.0f};
    ParticleSystem* fallingSystem = addSystem(falling);

    ParticleConfig circling = steadyConfig(5.0f, 1000.0f, 1);
    circling.mode = ParticleConfig::Mode::Radius;
    circling.angle = 0.0f;
    circling.startRadius = 50.0f;
    // After one second the particle has turned by 90 degrees on a radius of 50, which puts it at
    // (50 cos 90, 50 sin 90) = (0, 50).
    circling.rotatePerSecond = 90.0f;
    ParticleSystem* circlingSystem = addSystem(circling);

    // The one particle is emitted and moved in the first frame: 60 frames are 1 s of flight.
    harness().stepFrames(60);
    const Vec2 fell = fallingSystem->getParticles().front().offset;
    EXPECT_NEAR(fell.x, 100.0f, 0.01f);
    // Half of -100 times 1 s squared is -50. Adding up the fall in 60 steps can miss that by about
    // 0.8, hence the wider tolerance than for x, which has constant speed.
    EXPECT_NEAR(fell.y, -50.0f, 1.0f);
    const Vec2 circled = circlingSystem->getParticles().front().offset;
    EXPECT_NEAR(circled.x, 0.0f, 0.01f);
    EXPECT_NEAR(circled.y, 50.0f, 0.01f);
}

TEST_F(ParticleSystemTest, PositionTypeChoosesWhereParticlesLive) {
    Node* holder = Node::create();
    holder->setPosition(100.0f, 200.0f);
    scene_->addChild(holder);
    struct Case {
        ParticleConfig::PositionType type;
        Vec2 origin;
    };
    // With the holder at (100, 200) and the system at (30, 40) inside it, Free records the scene
    // position (130, 240), Relative the position in the holder (30, 40), and Grouped the system's
    // own origin (0, 0).
    for (const Case& expected : {Case{ParticleConfig::PositionType::Free, {130, 240}},
                                 Case{ParticleConfig::PositionType::Relative, {30, 40}},
                                 Case{ParticleConfig::PositionType::Grouped, {0, 0}}}) {
        ParticleConfig config = steadyConfig(1.0f, 60.0f);
        config.positionType = expected.type;
        config.speed = 0.0f;
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        system->setPosition(30.0f, 40.0f);
        holder->addChild(system);
        harness().stepFrames(1);
        ASSERT_EQ(system->getParticleCount(), 1u);
        EXPECT_EQ(system->getParticles().front().origin, expected.origin);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    ParticleConfig config = steadyConfig(1.0f, 60.0f);
    // The variances are what make the seed matter: without any spread the particles would match
    // whatever the seed was.
    config.angleVariance = 180.0f;
    config.speedVariance = 50.0f;
    config.startColorVariance = {0.5f, 0.5f, 0.5f, 0.0f};
    ParticleSystem* first = addSystem(config);
    ParticleSystem* second = addSystem(config);
    harness().stepFrames(20);
    // The loop indexes both systems by the first one's count, so a mismatch has to end the test
    // here.
    ASSERT_EQ(first->getParticleCount(), second->getParticleCount());
    for (std::size_t index = 0; index < first->getParticleCount(); ++index) {
        EXPECT_EQ(first->getParticles()[index].offset, second->getParticles()[index].offset);
        EXPECT_EQ(first->getParticles()[index].color, second->getParticles()[index].color);
    }
}

TEST_F(ParticleSystemTest, SystemsOfOnePictureDrawInOneBatch) {
    // The frame is registered before the systems are created, because the configuration refers to
    // it by name only.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(solidTexture(4, 4)),
                                                    "spark.png");
    ParticleConfig config = steadyConfig(10.0f, 60.0f);
    config.textureFrame = "spark.png";
    addSystem(config);
    addSystem(config);
    harness().stepFrames(10);
    const FrameStats stats = Renderer::getInstance()->renderScene(*scene_);
    // Two systems with one particle per frame make 20 quads in 10 frames; the shared picture lets
    // them go out as one batch.
    EXPECT_EQ(stats.quads, 20u);
    EXPECT_EQ(stats.batches, 1u);
    // The cache is a shared instance, so the frame is taken out again to keep it from later tests.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}

class ParticleFileTest : public ParticleSystemTest {
protected:
    ParticleFileTest() { FileUtils::getInstance()->addSearchPath(folder_.path().string(), true); }
    // The search path and the loaded configurations sit in shared state that would outlast the
    // folder. This body runs before folder_ is destroyed, so nothing points at a deleted directory
    // afterwards.
    ~ParticleFileTest() override {
        FileUtils::getInstance()->setSearchPaths({});
        ParticleConfig::purgeLoaded();
    }

    // Wraps the entries in a minimal plist, replacing any file of that name. The stream is a
    // temporary that closes at the end of its statement, so the content is on disk before the
    // cached lookups are purged.
    void write(const std::string& name, const std::string& entries) const {
        std::ofstream(folder_ / name)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" << entries
            << "</dict></plist>";
        FileUtils::getInstance()->purgeCachedEntries();
    }

    TemporaryDirectory folder_;
};

TEST_F(ParticleFileTest, ReadsTheDocumentedKeys) {
    // The keys leave out the emission rate, which is then derived from the particle count and the
    // life. The gravity array mixes a real and an integer, so both number types have to be
    // accepted.
    write("burst.plist", R"(
        <key>emitterMode</key><string>radius</string>
        <key>maxParticles</key><integer>60</integer>
        <key>duration</key><real>2.5</real>
        <key>life</key><real>0.8</real>
        <key>positionType</key><string>grouped</string>
        <key>startColor</key><array><real>1</real><real>0.5</real><real>0</real><real>1</real></array>
        <key>gravity</key><array><real>0</real><integer>-200</integer></array>
        <key>endSpin</key><real>90</real>
        <key>startRadius</key><real>40</real>
        <key>blend</key><string>normal</string>)");
    ParticleSystem* system = ParticleSystem::create("burst.plist");
    ASSERT_NE(system, nullptr);
    const ParticleConfig& config = system->getConfig();
    EXPECT_EQ(config.mode, ParticleConfig::Mode::Radius);
    EXPECT_EQ(config.maxParticles, 60);
    EXPECT_FLOAT_EQ(config.emissionRate, 75.0f);  // 60 particles over a 0.8 s life
    EXPECT_FLOAT_EQ(config.duration, 2.5f);
    EXPECT_EQ(config.positionType, ParticleConfig::PositionType::Grouped);
    EXPECT_EQ(config.startColor, (Color4F{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(config.gravity, (Vec2{0.0f, -200.0f}));
    EXPECT_EQ(config.endSpin, 90.0f);
    EXPECT_FLOAT_EQ(config.startRadius, 40.0f);
    EXPECT_EQ(config.blend, BlendFunc::alphaPremultiplied());
    // No textureFrame key was given, so the system has no sprite frame.
    EXPECT_EQ(system->getSpriteFrame(), nullptr);
}

TEST_F(ParticleFileTest, InvalidFilesLoadAsNothing) {
    // Apart from the empty entry and the two with a bad maxParticles, each case has a valid count
    // of 10 and one bad value beside it, so a load that succeeds points at the one check that let
    // it through.
    for (const char* entries : {
             "",
             "<key>maxParticles</key><integer>0</integer>",
             "<key>maxParticles</key><real>10</real>",
             "<key>maxParticles</key><integer>10</integer><key>life</key><real>0</real>",
             "<key>maxParticles</key><integer>10</integer><key>duration</key><real>-2</real>",
             "<key>maxParticles</key><integer>10</integer><key>emitterMode</key><string>x</string>",
             "<key>maxParticles</key><integer>10</integer><key>positionType</key><string>world</"
             "string>",
             "<key>maxParticles</key><integer>10</integer><key>blend</key><string>screen</string>",
             "<key>maxParticles</key><integer>10</integer><key>gravity</key><array><real>1</real></"
             "array>",
             "<key>maxParticles</key><integer>10</integer><key>angle</key><string>up</string>",
             "<key>maxParticles</key><integer>10</integer><key>textureFrame</key><string>none.png</"
             "string>",
         }) {
        SCOPED_TRACE(entries);
        write("bad.plist", entries);
        EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr);
        // Each case reuses the same file name, so the loaded configurations are dropped to make
        // the next create read the new content.
        ParticleConfig::purgeLoaded();
    }
    EXPECT_EQ(ParticleSystem::create("missing.plist"), nullptr);
}

}  // namespace
}  // namespace engine
