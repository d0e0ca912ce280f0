/*
 * Switches the process-wide client state over to a loopback server and puts it back: the base URL,
 * the current HTTP client, the file search paths and the sprite and texture caches. connectTo must
 * come before disconnect, because disconnect destroys the one curl client the fixture makes.
 * Content is undone only if it was loaded.
 */
#include "tests/e2e/LoopbackClientTest.h"

#include "config/BuildConfig.h"
#include "engine/base/Assert.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/timeline/SceneFileLoader.h"
#include "net/Server.h"

namespace {

const std::string kContent = SLOTS_BINARY_DIR "/content";

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

}  // namespace

LoopbackClientTest::LoopbackClientTest(const std::string& device) : disk_(device) {}

LoopbackClientTest::~LoopbackClientTest() {
    // Returns at once when a derived destructor has already disconnected in order to stop its
    // server.
    disconnect();
    if (contentLoaded_) {
        unloadContent();
    }
}

void LoopbackClientTest::connectTo(const std::string& baseUrl) {
    Server::setBaseUrl(baseUrl);
    engine::HttpClient::setCurrent(curl_.get());
}

void LoopbackClientTest::disconnect() {
    if (curl_ == nullptr) {
        return;
    }
    // The harness's client takes over before curl_ is destroyed below, so the current client never
    // points to a freed object.
    engine::HttpClient::setCurrent(&harness_.http());
    Server::setBaseUrl(config::kServerUrl);
    Server::serverDisconnect();
    curl_.reset();
}

void LoopbackClientTest::loadContent(std::span<const char* const> sheets) {
    // A second load would save the content paths set below as the ones to restore.
    ENGINE_ASSERT(!contentLoaded_);
    contentLoaded_ = true;
    savedSearchPaths_ = files().getSearchPaths();
    engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
    files().setSearchPaths({kContent + "/sound", kContent + "/data", kContent + "/hd"});
    files().purgeCachedEntries();
    for (const char* sheet : sheets) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
}

void LoopbackClientTest::unloadContent() {
    engine::SceneFileLoader::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    files().setSearchPaths(savedSearchPaths_);
    files().purgeCachedEntries();
}
