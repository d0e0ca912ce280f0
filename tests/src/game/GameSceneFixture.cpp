/*
 * Sets up and tears down what a game scene test needs and scripts the server's default answers.
 * The constructor sets the texture key and the content paths before it loads the two sprite
 * sheets, signs in and then sets the coins. `open` runs a new scene for three frames, and
 * `runUntilRest` advances it until its spin machine is at rest. The engine's caches and paths are
 * shared by the whole process, so the destructor clears or resets them for the next test.
 */
#include "tests/src/game/GameSceneFixture.h"

#include "config/BuildConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "engine/timeline/SceneFileLoader.h"
#include "game/SpinWarningLayer.h"
#include "net/Server.h"
#include "ui/ResourceNames.h"

const GameInfo GameSceneFixture::kTheme1{1, 12, 50, "0.1,0.2,0.5,1,2,5"};

GameSceneFixture::GameSceneFixture() {
    engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    savedSearchPaths_ = files.getSearchPaths();
    files.setResourceRoot(std::string(SLOTS_BINARY_DIR) + "/content");
    files.setSearchPaths({"sound", "data", "hd"});
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(ResourceNames::kMainSheet);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(ResourceNames::kMessageSheet);
    game_.signIn();
    Server::setUserCoins(kCoins);
    game_.answerEvery("loadscatterandbonus", ScriptedAnswer::json(R"({"status":"ok"})"));
    game_.answerEvery("loadinfo", ScriptedAnswer::statusFail());
}

GameSceneFixture::~GameSceneFixture() {
    // An empty scene replaces the game's and two frames pass before the caches are emptied, so
    // that the old scene is gone while its frames and textures still exist.
    game_.runScene(engine::Scene::create());
    game_.stepFrames(2);
    engine::SceneFileLoader::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    files.setSearchPaths(savedSearchPaths_);
    files.setResourceRoot("");
}

GameScene* GameSceneFixture::open(const GameInfo& info) {
    scene_ = GameScene::create(info);
    EXPECT_NE(scene_, nullptr);
    game_.runScene(scene_);
    game_.stepFrames(3);
    return scene_;
}

std::string GameSceneFixture::spinAnswer(const std::vector<int>& symbols,
                                         const std::vector<int>& lines, const std::string& prize,
                                         const std::string& extra) {
    const auto list = [](const std::vector<int>& values) {
        std::string text = "[";
        for (std::size_t i = 0; i < values.size(); ++i) {
            text += (i ? "," : "") + std::to_string(values[i]);
        }
        return text + "]";
    };
    // `prize` is inserted as raw JSON, so the text 12.5 becomes a number; `extra` needs its own
    // leading comma.
    return R"({"status":"ok","code":"ok","uid":"{{uid}}","lt":"{{lt}}","result":)" + list(symbols) +
           R"(,"lines":)" + list(lines) + R"(,"prize":)" + prize + extra + "}";
}

std::vector<int> GameSceneFixture::plainSymbols() {
    return {0, 1, 2, 3, 4, 1, 2, 3, 4, 5, 2, 3, 4, 5, 0};
}

bool GameSceneFixture::runUntilRest(double seconds) {
    // A paused machine does not satisfy the wait, as only `Rest` counts; false when the time runs
    // out.
    return game_.runUntil(
        [this] { return scene_->getMachine().state() == SpinStateMachine::State::Rest; }, seconds);
}

bool GameSceneFixture::warningShown() const {
    return scene_->getChildByName(SpinWarningLayer::kName) != nullptr;
}

std::string GameSceneFixture::warningMessage() const {
    auto* warning =
        dynamic_cast<SpinWarningLayer*>(scene_->getChildByName(SpinWarningLayer::kName));
    return warning != nullptr ? warning->getMessage() : "";
}
