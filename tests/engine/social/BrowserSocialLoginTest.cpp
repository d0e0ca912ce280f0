/*
 * Runs whole browser sign-ins with a shell script in place of the browser, a real loopback
 * listener and a fake HTTP service for the account request. A test starts a login, reads the
 * address the script saved, sends the redirect to the port named there and then steps frames until
 * the listener has its answer. The script and the loopback connection run in real time, so waiting
 * means polling against the real clock. Answers reach the test only while frames are stepped.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <httplib.h>

#include <gtest/gtest.h>

#include "RecordingSocialListener.h"
#include "engine/director/Director.h"
#include "engine/social/BrowserSocialLogin.h"
#include "engine/testing/FakeHttp.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

namespace engine::testing {
namespace {

constexpr const char* kRoot = "http://127.0.0.1:8480/dev-identity";
constexpr const char* kUserId = "1234567890123456";
constexpr const char* kToken = "c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00";

// The sign-in page's address as the browser received it, split into what the test needs.
struct AuthorizationRequest {
    std::string url;
    std::string redirectPath;
    // Taken from the redirect address in the URL, the only place where the test learns which port
    // the login listens on.
    int redirectPort = 0;
    // The redirect has to bring this value back unchanged. It stays empty if the URL carried none.
    std::string state;
};

// Plays the browser: the "browser command" is a shell script of the test's own that writes the
// URL it was given to a file (the service itself never runs a shell) and exits with a status.
class BrowserSocialLoginTest : public ::testing::Test {
protected:
    BrowserSocialLoginTest() {
        // A random folder name keeps test processes that run at the same time from reading each
        // other's URL file.
        std::random_device entropy;
        folder_ = std::filesystem::temp_directory_path() /
                  ("social-login-test-" + std::to_string(entropy()));
        std::filesystem::create_directories(folder_);
    }
    ~BrowserSocialLoginTest() override {
        // The login goes first, so that it is gone before the folder its browser script writes to
        // is deleted.
        social_.reset();
        std::filesystem::remove_all(folder_);
    }

    // A login whose browser writes the URL and then exits with `exitStatus`.
    void startLogin(int exitStatus, std::chrono::milliseconds timeLimit = std::chrono::seconds(30),
                    bool commandEndsWithBrowser = false) {
        // A test may start several logins; without this, awaitBrowser could pick up the address of
        // an earlier one.
        std::filesystem::remove(urlFile());
        // With sh -c, the first argument after the script becomes $0 and the next one $1. The word
        // "browser" below fills $0, so the URL that the login appends arrives as $1.
        const std::string script =
            "printf '%s' \"$1\" > '" + urlFile().string() + "'; exit " + std::to_string(exitStatus);
        start({{"/bin/sh", "-c", script, "browser"}, timeLimit, commandEndsWithBrowser});
    }
    // Assigning the new login destroys the one before it. The listener is set before login() so
    // that even an early failure is reported to it.
    void start(BrowserSocialLogin::Settings settings) {
        social_ = std::make_unique<BrowserSocialLogin>(harness_.director().getMainThreadQueue(),
                                                       std::move(settings));
        social_->init(kRoot);
        social_->setListener(&listener_);
        social_->login();
    }
    std::filesystem::path urlFile() const { return folder_ / "url"; }

    // Runs frames in real time until `done` holds, for at most 20 seconds.
    bool runUntil(const std::function<bool()>& done) {
        // The limit uses the steady clock and not the harness's time, because the script and the
        // loopback server do not follow the harness. Each round steps one frame to deliver queued
        // work and then sleeps briefly.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            harness_.stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool runUntilLoginAnswered() {
        // Any recorded answer satisfies this, so a test with several logins has to clear the list
        // before each one.
        return runUntil([this] { return !listener_.logins.empty(); });
    }

    AuthorizationRequest awaitBrowser() {
        AuthorizationRequest request;
        runUntil([&] {
            // Until the script has written the URL, the file is missing or empty and the line read
            // is empty, so the wait goes on.
            std::ifstream file(urlFile());
            std::getline(file, request.url);
            return !request.url.empty();
        });
        const std::string prefix = std::string(kRoot) + "/authorize?";
        EXPECT_TRUE(request.url.starts_with(prefix)) << request.url;
        httplib::Params query;
        // Parsing also undoes the percent encoding, so redirect_uri can be taken apart as plain
        // text below.
        httplib::detail::parse_query_text(request.url.substr(prefix.size()), query);
        const std::string redirect =
            query.count("redirect_uri") ? query.find("redirect_uri")->second : "";
        const std::string origin = "http://127.0.0.1:";
        EXPECT_TRUE(redirect.starts_with(origin)) << redirect;
        const std::size_t path = redirect.find('/', origin.size());
        request.redirectPort = std::stoi(redirect.substr(origin.size(), path - origin.size()));
        request.redirectPath = redirect.substr(path);
        request.state = query.count("state") ? query.find("state")->second : "";
        EXPECT_EQ(query.find("scope")->second, "public_profile,user_friends");
        return request;
    }
    // The provider's redirect as the browser follows it.
    httplib::Result redirectBrowser(const AuthorizationRequest& request, const std::string& state) {
        httplib::Client browser("127.0.0.1", request.redirectPort);
        return browser.Get(request.redirectPath + "?state=" + state + "&access_token=" + kToken +
                           "&user_id=" + kUserId + "&expires_in=86400");
    }

    // Declared before social_ and so destroyed after it, because the login is given this harness's
    // main thread queue.
    Harness harness_;
    LogCapture log_;
    RecordingSocialListener listener_;
    std::filesystem::path folder_;
    std::unique_ptr<BrowserSocialLogin> social_;
};

TEST_F(BrowserSocialLoginTest, TheLoopbackRedirectWithTheStateSignsIn) {
    startLogin(0);
    const AuthorizationRequest request = awaitBrowser();
    EXPECT_EQ(request.state.size(), 64u);
    EXPECT_EQ(request.state.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(request.redirectPath, "/callback");

    const auto page = redirectBrowser(request, request.state);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("You are signed in"), std::string::npos);
    // The redirect alone does not finish the login: the account is requested with the new token
    // first. The fake can answer that request only once it has been made, hence the wait.
    ASSERT_TRUE(runUntil([this] { return !harness_.http().requests().empty(); }));
    EXPECT_EQ(harness_.http().request(0).request.url,
              std::string(kRoot) + "/graph/" + kUserId + "?access_token=" + kToken);
    harness_.http().answer(0, R"({"id":"1234567890123456","name":"Ann Lee"})");
    ASSERT_TRUE(runUntilLoginAnswered());
    EXPECT_TRUE(listener_.logins[0].success);
    EXPECT_EQ(social_->getUserId(), kUserId);
    EXPECT_EQ(social_->getUserName(), "Ann Lee");
    EXPECT_EQ(social_->getAccessToken(), kToken);
    // One shot: the listener is gone.
    EXPECT_FALSE(redirectBrowser(request, request.state));
    // Checked last, so that the log covers the whole sign-in, including the account request whose
    // URL contains both the token and the user id.
    EXPECT_FALSE(log_.contains(kToken));
    EXPECT_FALSE(log_.contains(kUserId));
    EXPECT_FALSE(log_.contains(request.state));
}

TEST_F(BrowserSocialLoginTest, OtherPathsOfTheListenerAreNotTheRedirect) {
    startLogin(0);
    const AuthorizationRequest request = awaitBrowser();
    httplib::Client browser("127.0.0.1", request.redirectPort);
    // Browsers ask for this icon on their own. The 404 must not use up the listener's single
    // answer, so the real redirect is sent afterwards and still has to succeed.
    const auto icon = browser.Get("/favicon.ico");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 404);
    const auto page = redirectBrowser(request, request.state);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

// Each way the sign-in can end without an account: a clear message, no session, no token.
TEST_F(BrowserSocialLoginTest, AWrongStateIsRefused) {
    startLogin(0);
    const AuthorizationRequest request = awaitBrowser();
    std::string forged = request.state;
    // Changes one digit and keeps the length and the alphabet, so only a comparison of the values
    // can refuse it.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    const auto page = redirectBrowser(request, forged);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 400);
    ASSERT_TRUE(runUntilLoginAnswered());
    EXPECT_FALSE(listener_.logins[0].success);
    EXPECT_EQ(listener_.logins[0].message, "the sign-in answer did not carry this login's state");
    EXPECT_FALSE(social_->isLoggedIn());
    EXPECT_EQ(social_->getAccessToken(), "");
    // The listener closed with the refusal: the right state cannot follow.
    EXPECT_FALSE(redirectBrowser(request, request.state));
    // The token that came with the wrong state was not used for an account request.
    EXPECT_TRUE(harness_.http().requests().empty());
}

TEST_F(BrowserSocialLoginTest, NoRedirectWithinTheTimeLimitFails) {
    startLogin(0, std::chrono::milliseconds(300));
    const AuthorizationRequest request = awaitBrowser();
    ASSERT_TRUE(runUntilLoginAnswered());
    EXPECT_FALSE(listener_.logins[0].success);
    EXPECT_EQ(listener_.logins[0].message, "the sign-in timed out");
    EXPECT_FALSE(social_->isLoggedIn());
    EXPECT_FALSE(redirectBrowser(request, request.state));
}

TEST_F(BrowserSocialLoginTest, ABrowserThatEndsWithoutTheRedirectFails) {
    struct Case {
        const char* name;
        int exitStatus;
        bool commandEndsWithBrowser;
        const char* message;
    };
    // When the command ends with the browser, any exit means that the window was closed, whatever
    // the status. Otherwise the command is only a launcher, and a status other than 0, here 3,
    // means that the page did not open.
    const Case cases[] = {
        {"the browser window closed", 0, true, "the browser was closed before signing in"},
        {"the window closed with an error", 1, true, "the browser was closed before signing in"},
        {"xdg-open could not open the page", 3, false,
         "the browser could not open the sign-in page"},
    };
    for (const Case& check : cases) {
        listener_.logins.clear();
        // The 30 s limit is longer than the 20 s that runUntil waits, so an answer in time must
        // come from the exit of the browser and not from the timeout.
        startLogin(check.exitStatus, std::chrono::seconds(30), check.commandEndsWithBrowser);
        ASSERT_TRUE(runUntilLoginAnswered()) << check.name;
        EXPECT_FALSE(listener_.logins[0].success) << check.name;
        EXPECT_EQ(listener_.logins[0].message, check.message) << check.name;
        EXPECT_FALSE(social_->isLoggedIn()) << check.name;
    }
    // A launcher that hands the page over and exits normally leaves the sign-in waiting.
    listener_.logins.clear();
    startLogin(0, std::chrono::seconds(30), false);
    const AuthorizationRequest request = awaitBrowser();
    // Gives the script time to exit, and the two frames then deliver anything that was queued. An
    // empty list afterwards shows that the exit was not taken for a failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    harness_.stepFrames(2);
    EXPECT_TRUE(listener_.logins.empty());
    const auto page = redirectBrowser(request, request.state);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

TEST_F(BrowserSocialLoginTest, ABrowserThatCannotStartFails) {
    // The program does not exist, so no URL file is written and the test waits for the answer
    // directly, without awaitBrowser.
    start({{"/nonexistent/browser"}, std::chrono::seconds(30), false});
    ASSERT_TRUE(runUntilLoginAnswered());
    EXPECT_FALSE(listener_.logins[0].success);
    EXPECT_EQ(listener_.logins[0].message, "cannot start the browser");
}

TEST_F(BrowserSocialLoginTest, ALogoutClosesTheListenerOfTheRunningSignIn) {
    startLogin(0);
    const AuthorizationRequest request = awaitBrowser();
    social_->logout();
    // Tried before any frame is stepped, so logout itself has to close the listener. The frames
    // after it would deliver a queued answer, and none may come: a logout ends the sign-in
    // silently.
    EXPECT_FALSE(redirectBrowser(request, request.state));
    harness_.stepFrames(3);
    EXPECT_TRUE(listener_.logins.empty());
}

}  // namespace
}  // namespace engine::testing
