/*
 * Brings the game up in a fixed order and takes it down again. The view comes first because its
 * frame size decides the resolution folder, and with it the scale and the search paths from which
 * the shared sheets load. The network follows, since the handshake needs an HTTP client, and the
 * stored ID code then picks the scene shown after loading. Going to the background and coming back
 * mirror each other, and termination releases only the network objects created here.
 */
#include "app/GameApplication.h"

#include "account/LoginScene.h"
#include "app/LoadingScene.h"
#include "config/BuildConfig.h"
#include "device/AudioEngine.h"
#include "engine/app/SdlView.h"
#include "engine/app/View.h"
#include "engine/director/Director.h"
#include "engine/network/CurlDownloader.h"
#include "engine/network/CurlHttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/social/SocialLogin.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"
#include "tournament/TournamentAwardLayer.h"
#include "ui/CommonUtils.h"
#include "ui/DeviceServices.h"

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;
constexpr float kFullHDScale = 2.0f;

}  // namespace

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() {
    AudioEngine::end();
}

void GameApplication::initGLContextAttrs() {
    engine::View::setGLContextAttributes(engine::GLContextAttributes{});
}

bool GameApplication::applicationDidFinishLaunching() {
    // A view installed beforehand is kept, so a window is created only when there is none. Failing
    // to create one is the single way the launch reports false.
    if (!engine::View::hasCurrent()) {
        engine::View* window = engine::SdlView::create(kWindowTitle);
        if (!window) {
            return false;
        }
        engine::View::setCurrent(window);
    }
    // The record reads the device identifier and the string table through these hooks.
    DeviceServices::install();
    TournamentAwardLayer::install();
    setUpDisplay();
    setUpSearchPaths();
    installNetwork();
    initSocialLogin();
    preloadSharedResources();
    Server::serverHandshake();
    CommonUtils::appInstalledRegist();
    const std::string idCode = Server::getIDCode();
    // The lambda holds its own copy of the ID code because it may run after this function has
    // returned. The choice of scene therefore rests on the code as it stood at launch.
    LoadingScene::replaceWith([idCode] { return createFirstScene(idCode); });
    AudioEngine::setEffectsEnable(CommonUtils::getSoundAvailable());
    AudioEngine::setBackgroundMusicEnable(CommonUtils::getMusicAvailable());
    return true;
}

void GameApplication::setUpDisplay() {
    engine::Director& director = *engine::Director::getInstance();
    director.setAnimationInterval(kFrameInterval);
    director.setFrameSize(engine::View::current().getFrameSize());
    // FixedHeight keeps 768 units of height and lets the width follow the frame's shape: a 1024 by
    // 768 frame shows 1024 units across, not 1366.
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                     engine::ResolutionPolicy::FixedHeight);
}

std::string GameApplication::resolutionFolder(float frameHeight) {
    // The comparison is strict: a frame 768 high still gets "hd", one 769 high gets "fhd".
    return frameHeight > kDesignHeight ? "fhd" : "hd";
}

void GameApplication::setUpSearchPaths() {
    engine::Director& director = *engine::Director::getInstance();
    // Needs the frame size stored by setUpDisplay. A 1080 high frame gives "fhd" and a scale of 2,
    // so its larger pictures keep the same size in design units as the "hd" ones at scale 1.
    const std::string folder = resolutionFolder(director.getFrameSize().height);
    director.setContentScaleFactor(folder == "fhd" ? kFullHDScale : 1.0f);
    engine::FileUtils::getInstance()->setSearchPaths({"sound", "data", folder});
}

void GameApplication::installNetwork() {
    engine::MainThreadQueue& mainThread = engine::Director::getInstance()->getMainThreadQueue();
    // The member is filled only when this object installs the client. applicationWillTerminate
    // relies on that to leave a client installed by others in place.
    if (!engine::HttpClient::hasCurrent()) {
        http_ = std::make_unique<engine::CurlHttpClient>(mainThread);
        engine::HttpClient::setCurrent(http_.get());
    }
    if (!engine::Downloader::hasCurrent()) {
        downloader_ = std::make_unique<engine::CurlDownloader>(mainThread);
        engine::Downloader::setCurrent(downloader_.get());
    }
}

void GameApplication::initSocialLogin() {
    if (engine::SocialLogin::hasCurrent()) {
        engine::SocialLogin::current().init(Server::getBaseUrl() + kIdentityProviderPath);
    }
}

void GameApplication::preloadSharedResources() {
    for (const char* effect : kPreloadedEffects) {
        AudioEngine::preloadEffect(effect);
    }
    // Both image settings must stand before the sheets below are loaded, since they govern how
    // encrypted pictures are decoded.
    engine::Image::setEncryptedImagesHavePremultipliedAlpha(true);
    engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
    for (const char* sheet : kSpriteSheets) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
}

engine::Scene* GameApplication::createFirstScene(const std::string& idCode) {
    if (idCode.empty()) {
        return LoginScene::create();
    }
    return MenuScene::create();
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    AudioEngine::pauseBackgroundMusic();
    AudioEngine::pauseAllEffects();
    Server::serverDisconnect();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    AudioEngine::resumeBackgroundMusic();
    AudioEngine::resumeAllEffects();
    Server::serverHandshake();
    // Sent last, so listeners find the animation and audio running again and the handshake already
    // begun.
    engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(kForegroundEvent);
}

void GameApplication::applicationWillTerminate() {
    Server::serverDisconnect();
    engine::Settings::getInstance()->flush();
    // Closing the keep-alive connections first lets a server in this process stop at once.
    if (http_) {
        // The global pointer is cleared before the object is destroyed, so it never refers to a
        // client that is gone. The downloader below follows the same order.
        engine::HttpClient::setCurrent(nullptr);
        http_.reset();
    }
    if (downloader_) {
        engine::Downloader::setCurrent(nullptr);
        downloader_.reset();
    }
}
