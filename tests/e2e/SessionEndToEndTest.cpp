#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "engine/director/Director.h"
#include "engine/network/CurlHttpClient.h"
#include "engine/social/NamedSocialLogin.h"
#include "engine/testing/Harness.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "tests/support/FrameWait.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace {

const std::string kDevice = "e2e-device-0001";

// The client's session against the reference server on loopback: a fresh SQLite file, the
// libcurl HTTP client, frames stepped by the harness until the answers are in.
class SessionEndToEndTest : public ::testing::Test {
protected:
    SessionEndToEndTest() {
        server::GameServerSettings settings;
        settings.database = "sqlite:" + folder_ / "players.db";
        settings.port = 0;
        settings.cipherPass = std::string(config::kCipherPass);
        settings.workerThreads = 4;
        settings.readConnections = 2;
        server_ = std::make_unique<server::GameServer>(settings, clock_, server::Logger::silent());
        std::string error;
        started_ = server_->start(error);
        EXPECT_TRUE(started_) << error;
        Server::setBaseUrl(server_->baseUrl());
        engine::HttpClient::setCurrent(curl_.get());
    }
    ~SessionEndToEndTest() override {
        engine::HttpClient::setCurrent(&harness_.http());
        Server::setBaseUrl(config::kServerUrl);
        Server::serverDisconnect();
        // Closing the client's keep-alive connections first lets the server stop at once.
        curl_.reset();
        server_->stop();
    }
    bool stepUntil(const std::function<bool()>& done) {
        return FrameWait::stepUntilArrived(harness_, done);
    }

    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_{kDevice};
    TemporaryDirectory folder_{"slots-e2e"};
    server::ManualClock clock_{harness_.unixTime()};
    std::unique_ptr<server::GameServer> server_;
    bool started_ = false;
    std::unique_ptr<engine::CurlHttpClient> curl_ =
        std::make_unique<engine::CurlHttpClient>(harness_.director().getMainThreadQueue());
};

TEST_F(SessionEndToEndTest, HandshakeGuestLoginAndRecordLoadAgainstTheReferenceServer) {
    ASSERT_TRUE(started_);
    harness_.events().start({RecordEvents::kInfoLoad, RecordEvents::kCoinChange});

    Server::serverHandshake();
    ASSERT_TRUE(stepUntil([] { return Server::getServerTime() > 0; }));
    EXPECT_GE(Server::getServerTime(), clock_.now());

    std::vector<bool> outcomes;
    Server::changePassport(PassportType::Guest, kDevice, "", "",
                           [&outcomes](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(stepUntil([&outcomes] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    const std::string idCode = Server::getIDCode();
    EXPECT_EQ(idCode.size(), 13u);  // the client keeps and sends the longer codes as they are
    EXPECT_EQ(Server::getJoinTime(), clock_.now());
    EXPECT_GT(Server::getUserCoins(), 0.0);
    EXPECT_EQ(harness_.events().names(),
              (std::vector<std::string>{RecordEvents::kCoinChange, RecordEvents::kInfoLoad}));

    // The same device signs in as the same guest, and its record loads again.
    outcomes.clear();
    Server::changePassport(PassportType::Guest, kDevice, "", "",
                           [&outcomes](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(stepUntil([&outcomes] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(Server::getIDCode(), idCode);
}

class LoginOutcome final : public engine::SocialLoginListener {
public:
    void onLogin(bool success, const std::string& /*message*/) override {
        outcomes.push_back(success);
    }
    std::vector<bool> outcomes;
};

// The social login from the service to the game: the provider's token travels as "tk" and is
// what lets the account in; its public identifier alone does not.
TEST_F(SessionEndToEndTest, ASocialLoginNeedsTheProvidersTokenForTheAccount) {
    ASSERT_TRUE(started_);
    Server::serverHandshake();
    ASSERT_TRUE(stepUntil([] { return Server::getServerTime() > 0; }));
    engine::NamedSocialLogin social(harness_.director().getMainThreadQueue(), "Ann Lee");
    social.init(server_->baseUrl() + "/dev-identity");
    LoginOutcome listener;
    social.setListener(&listener);
    social.login();
    ASSERT_TRUE(stepUntil([&listener] { return !listener.outcomes.empty(); }));
    ASSERT_EQ(listener.outcomes, std::vector<bool>{true});

    std::vector<bool> outcomes;
    const auto record = [&outcomes](bool ok) { outcomes.push_back(ok); };
    Server::changePassport(PassportType::Facebook, social.getUserId(), social.getUserName(), "",
                           record, social.getAccessToken());
    ASSERT_TRUE(stepUntil([&outcomes] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    const std::string idCode = Server::getIDCode();
    EXPECT_EQ(idCode.size(), 13u);

    // Someone who only knows the identifier gets nowhere.
    outcomes.clear();
    Server::changePassport(PassportType::Facebook, social.getUserId(), "Mallory", "", record);
    ASSERT_TRUE(stepUntil([&outcomes] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(Server::getIDCode(), "");
}

}  // namespace
