/*
 * Resets the process-wide state of the game and the engine in one pass, so that one test's
 * leftovers do not reach the next.
 */
#include "tests/support/GameSingletons.h"

#include "config/BuildConfig.h"
#include "device/AudioEngine.h"
#include "device/LocalLanguage.h"
#include "device/LumoUtilsMethods.h"
#include "engine/actions/AnimationCache.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Settings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/timeline/SceneFileLoader.h"
#include "net/ConnectionKeeper.h"
#include "net/DeviceHooks.h"
#include "net/InfoUtils.h"
#include "net/NetworkMaskHooks.h"
#include "net/Server.h"
#include "net/ServerClock.h"
#include "net/ServerConnecting.h"
#include "ui/NetworkMask.h"

// The game's own singletons go before the engine's settings, caches and file utilities, so those
// are still in place while the game objects are torn down.
void GameSingletons::reset() {
    ServerConnecting::destroyInstance();
    // Callbacks installed by a test may refer to its objects; clearing them here and below keeps a
    // later test from calling into something already destroyed.
    ServerConnecting::setKeeperStart(nullptr);
    ConnectionKeeper::setTournamentAwardPresenter(nullptr);
    ConnectionKeeper::setNoticePresenter(nullptr);
    ServerClock::getInstance().reset(0);
    Server::setBaseUrl(config::kServerUrl);
    AudioEngine::destroyInstance();
    LocalLanguage::destroyInstance();
    engine::Device::setLanguageCodeOverride("");
    NetworkMaskHooks::install(nullptr, nullptr);
    NetworkMask::destroyInstance();
    DeviceHooks::install({});
    engine::JavaBridge::unregisterProvider(LumoUtilsMethods::kClassName);
    InfoUtils::destroyInstance();
    engine::Settings::destroyInstance();
    engine::SceneFileLoader::destroyInstance();
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    // Dropping the instance also drops search paths a test has set.
    engine::FileUtils::destroyInstance();
}
