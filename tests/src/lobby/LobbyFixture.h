/*
 * Prepares the surroundings that lobby screen tests share and puts the process-wide state back
 * afterwards. The constructor points the file search at the generated content, loads the sprite
 * sheets and starts an empty scene; the destructor drops the singletons and caches that a test may
 * have filled. Derived tests add their screens to scene_ and drive them through harness_, with
 * small helpers for finding children and comparing sprite frames.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "device/AudioEngine.h"
#include "device/LocalLanguage.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/timeline/SceneFileLoader.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "ui/CoinPackage.h"

// The generated content at hd resolution with the sheets the lobby loads, a fresh player
// record and a running scene to host the screens.
class LobbyFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    LobbyFixture() : savedSearchPaths_(files().getSearchPaths()) {
        // Set before the sheets below are loaded, since their textures may need the key.
        engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
        const std::string content = SLOTS_BINARY_DIR "/content";
        files().setSearchPaths({content + "/sound", content + "/data", content + "/hd"});
        // Lookups remembered under the earlier search paths must not answer for the new ones.
        files().purgeCachedEntries();
        for (const char* sheet : {"texture.plist", "texturetourgirl.plist"}) {
            EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet));
        }
        scene_ = harness_.runScene(engine::Scene::create());
    }
    ~LobbyFixture() override {
        // These singletons outlive a single test, so they are dropped here. The body of a
        // destructor runs before the members go, so harness_ and store_ still exist at this point.
        CoinPackage::destroyInstance();
        AudioEngine::destroyInstance();
        LocalLanguage::destroyInstance();
        engine::SceneFileLoader::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        files().setSearchPaths(savedSearchPaths_);
        files().purgeCachedEntries();
    }

    static engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }
    // Compares with the frame the cache holds under that name now. A null sprite counts as not
    // showing it.
    static bool shows(const engine::Sprite* sprite, const std::string& frame) {
        return sprite != nullptr &&
               sprite->getSpriteFrame() ==
                   engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    // Every child of `parent` of type T.
    template <typename T>
    static std::vector<T*> childrenOf(const engine::Node& parent) {
        // Looks at direct children only, keeps their order and also accepts classes derived from
        // T.
        std::vector<T*> found;
        for (const auto& child : parent.getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    void runFor(double seconds) { harness_.advance(seconds); }
    std::vector<std::string> effects() { return harness_.audio().playedEffects(); }

    // Declared first, so the paths are saved before the harness is built.
    std::vector<std::string> savedSearchPaths_;
    engine::testing::Harness harness_;
    TemporaryPlayerStore store_;
    // A plain pointer that does not keep the scene alive; a test that runs another scene should
    // not go on using it.
    engine::Scene* scene_ = nullptr;
};
