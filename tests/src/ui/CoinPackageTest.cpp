/*
 * Flies coins across a real scene in fixed time steps and checks their path, the burst at the
 * landing point, the sound, the blocking of touches and the moment the done callback runs. The
 * fixture loads the generated content, sets the landing point on the shared CoinPackage and puts a
 * full-screen button underneath that counts the taps getting through. Tests start a flight with
 * put, move time on with runFor, and read the layer, the coins and the recorded end times. The
 * last test leaves the fixture out to cover a put with no running scene.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "device/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/timeline/SceneFileLoader.h"
#include "engine/ui/PushButton.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "ui/CoinPackage.h"

namespace {

const std::string kContent = SLOTS_BINARY_DIR "/content";
// Seconds per simulated frame, and so the finest step at which an arrival can be seen.
constexpr double kFrame = 0.01;
const engine::Vec2 kLanding{100.0f, 100.0f};
// 384 points from the landing point: half a second of flight.
const engine::Vec2 kStart{484.0f, 100.0f};

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

// The generated content at hd resolution, a running scene with a full-screen button under
// where the coins fly, and the landing point set as the top bar would.
class CoinPackageTest : public ::testing::Test {
protected:
    CoinPackageTest() : savedSearchPaths_(files().getSearchPaths()) {
        // Set before the sprite frames below are added, so the key is in place when textures are
        // loaded.
        engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
        useSearchPaths({kContent + "/sound", kContent + "/data", kContent + "/hd"});
        EXPECT_TRUE(
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("texture.plist"));
        scene_ = harness_.runScene(engine::Scene::create());
        button_ = engine::PushButton::create();
        button_->setPreferredSize(engine::Director::getInstance()->getVisibleSize());
        button_->setPosition(button_->getContentSize().width / 2.0f,
                             button_->getContentSize().height / 2.0f);
        // Counts the taps that reach the button. While coins fly the count must stand still, and
        // afterwards it shows that touches pass again.
        button_->addTargetWithActionForControlEvents(
            nullptr, [this](engine::Control*, engine::Control::EventType) { ++buttonTaps_; },
            engine::Control::EventType::TouchUpInside);
        scene_->addChild(button_);
        CoinPackage::getInstance()->x = kLanding.x;
        CoinPackage::getInstance()->y = kLanding.y;
    }
    // These shared instances would outlive the test and carry their state into the next one. The
    // body runs before the members are destroyed, so harness_ still exists while they are torn
    // down.
    ~CoinPackageTest() override {
        CoinPackage::destroyInstance();
        AudioEngine::destroyInstance();
        engine::SceneFileLoader::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        files().setSearchPaths(savedSearchPaths_);
        files().purgeCachedEntries();
    }

    static void useSearchPaths(const std::vector<std::string>& paths) {
        files().setSearchPaths(paths);
        // Without this, a file already looked up could still resolve to its place under the
        // earlier paths.
        files().purgeCachedEntries();
    }
    // Starts a flight whose end records the time and whether the layer had gone by then.
    void put(const engine::Vec2& from) {
        startedAt_ = harness_.elapsedSeconds();
        CoinPackage::getInstance()->put(from, [this] {
            doneAt_.push_back(harness_.elapsedSeconds() - startedAt_);
            layerGoneAtDone_ = layer() == nullptr;
        });
    }
    engine::Node* layer() const { return scene_->getChildByName(CoinPackage::kLayerName); }
    // Null without a layer, with an empty layer, or when the first child is not a particle system.
    // The last case is how the tests see that the burst has replaced the coins.
    engine::ParticleSystem* coins() const {
        engine::Node* shown = layer();
        return shown != nullptr && !shown->getChildren().empty()
                   ? dynamic_cast<engine::ParticleSystem*>(shown->getChildren().at(0).get())
                   : nullptr;
    }
    void runFor(double seconds) {
        // The small margin absorbs the rounding in the repeated sum of 0.01, which could otherwise
        // add a frame. For 0.25 seconds it steps 25 frames.
        for (double ran = 0.0; ran + 1e-9 < seconds; ran += kFrame) {
            harness_.stepFrame(kFrame);
        }
    }

    // As the first member it is filled before harness_ is built, so it holds the search paths from
    // before the fixture changed anything.
    std::vector<std::string> savedSearchPaths_;
    engine::testing::Harness harness_;
    TemporaryPlayerStore store_;
    engine::Scene* scene_ = nullptr;
    engine::PushButton* button_ = nullptr;
    int buttonTaps_ = 0;
    double startedAt_ = 0.0;
    std::vector<double> doneAt_;
    bool layerGoneAtDone_ = false;
};

TEST_F(CoinPackageTest, CoinsFlyFreeAt768PointsASecondBurstAtTheLandingPointThenFinish) {
    put(kStart);
    // The layer must be there as soon as put returns, before a frame has been stepped.
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->getLocalZOrder(), CoinPackage::kLayerZOrder);
    EXPECT_EQ(harness_.audio().playedEffects(), (std::vector<std::string>{"coinpackage.mp3"}));
    ASSERT_NE(coins(), nullptr);
    EXPECT_EQ(coins()->getPositionType(), engine::ParticleConfig::PositionType::Free);

    runFor(0.25);
    ASSERT_NE(coins(), nullptr);
    // A quarter of a second at 768 points a second is 192 points, and 484 - 192 = 292.
    EXPECT_NEAR(coins()->getPositionX(), 292.0f, 0.5f);
    // Brings the flight to 0.49 seconds, just short of the 384 / 768 = 0.5 it takes. The next two
    // frames carry it past arrival.
    runFor(0.24);
    ASSERT_NE(coins(), nullptr);
    runFor(0.02);
    // Arrived: the coins gave way to the burst at the landing point.
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(coins(), nullptr);
    ASSERT_EQ(layer()->getChildren().size(), 1u);
    EXPECT_EQ(layer()->getChildren().at(0)->getPosition(), kLanding);
    EXPECT_TRUE(doneAt_.empty());

    runFor(1.0);
    EXPECT_EQ(layer(), nullptr);
    ASSERT_EQ(doneAt_.size(), 1u);
    // The burst's 30 frames at 60 a second follow the half second of flight.
    EXPECT_NEAR(doneAt_[0], 1.0, 0.05);
    // The callback finds the layer already removed, so it runs with the screen free again.
    EXPECT_TRUE(layerGoneAtDone_);
}

TEST_F(CoinPackageTest, TapsAnywhereDuringTheFlightAndTheBurstReachNothing) {
    put(kStart);
    harness_.tap(engine::Vec2{700.0f, 400.0f});
    runFor(0.5);
    // By now the coins have arrived and the burst is playing. Both this tap and the one near the
    // corner must still be held back.
    harness_.tap(kLanding);
    harness_.tap(engine::Vec2{5.0f, 700.0f});
    EXPECT_EQ(buttonTaps_, 0);
    runFor(1.0);
    ASSERT_EQ(doneAt_.size(), 1u);
    // Repeats the first tap at the same point. It counts now, so the earlier one was stopped by
    // the layer and did not just miss the button.
    harness_.tap(engine::Vec2{700.0f, 400.0f});
    EXPECT_EQ(buttonTaps_, 1);
}

TEST_F(CoinPackageTest, AFlightFromTheLandingPointBurstsAtOnceAndAnEmptyDoneIsFine) {
    put(kLanding);
    // The distance is zero, so there is no flight time and a single frame is enough to reach the
    // burst.
    runFor(kFrame);
    EXPECT_EQ(coins(), nullptr);
    ASSERT_NE(layer(), nullptr);
    runFor(0.6);
    EXPECT_EQ(doneAt_.size(), 1u);
    // Only the half second of the burst is left, well below the full second of a flight from
    // kStart.
    EXPECT_LT(doneAt_[0], 0.6);

    // An empty callback must not keep the layer from being removed at the end.
    CoinPackage::getInstance()->put(kLanding, nullptr);
    runFor(0.6);
    EXPECT_EQ(layer(), nullptr);
}

// Without the burst the flight ends on arrival; without coins too it still keeps its time.
TEST_F(CoinPackageTest, MissingFilesAreLoggedAndTheFlightStillEndsAndFreesTheScreen) {
    const std::filesystem::path onlyCoins =
        std::filesystem::path(::testing::TempDir()) / "coin-package-only-coins";
    // This folder gets the particle file but not the scene file, so the first case has coins and
    // no burst.
    std::filesystem::create_directories(onlyCoins);
    std::filesystem::copy_file(kContent + "/data/" + CoinPackage::kParticleFile,
                               onlyCoins / CoinPackage::kParticleFile,
                               std::filesystem::copy_options::overwrite_existing);
    const struct {
        std::string data;
        std::vector<std::string> missing;
    } cases[] = {{onlyCoins.string(), {"scene file: collect-coin2.csb"}},
                 {"", {"particle file: coin-particle-2.plist", "scene file: collect-coin2.csb"}}};
    for (const auto& missingCase : cases) {
        useSearchPaths({kContent + "/sound", missingCase.data, kContent + "/hd"});
        // A scene file loaded earlier could otherwise come from the cache and not be missed.
        engine::SceneFileLoader::getInstance()->purgeCache();
        // Created anew for each case, so the list of missing files holds only what this flight
        // asked for.
        engine::testing::LogCapture log;
        doneAt_.clear();
        put(kStart);
        runFor(0.49);
        // Holds for the case without coins too: the callback waits for the flight time even when
        // there is nothing to see.
        EXPECT_TRUE(doneAt_.empty()) << missingCase.data;
        runFor(0.02);
        ASSERT_EQ(doneAt_.size(), 1u) << missingCase.data;
        // The tolerance is slightly more than one frame of 0.01 seconds, since the end is noticed
        // only when a frame is stepped.
        EXPECT_NEAR(doneAt_[0], 0.5, 0.011);
        EXPECT_TRUE(layerGoneAtDone_);
        EXPECT_EQ(log.missing(), missingCase.missing);
        harness_.tap(engine::Vec2{700.0f, 400.0f});
    }
    // One tap follows each of the two flights, and both get through.
    EXPECT_EQ(buttonTaps_, 2);
    std::filesystem::remove_all(onlyCoins);
}

TEST(CoinPackageWithoutSceneTest, WithoutARunningSceneDoneRunsAtOnce) {
    engine::testing::Harness harness;
    int done = 0;
    // No scene was run on this harness and no frame is stepped, so the callback has to run inside
    // put itself.
    CoinPackage::getInstance()->put({10.0f, 10.0f}, [&done] { ++done; });
    EXPECT_EQ(done, 1);
    // There is no fixture here to destroy the shared instance, so the test does it.
    CoinPackage::destroyInstance();
}

}  // namespace
