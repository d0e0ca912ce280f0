/*
 * Signs in through a real browser against a game server running inside the test process. The
 * login's browser command only writes its URL to a file; the test polls that file, opens the URL
 * in HeadlessChromium, fills in the page and submits it. Meanwhile `runUntil` keeps stepping
 * frames, because the login and the HTTP client work with the director's main-thread queue. The
 * account and token that reach the listener are finally tried in a sealed login request, once as
 * received and once with a wrong token.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include <httplib.h>
#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "HeadlessChromium.h"
#include "engine/director/Director.h"
#include "engine/network/CurlHttpClient.h"
#include "engine/social/BrowserSocialLogin.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "protocol/Base64.h"
#include "protocol/MessageCodec.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "server/base/SystemClock.h"
#include "server/services/session/DevIdentityService.h"

namespace browser {
namespace {

// The server's settings and the codec in `gameAcceptsLogin` must use the same pass, or neither
// side could open the other's messages.
constexpr const char* kPass = "Browser-Test-Passes";

// Keeps the last result for the test to poll. `answered` is separate from `succeeded` so that a
// failed login also ends the wait, and its message can be printed.
class Listener final : public engine::SocialLoginListener {
public:
    void onLogin(bool success, const std::string& text) override {
        answered = true;
        succeeded = success;
        message = text;
    }

    bool answered = false;
    bool succeeded = false;
    std::string message;
};

// The desktop sign-in from end to end: the game's browser login opens the reference server's
// authorization page, a real headless browser types a name and submits it, and the game's
// loopback listener receives the account.
class AuthorizationPageBrowserTest : public ::testing::Test {
protected:
    AuthorizationPageBrowserTest() {
        std::random_device entropy;
        // The random suffix gives each run its own folder, so the player database starts empty and
        // parallel runs do not share it.
        folder_ = std::filesystem::temp_directory_path() /
                  ("authorization-page-test-" + std::to_string(entropy()));
        std::filesystem::create_directories(folder_);
        server::GameServerSettings settings;
        settings.database = "sqlite:" + (folder_ / "players.db").string();
        // Port 0 lets the system choose a free port; the test reads the real one back through
        // `port()` and `baseUrl()`.
        settings.port = 0;
        settings.cipherPass = kPass;
        settings.devIdentity = server::DevIdentityAccess::LoopbackPeers;
        server_ = std::make_unique<server::GameServer>(settings, server::SystemClock::instance(),
                                                       server::Logger::silent());
        std::string error;
        started_ = server_->start(error);
        // A fatal ASSERT cannot be used in a constructor, so the result is kept in `started_` and
        // the test stops on it.
        EXPECT_TRUE(started_) << error;
        engine::HttpClient::setCurrent(&http_);
    }
    ~AuthorizationPageBrowserTest() override {
        // The global pointer is cleared while `http_` still exists, as members are destroyed only
        // after this body. The server is stopped before the folder that holds its database is
        // removed.
        engine::HttpClient::setCurrent(nullptr);
        server_->stop();
        std::filesystem::remove_all(folder_);
    }

    // Steps frames until `done` holds, and gives up after 30 seconds. `done` is checked before the
    // first frame and runs on this thread, so it can read the listener without a lock.
    bool runUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            harness_.stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // The assertions here return from this helper only; a failed screenshot marks the test as
    // failed but lets it run on.
    void saveScreenshot(HeadlessChromium& chromium, const std::string& session,
                        const std::string& name) {
        const auto shot = chromium.call("Page.captureScreenshot", R"({"format":"png"})", session);
        ASSERT_TRUE(shot && shot->HasMember("data"));
        const auto png = protocol::Base64::decode((*shot)["data"].GetString());
        ASSERT_TRUE(png);
        const std::filesystem::path path = std::filesystem::path(SLOTS_BINARY_DIR) / name;
        std::ofstream(path, std::ios::binary) << *png;
        std::cout << "screenshot: " << path.string() << "\n";
    }
    // The game's own login with the account and the token the sign-in gave.
    bool gameAcceptsLogin(const std::string& account, const std::string& token) {
        const protocol::MessageCodec codec{kPass};
        // One clock reading serves both the "lt" parameter and the request body, so the two times
        // cannot differ.
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        const protocol::ParameterMap parameters{{"pt", "3"},
                                                {"pa", account},
                                                {"pn", protocol::Base64::encode("Ann Lee")},
                                                {"pi", ""},
                                                {"pf", "2"},
                                                {"tk", token},
                                                {"lt", std::to_string(now)}};
        httplib::Client client("127.0.0.1", server_->port());
        const auto answer =
            client.Post("/slots/login.do",
                        protocol::MessageCodec::requestBody(codec.sealParameters(parameters), now),
                        "text/plain");
        // No connection, a body the codec cannot open and a status other than "ok" all end as
        // false, so a caller cannot tell them apart.
        const auto text = answer ? codec.open(answer->body) : std::nullopt;
        return text && text->find(R"("status":"ok")") != std::string::npos;
    }

    // Declared before `http_`, which takes this harness's queue when it is built; destruction runs
    // the other way round, so the queue outlives the client.
    engine::testing::Harness harness_;
    engine::CurlHttpClient http_{harness_.director().getMainThreadQueue()};
    std::filesystem::path folder_;
    std::unique_ptr<server::GameServer> server_;
    bool started_ = false;
};

TEST_F(AuthorizationPageBrowserTest, ANameTypedOnThePageSignsTheGameIn) {
    ASSERT_TRUE(started_);
    HeadlessChromium chromium;
    ASSERT_TRUE(chromium.started()) << "Debian's chromium is needed (scripts/setup)";

    // The browser command hands the URL to this test, which opens it in the driven browser.
    const std::filesystem::path urlFile = folder_ / "url";
    // With `sh -c`, the word after the script becomes `$0`, so "browser" fills that place and the
    // URL added behind it arrives as `$1`. The double quotes keep a URL with `&` or `?` in one
    // piece.
    engine::BrowserSocialLogin social(
        harness_.director().getMainThreadQueue(),
        {{"/bin/sh", "-c", "printf '%s' \"$1\" > '" + urlFile.string() + "'", "browser"},
         std::chrono::seconds(60),
         false});
    social.init(server_->baseUrl() + "/dev-identity");
    Listener listener;
    social.setListener(&listener);
    // Capturing starts before `login()`, so the checks for the token and the user id below cover
    // the whole sign-in.
    engine::testing::LogCapture log;
    social.login();
    std::string url;
    ASSERT_TRUE(runUntil([&] {
        // Until the command has run, the file is missing or empty and `url` stays empty, which
        // keeps the wait going.
        std::ifstream file(urlFile);
        std::getline(file, url);
        return !url.empty();
    }));

    const std::string page = chromium.openPage(url);
    ASSERT_FALSE(page.empty());
    ASSERT_TRUE(chromium.waitFor(page,
                                 "document.readyState === 'complete' && "
                                 "document.getElementById('name')"));
    // `evaluate` returns JSON text, so a string result carries its own quotes.
    EXPECT_EQ(chromium.evaluate(page, "document.title"), "\"Sign in\"");
    // Input.insertText goes to whichever element has the focus, so the field must be focused
    // first.
    chromium.evaluate(page, "document.getElementById('name').focus()");
    ASSERT_TRUE(chromium.call("Input.insertText", R"({"text":"Ann Lee"})", page));
    EXPECT_EQ(chromium.evaluate(page, "document.getElementById('name').value"), "\"Ann Lee\"");
    saveScreenshot(chromium, page, "dev-identity-authorize.png");
    chromium.evaluate(page, "document.getElementById('submit').click()");

    // The page's answer is taken in while frames are stepped, so this wait has to be `runUntil`
    // and not the browser's `waitFor`.
    ASSERT_TRUE(runUntil([&] { return listener.answered; }));
    ASSERT_TRUE(listener.succeeded) << listener.message;
    const std::string userId = server::DevIdentityService::userIdFor("Ann Lee");
    EXPECT_EQ(social.getUserId(), userId);
    EXPECT_EQ(social.getUserName(), "Ann Lee");
    EXPECT_EQ(social.getAccessToken().size(), 64u);
    EXPECT_FALSE(log.contains(social.getAccessToken()));
    EXPECT_FALSE(log.contains(userId));
    ASSERT_TRUE(chromium.waitFor(page, "document.body.innerText.includes('You are signed in')"));
    saveScreenshot(chromium, page, "dev-identity-signed-in.png");

    EXPECT_TRUE(gameAcceptsLogin(userId, social.getAccessToken()));
    // As long as a real token (64 characters), so the refusal comes from its value and not from
    // its length.
    EXPECT_FALSE(gameAcceptsLogin(userId, std::string(64, 'a')));
}

}  // namespace
}  // namespace browser
