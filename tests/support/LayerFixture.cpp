/*
 * Prepares the engine's shared singletons for a screen test: texture key, content paths, sprite
 * frames, language and device hooks, then signs in and runs an empty scene. The destructor's body
 * undoes the language override, the caches and the paths while the harness member is still alive.
 */
#include "tests/support/LayerFixture.h"

#include "config/BuildConfig.h"
#include "device/LocalLanguage.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "net/Server.h"
#include "tests/support/LocalizedDeviceHooks.h"
#include "ui/ResourceNames.h"

LayerFixture::LayerFixture()
    : savedSearchPaths_(engine::FileUtils::getInstance()->getSearchPaths()) {
    engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    files.setResourceRoot(std::string(SLOTS_BINARY_DIR) + "/content");
    files.setSearchPaths({"sound", "data", "hd"});
    for (const char* sheet : ResourceNames::kSheets) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    useLanguage("en");
    installLocalizedDeviceHooks();
    game_.signIn();
    Server::setUserLevel(1);
    scene_ = game_.runScene(engine::Scene::create());
}

LayerFixture::~LayerFixture() {
    engine::Device::setLanguageCodeOverride("");
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    files.setSearchPaths(savedSearchPaths_);
    files.setResourceRoot("");
}

void LayerFixture::useLanguage(const std::string& code) {
    engine::Device::setLanguageCodeOverride(code);
    // With the singleton dropped after the override is set, the next `getInstance()` builds a new
    // one instead of keeping the former language's.
    LocalLanguage::destroyInstance();
}
