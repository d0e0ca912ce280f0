/*
 * Prepares the engine for each content test and puts its global state back afterwards. The
 * constructor saves the search paths, sets the texture key and selects "hd" through
 * `useResolution`, which a test may call again to switch. The manifest is separate from that
 * state: it is parsed once, and `entries` hands out pointers into it.
 */
#include "tests/content/ContentFixture.h"

#include "config/BuildConfig.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Harness.h"
#include "engine/timeline/SceneFileLoader.h"

ContentFixture::ContentFixture()
    : harness_(std::make_unique<engine::testing::Harness>()),
      savedSearchPaths_(engine::FileUtils::getInstance()->getSearchPaths()) {
    engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
    useResolution("hd");
}

ContentFixture::~ContentFixture() {
    // The caches are emptied and the search paths restored while the harness still exists; the
    // renderer goes last.
    engine::SceneFileLoader::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    harness_.reset();
    engine::Renderer::destroyInstance();
}

void ContentFixture::useResolution(const std::string& folder) {
    // Both resolution folders use the same file names, so anything still cached from "hd" would be
    // returned for "fhd" as well.
    engine::SceneFileLoader::getInstance()->purgeCache();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    // At factor 2, a picture 200 pixels wide measures 100 points, the same as its 100-pixel "hd"
    // version.
    engine::Director::getInstance()->setContentScaleFactor(folder == "fhd" ? 2.0f : 1.0f);
    const std::string root = contentRoot();
    engine::FileUtils::getInstance()->setSearchPaths(
        {root + "/sound", root + "/data", root + "/" + folder});
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

std::string ContentFixture::contentRoot() {
    return std::string(SLOTS_BINARY_DIR) + "/content";
}

contentgen::RecipeValue ContentFixture::readJson(const std::string& path) {
    std::string error;
    std::optional<contentgen::RecipeValue> value = contentgen::RecipeValue::parseFile(path, error);
    // A fatal ASSERT cannot return from a function with a result, so the failure is recorded and
    // an empty value is returned.
    EXPECT_TRUE(value.has_value()) << error;
    return value ? *value : contentgen::RecipeValue();
}

const contentgen::RecipeValue& ContentFixture::manifest() {
    // Read on the first call and kept until the program ends, which is why the pointers from
    // `entries` stay valid across tests.
    static const contentgen::RecipeValue value =
        readJson(std::string(SLOTS_BINARY_DIR) + "/content-review/manifest.json");
    return value;
}

std::vector<const contentgen::RecipeValue*> ContentFixture::entries(const std::string& kind) {
    std::vector<const contentgen::RecipeValue*> matching;
    const contentgen::RecipeValue* all = manifest().find("entries");
    if (!all || !all->isArray()) {
        ADD_FAILURE() << "the manifest has no entries";
        return matching;
    }
    for (const contentgen::RecipeValue& entry : all->asArray()) {
        if (entry.stringOr("kind", "") == kind) {
            matching.push_back(&entry);
        }
    }
    return matching;
}
