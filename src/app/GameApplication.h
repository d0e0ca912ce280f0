#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "ui/ResourceNames.h"

namespace engine {
class CurlDownloader;
class CurlHttpClient;
class Scene;
}  // namespace engine

// The application object the engine drives: prepares the display, the search paths, the
// shared pictures and sounds and the device services, opens the session with a handshake and
// shows the first scene (through the loading scene); pauses audio and drops the server clock in
// the background, and on return resumes audio, shakes hands again and broadcasts
// "ApplicationEnterForeground". The libcurl HTTP client and downloader are installed for the
// run unless others (tests' fakes) are installed already.
class GameApplication : public engine::Application {
public:
    static constexpr float kDesignWidth = 1366.0f;
    static constexpr float kDesignHeight = 768.0f;
    static constexpr const char* kWindowTitle = "Slots";
    static constexpr const char* kForegroundEvent = "ApplicationEnterForeground";
    static constexpr std::array<const char*, 8> kPreloadedEffects = {
        "addcoins",
        ResourceNames::kClickSound,
        ResourceNames::kCoinPackageSound,
        "congratulation",
        "expadd",
        "levelup",
        "leveluplayer",
        "statuslvup"};
    static constexpr std::array<const char*, 2> kSpriteSheets = {ResourceNames::kMainSheet,
                                                                 ResourceNames::kMessageSheet};
    // Where the social-login service finds the identity provider, below the server's URL.
    static constexpr const char* kIdentityProviderPath = "/dev-identity";

    GameApplication();
    ~GameApplication() override;

    void initGLContextAttrs() override;
    // Always true once a view is installed.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Saves the settings store and closes the HTTP client's connections.
    void applicationWillTerminate() override;

    // The resolution folder of a frame `frameHeight` pixels high: "fhd" above 768, else "hd".
    static std::string resolutionFolder(float frameHeight);
    // The lobby for a stored ID code, else the login scene; null when it cannot be built.
    static engine::Scene* createFirstScene(const std::string& idCode);

private:
    void setUpDisplay();
    void setUpSearchPaths();
    void installNetwork();
    // Hands the installed social-login service (if any) the identity provider's root.
    static void initSocialLogin();
    static void preloadSharedResources();

    std::unique_ptr<engine::CurlHttpClient> http_;
    std::unique_ptr<engine::CurlDownloader> downloader_;
};
