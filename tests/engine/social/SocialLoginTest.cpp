/*
 * Checks the shared social-login behaviour through FakeSocialLogin, whose login outcome a test
 * scripts with acceptLogins() or refuseLogins() before calling login(). Graph and friend requests
 * go to the harness's fake HTTP client, where they are answered by index. Nothing reaches the
 * listener until frames are stepped, so the tests check that it is still empty, call settle(), and
 * then read the recorded results. Session changes in between, such as a logout, a second login or
 * a removed listener, decide whether a late answer still counts.
 */
#include <string>

#include <gtest/gtest.h>

#include "RecordingSocialListener.h"
#include "engine/director/Director.h"
#include "engine/testing/FakeHttp.h"
#include "engine/testing/FakeSocialLogin.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

namespace engine::testing {
namespace {

constexpr const char* kRoot = "http://127.0.0.1:8480/dev-identity";
constexpr const char* kUserId = "1234567890123456";
constexpr const char* kToken = "c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00";

class SocialLoginTest : public ::testing::Test {
protected:
    SocialLoginTest() {
        // The extra slash is deliberate: the URLs expected below have a single slash after the
        // root, so init() has to cope with a root that ends in one.
        social_.init(std::string(kRoot) + "/");
        social_.setListener(&listener_);
        SocialLogin::setCurrent(&social_);
    }
    // The current service is a pointer to a member of this fixture, so it is cleared before that
    // member is destroyed.
    ~SocialLoginTest() override { SocialLogin::setCurrent(nullptr); }

    // Long enough for an answer and the callback it posts.
    void settle() { harness_.stepFrames(3); }
    // A failed ASSERT leaves this helper but not the calling test. It looks at the last login
    // because a test may have recorded an earlier one, as the log test below does.
    void signIn(const std::string& name = "Ann Lee") {
        social_.acceptLogins({kUserId, name, kToken});
        social_.login();
        settle();
        ASSERT_FALSE(listener_.logins.empty());
        ASSERT_TRUE(listener_.logins.back().success);
    }

    Harness harness_;
    LogCapture log_;
    FakeSocialLogin social_{harness_.director().getMainThreadQueue()};
    RecordingSocialListener listener_;
};

TEST_F(SocialLoginTest, ALoginAnswersOnALaterFrameWithTheAccount) {
    social_.acceptLogins({kUserId, "Ann Lee", kToken});
    social_.login();
    EXPECT_TRUE(listener_.logins.empty());
    ASSERT_EQ(social_.loginRequests().size(), 1u);
    EXPECT_EQ(social_.loginRequests()[0], SocialLogin::defaultReadPermissions());
    settle();
    ASSERT_EQ(listener_.logins.size(), 1u);
    EXPECT_TRUE(listener_.logins[0].success);
    EXPECT_TRUE(social_.isLoggedIn());
    EXPECT_EQ(social_.getUserId(), kUserId);
    EXPECT_EQ(social_.getUserName(), "Ann Lee");
    EXPECT_EQ(social_.getAccessToken(), kToken);
}

TEST_F(SocialLoginTest, AFailedLoginReportsItsMessageAndLeavesNoSession) {
    social_.refuseLogins("the browser was closed before signing in");
    social_.login();
    settle();
    ASSERT_EQ(listener_.logins.size(), 1u);
    EXPECT_FALSE(listener_.logins[0].success);
    EXPECT_EQ(listener_.logins[0].message, "the browser was closed before signing in");
    EXPECT_FALSE(social_.isLoggedIn());
    EXPECT_EQ(social_.getAccessToken(), "");
}

TEST_F(SocialLoginTest, GraphRequestsCarryTheTokenAndAnswerByTag) {
    signIn();
    social_.requestGraph("/" + std::string(kUserId) + "/picture", HttpRequest::Method::Get,
                         {{"height", "152"}, {"type", "normal"}, {"redirect", "0"}}, "image");
    social_.fetchFriends();
    ASSERT_EQ(harness_.http().requests().size(), 2u);
    // The parameters keep the order in which they were given, and the token is appended last.
    EXPECT_EQ(harness_.http().request(0).request.url,
              std::string(kRoot) + "/graph/" + kUserId +
                  "/picture?height=152&type=normal&redirect=0&access_token=" + kToken);
    EXPECT_EQ(harness_.http().request(1).request.url,
              std::string(kRoot) + "/graph/" + kUserId + "/friends?access_token=" + kToken);
    // Answered in reverse order of sending, so the results must be matched to their request and
    // not to the order of arrival.
    harness_.http().answer(1, R"({"data":[],"summary":{"total_count":0}})");
    harness_.http().respond(0, {false, 401, R"({"error":{"code":190}})", "HTTP 401"});
    settle();
    ASSERT_EQ(listener_.friendLists.size(), 1u);
    EXPECT_EQ(listener_.friendLists[0], R"({"data":[],"summary":{"total_count":0}})");
    ASSERT_EQ(listener_.graphs.size(), 1u);
    EXPECT_EQ(listener_.graphs[0].tag, "image");
    EXPECT_TRUE(listener_.graphs[0].failed);

    // Request 0 is answered a second time, now with success, and the listener hears of it again
    // under the same tag.
    harness_.http().answer(0, R"({"data":{"url":"http://x/p.png"}})");
    settle();
    ASSERT_EQ(listener_.graphs.size(), 2u);
    EXPECT_EQ(listener_.graphs[1].tag, "image");
    EXPECT_EQ(listener_.graphs[1].text, R"({"data":{"url":"http://x/p.png"}})");
    EXPECT_FALSE(listener_.graphs[1].failed);
}

TEST_F(SocialLoginTest, AnswersForAnEndedSessionOrWithoutAListenerAreDropped) {
    signIn();
    social_.requestGraph("/" + std::string(kUserId), HttpRequest::Method::Get, {}, "me");
    // The request is still unanswered here. Its answer arrives after the session has ended and
    // must not reach the listener.
    social_.logout();
    harness_.http().answer(0, R"({"name":"Ann Lee"})");
    settle();
    EXPECT_TRUE(listener_.graphs.empty());

    // Not signed in: a failure on a later frame, nothing sent.
    social_.requestGraph("/" + std::string(kUserId), HttpRequest::Method::Get, {}, "me");
    EXPECT_TRUE(listener_.graphs.empty());
    settle();
    ASSERT_EQ(listener_.graphs.size(), 1u);
    EXPECT_TRUE(listener_.graphs[0].failed);
    // The one request is the one sent before logout().
    EXPECT_EQ(harness_.http().requests().size(), 1u);

    social_.acceptLogins({kUserId, "Ann Lee", kToken});
    social_.login();
    social_.removeListener();
    settle();
    // The single entry comes from signIn(). The second login still opens a session, although
    // nobody is told about it.
    EXPECT_EQ(listener_.logins.size(), 1u);
    EXPECT_TRUE(social_.isLoggedIn());
}

TEST_F(SocialLoginTest, ANewLoginAbandonsTheOneStillRunning) {
    social_.acceptLogins({kUserId, "Ann Lee", kToken});
    social_.login();
    // Replaces the scripted account while the first login is pending; one report and the name Bob
    // show that the first login never finished.
    social_.acceptLogins({"2000000000000002", "Bob", std::string(64, 'b')});
    social_.login();
    settle();
    ASSERT_EQ(listener_.logins.size(), 1u);
    EXPECT_EQ(social_.getUserName(), "Bob");
}

TEST_F(SocialLoginTest, ASessionWithoutANameReadsMeBeforeReportingSuccess) {
    // With an empty name the login needs a further request for the account, and neither success
    // nor a session is visible until that is answered.
    social_.acceptLogins({kUserId, "", kToken});
    social_.login();
    settle();
    EXPECT_TRUE(listener_.logins.empty());
    EXPECT_FALSE(social_.isLoggedIn());
    ASSERT_EQ(harness_.http().requests().size(), 1u);
    EXPECT_EQ(harness_.http().request(0).request.url,
              std::string(kRoot) + "/graph/" + kUserId + "?access_token=" + kToken);
    harness_.http().answer(0, R"({"id":"1234567890123456","name":"Zoë 李"})");
    settle();
    ASSERT_EQ(listener_.logins.size(), 1u);
    EXPECT_TRUE(listener_.logins[0].success);
    EXPECT_EQ(social_.getUserName(), "Zoë 李");

    // The script still returns an empty name, so this login sends request 1. Its refusal also
    // leaves the earlier session closed.
    social_.login();
    settle();
    harness_.http().respond(1, {false, 401, R"({"error":{"code":190}})", "HTTP 401"});
    settle();
    ASSERT_EQ(listener_.logins.size(), 2u);
    EXPECT_FALSE(listener_.logins[1].success);
    EXPECT_FALSE(social_.isLoggedIn());
}

TEST_F(SocialLoginTest, NoTokenOrIdentifierReachesTheLog) {
    social_.acceptLogins({kUserId, "", kToken});
    social_.login();
    settle();
    // Request 0 is the account read for the missing name. signIn() supplies a name and sends
    // nothing, so the picture is request 1 and the friend list request 2.
    harness_.http().fail(0);
    settle();
    signIn();
    social_.requestGraph("/" + std::string(kUserId) + "/picture", HttpRequest::Method::Get,
                         {{"redirect", "0"}}, "image");
    social_.fetchFriends();
    harness_.http().respond(1, {false, 403, R"({"error":{"code":200}})", "HTTP 403"});
    harness_.http().fail(2);
    settle();
    // Without this check an empty log would let the two searches below pass while proving nothing.
    EXPECT_FALSE(log_.lines().empty());
    EXPECT_FALSE(log_.contains(kToken));
    EXPECT_FALSE(log_.contains(kUserId));
}

}  // namespace
}  // namespace engine::testing
