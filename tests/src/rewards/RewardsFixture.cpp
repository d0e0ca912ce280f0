/*
 * Prepares the process-wide engine state that the reward popups need and supplies the waiting
 * helpers for their tests. The constructor redirects the file search, loads two sprite sheets,
 * starts a scene and signs the player in; the destructor empties the caches and restores the
 * search paths. The helpers move virtual time forward through game_.
 */
#include "tests/src/rewards/RewardsFixture.h"

#include "config/BuildConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/timeline/SceneFileLoader.h"
#include "ui/CoinPackage.h"
#include "ui/MessageBox.h"

namespace {

const std::string kContent = SLOTS_BINARY_DIR "/content";

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

}  // namespace

RewardsFixture::RewardsFixture() : savedSearchPaths_(files().getSearchPaths()) {
    engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
    files().setSearchPaths({kContent + "/sound", kContent + "/data", kContent + "/hd"});
    // Lookups cached under the previous search paths could otherwise still resolve to the old
    // places.
    files().purgeCachedEntries();
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("texture.plist"));
    EXPECT_TRUE(
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("texturetourgirl.plist"));
    scene_ = game_.runScene(engine::Scene::create());
    CoinPackage::getInstance()->x = 100.0f;
    CoinPackage::getInstance()->y = 700.0f;
    game_.signIn();
}

RewardsFixture::~RewardsFixture() {
    // This body runs before game_ is destroyed, so the caches are emptied while the harness still
    // exists.
    engine::SceneFileLoader::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    files().setSearchPaths(savedSearchPaths_);
    files().purgeCachedEntries();
}

std::string RewardsFixture::loadInfoAnswer(const std::string& bank, const std::string& vip,
                                           const std::string& player) {
    // The comma is added only when `player` has text, which keeps the JSON valid for an empty one.
    return std::string(R"({"status":"ok","uid":")") + GameHarness::kIdCode + R"(","bank":")" +
           bank + R"(","vip":")" + vip + R"(","viptype":"0","player":[{"coins":"9000")" +
           (player.empty() ? "" : "," + player) + "}]}";
}

protocol::ParameterMap RewardsFixture::lastParameters(const std::string& endpoint) {
    protocol::ParameterMap parameters;
    for (const ScriptedServer::Request& request : game_.server().requests()) {
        // There is no break, so a later match overwrites an earlier one; an endpoint without
        // requests gives an empty map.
        if (request.endpoint == endpoint) {
            parameters = request.parameters;
        }
    }
    return parameters;
}

std::string RewardsFixture::awaitMessage(double seconds) {
    // consumed_ is the index of the next unread box: after one read, boxes()[1] is awaited.
    if (!game_.runUntil([&] { return game_.messageBoxes().boxes().size() > consumed_; }, seconds)) {
        return "";
    }
    return game_.messageBoxes().boxes()[consumed_++].text;
}

double RewardsFixture::messageSeconds() {
    const double start = game_.engine().elapsedSeconds();
    // The wait ends after 5 seconds, which caps the result; with no box showing it is about 0.
    game_.runUntil([this] { return game_.find(MessageBox::kNodeName) == nullptr; }, 5.0);
    return game_.engine().elapsedSeconds() - start;
}

bool RewardsFixture::coinsFlying() const {
    return game_.find(CoinPackage::kLayerName) != nullptr;
}

bool RewardsFixture::awaitCoinFlight() {
    // Arrival has to be awaited first, because absence alone would already hold before the flight
    // starts.
    return game_.runUntil([this] { return coinsFlying(); }, 5.0) &&
           game_.runUntil([this] { return !coinsFlying(); }, 5.0);
}
