/*
 * Sets up the shared engine state that the account popups draw on and plays the server's part in a
 * sign-in. The constructor registers the companion class, points file lookup at the test content,
 * loads the sprite sheets, runs a plain scene and signs the player in; the destructor unregisters,
 * empties the caches and restores the search paths. A test answers a sign-in in two steps,
 * answerLogin first and answerRecordLoad second.
 */
#include "tests/src/account/AccountFixture.h"

#include "config/BuildConfig.h"
#include "device/LocalLanguage.h"
#include "device/LumoUtilsMethods.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace {

const std::string kContent = SLOTS_BINARY_DIR "/content";

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

// A call is recognised only when both name and signature match. An empty optional means the method
// is unknown here, so the calls without a result return std::monostate, which still counts as a
// value.
std::optional<engine::JavaValue> CompanionClass::callStaticMethod(
    std::string_view method, std::string_view signature,
    std::span<const engine::JavaValue> arguments) {
    if (method == LumoUtilsMethods::kGetMobileId.name &&
        signature == LumoUtilsMethods::kGetMobileId.signature) {
        return std::string(GameHarness::kDeviceUID);
    }
    if (method == LumoUtilsMethods::kAppShare.name &&
        signature == LumoUtilsMethods::kAppShare.signature) {
        shared.push_back(std::get<std::string>(arguments[0]));
        return std::monostate();
    }
    if (method == LumoUtilsMethods::kSkipMarket.name &&
        signature == LumoUtilsMethods::kSkipMarket.signature) {
        ++marketVisits;
        return std::monostate();
    }
    return std::nullopt;
}

AccountFixture::AccountFixture() : savedSearchPaths_(files().getSearchPaths()) {
    engine::JavaBridge::registerProvider(std::string(LumoUtilsMethods::kClassName), companion_);
    engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
    // The sheets below are named without a folder, so the paths must be in place before they are
    // loaded.
    files().setSearchPaths({kContent + "/sound", kContent + "/data", kContent + "/hd"});
    files().purgeCachedEntries();
    for (const char* sheet : {"texture.plist", "texturetourgirl.plist"}) {
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet));
    }
    scene_ = game_.runScene(engine::Scene::create());
    game_.signIn();
}

AccountFixture::~AccountFixture() {
    // The destructor body runs before the members are destroyed, so companion_ and game_ are still
    // alive here.
    engine::JavaBridge::unregisterProvider(LumoUtilsMethods::kClassName);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    files().setSearchPaths(savedSearchPaths_);
    files().purgeCachedEntries();
}

std::string AccountFixture::text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

std::vector<std::string> AccountFixture::childNames() const {
    std::vector<std::string> names;
    for (const auto& child : scene_->getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

void AccountFixture::answerLogin(const std::string& uid) {
    // The answer has to carry the "lt" of the request it belongs to, so that is read back from the
    // last login sent. A failed assertion leaves only this helper, and the calling test goes on.
    const auto request = game_.server().lastRequest("login");
    ASSERT_TRUE(request.has_value());
    game_.answerPending("login", ScriptedAnswer::json(R"({"status":"ok","uid":)" + quoted(uid) +
                                                      R"(,"time":"1700000000","lt":)" +
                                                      quoted(request->parameters.at("lt")) + "}"));
}

void AccountFixture::answerRecordLoad(const std::string& uid, const std::string& coins) {
    // Numbers travel as JSON strings too, so coins "5000.000000" are sent quoted, inside a
    // "player" array of one record.
    game_.answerPending("loadinfo",
                        ScriptedAnswer::json(R"({"status":"ok","uid":)" + quoted(uid) +
                                             R"(,"bank":"0","vip":"","viptype":"","player":[)"
                                             R"({"lv":"3","exp":"10","coins":)" +
                                             quoted(coins) + "}]}"));
}
