#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameUnixClock.h"
#include "engine/director/Director.h"
#include "engine/social/NamedSocialLogin.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "tests/e2e/GameServerTest.h"

namespace {

const std::string kDevice = "e2e-device-0001";

// The client's session against the reference server on loopback: a fresh SQLite file, the
// libcurl HTTP client, frames stepped by the harness until the answers are in.
class SessionEndToEndTest : public GameServerTest<GameUnixClock> {
protected:
    // The server reads the client's virtual clock, so the two never drift apart however many
    // frames a wait runs.
    SessionEndToEndTest() : GameServerTest(kDevice, "slots-e2e") {}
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
