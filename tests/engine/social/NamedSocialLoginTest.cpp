/*
 * Exercises a sign-in by name against the harness's fake HTTP client. login() puts a POST on the
 * fake, the test answers it by index, and stepped frames carry the outcome to the recording
 * listener. The fixture covers an accepted name and four answers that must fail; the last test
 * goes through the process-wide SocialLogin instead and has to uninstall it again.
 */
#include <string>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "RecordingSocialListener.h"
#include "engine/director/Director.h"
#include "engine/social/NamedSocialLogin.h"
#include "engine/testing/FakeHttp.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

namespace engine::testing {
namespace {

constexpr const char* kRoot = "http://127.0.0.1:8480/dev-identity";
constexpr const char* kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

class NamedSocialLoginTest : public ::testing::Test {
protected:
    NamedSocialLoginTest() {
        social_.init(kRoot);
        social_.setListener(&listener_);
    }
    void settle() { harness_.stepFrames(3); }

    // Declared before social_, whose initializer takes the main-thread queue from the harness's
    // director.
    Harness harness_;
    LogCapture log_;
    NamedSocialLogin social_{harness_.director().getMainThreadQueue(), "Zoë \"Z\" 李"};
    RecordingSocialListener listener_;
};

TEST_F(NamedSocialLoginTest, SignsInThroughTheProvidersLoginRouteWithTheName) {
    social_.login();
    ASSERT_EQ(harness_.http().requests().size(), 1u);
    const HttpRequest& sent = harness_.http().request(0).request;
    EXPECT_EQ(sent.method, HttpRequest::Method::Post);
    EXPECT_EQ(sent.url, std::string(kRoot) + "/login");
    // Parsing the body, instead of comparing text, shows that the quotes and non-ASCII letters
    // survive the JSON escaping.
    rapidjson::Document body;
    body.Parse(sent.body.c_str());
    ASSERT_TRUE(body.IsObject());
    EXPECT_STREQ(body["name"].GetString(), "Zoë \"Z\" 李");

    harness_.http().answer(0, std::string(R"({"id":"1000000000000007","name":"Zoë \"Z\" 李",)") +
                                  R"("access_token":")" + kToken +
                                  R"(","token_type":"bearer","expires_in":86400})");
    settle();
    ASSERT_EQ(listener_.logins.size(), 1u);
    EXPECT_TRUE(listener_.logins[0].success);
    EXPECT_EQ(social_.getUserId(), "1000000000000007");
    EXPECT_EQ(social_.getUserName(), "Zoë \"Z\" 李");
    EXPECT_EQ(social_.getAccessToken(), kToken);
    EXPECT_FALSE(log_.contains(kToken));
}

TEST_F(NamedSocialLoginTest, ARefusedOrUnreadableAnswerFails) {
    // In turn: an HTTP refusal, no connection at all, a 200 that is not JSON, and a 200 whose JSON
    // has no access_token.
    const HttpResponse answers[] = {
        {false, 400, R"({"error":{"message":"invalid name","code":100}})", "HTTP 400"},
        {false, 0, "", "connection refused"},
        {true, 200, "not json", ""},
        {true, 200, R"({"id":"1000000000000007","name":"Z"})", ""},
    };
    for (std::size_t index = 0; index < std::size(answers); ++index) {
        listener_.logins.clear();
        social_.login();
        // The loop index doubles as the request number because one round sends exactly one
        // request.
        harness_.http().respond(index, answers[index]);
        settle();
        ASSERT_EQ(listener_.logins.size(), 1u) << index;
        EXPECT_FALSE(listener_.logins[0].success) << index;
        EXPECT_FALSE(listener_.logins[0].message.empty()) << index;
        EXPECT_FALSE(social_.isLoggedIn()) << index;
    }
}

TEST(NamedSocialLoginInstallTest, OneCallInstallsItProcessWide) {
    Harness harness;
    NamedSocialLogin::install("Ann Lee");
    ASSERT_TRUE(SocialLogin::hasCurrent());
    SocialLogin::current().init(kRoot);
    SocialLogin::current().login();
    ASSERT_EQ(harness.http().requests().size(), 1u);
    EXPECT_EQ(harness.http().request(0).request.body, R"({"name":"Ann Lee"})");
    // The installed service is process-wide state and would otherwise still be there for the next
    // test.
    SocialLogin::installOwned(nullptr);
    EXPECT_FALSE(SocialLogin::hasCurrent());
}

}  // namespace
}  // namespace engine::testing
