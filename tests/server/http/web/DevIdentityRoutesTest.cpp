/*
 * Tests the development sign-in provider that the server can host itself: logging in by name,
 * reading the account through graph-style paths, and the browser page that hands a token to a
 * local application. A login returns an account id and a token; the graph requests then need both,
 * and the game server accepts them as a social login. Later tests cover who may reach the provider
 * at all and how many tokens one address gets. Token lifetimes follow the server's clock, which
 * the tests advance by hand.
 */
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "../../TestDatabase.h"
#include "../TestServer.h"
#include "protocol/Base64.h"
#include "server/base/Logger.h"
#include "server/http/web/DevIdentityRoutes.h"
#include "server/services/session/DevIdentityService.h"

namespace server::testing {
namespace {

class DevIdentityRoutesTest : public ::testing::Test {
protected:
    struct Login {
        std::string id;
        std::string token;
    };

    // Turns a missing answer or invalid JSON into a null document, so callers can check the type
    // instead of handling errors.
    static rapidjson::Document parse(const httplib::Result& answer) {
        rapidjson::Document document;
        if (!answer || document.Parse(answer->body.c_str()).HasParseError()) {
            document.SetNull();
        }
        return document;
    }
    httplib::Result postLogin(const std::string& body) {
        return client_.Post("/dev-identity/login", body, "application/json");
    }
    // The name goes into the JSON unescaped, so it must not contain quotes or backslashes. ASSERT
    // macros cannot be used in a function that returns a value, hence the EXPECT followed by an
    // empty Login.
    Login login(const std::string& name) {
        const auto document = parse(postLogin(R"({"name":")" + name + R"("})"));
        EXPECT_TRUE(document.IsObject() && document.HasMember("access_token")) << name;
        if (!document.IsObject() || !document.HasMember("access_token")) {
            return {};
        }
        return {document["id"].GetString(), document["access_token"].GetString()};
    }
    // The token comes last in the query, so a test can append further parameters to it, as in
    // token + "&redirect=0".
    httplib::Result graph(const std::string& path, const std::string& token) {
        return client_.Get("/dev-identity/graph" + path + "?access_token=" + token);
    }
    std::string serverUrl() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }

    // The server must be declared before the client, because members are initialised in this order
    // and the client needs the port.
    TestServer server_;
    httplib::Client client_{"127.0.0.1", server_.port()};
};

TEST_F(DevIdentityRoutesTest, ANameSignsInToTheSameAccountWithFreshTokens) {
    const auto answer = postLogin(R"({"name":"Ann Lee"})");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    const auto document = parse(answer);
    const std::string id = document["id"].GetString();
    // The id is 16 decimal digits, kept as a string.
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_STREQ(document["name"].GetString(), "Ann Lee");
    EXPECT_EQ(std::string(document["access_token"].GetString()).size(), 64u);
    EXPECT_EQ(document["expires_in"].GetInt64(), 86400);

    // The account is found by its name, so the id stays the same while each login issues another
    // token.
    const Login again = login("Ann Lee");
    EXPECT_EQ(again.id, id);
    EXPECT_NE(again.token, document["access_token"].GetString());
    // Names are compared with their case, so this login opens a second account.
    EXPECT_NE(login("ann lee").id, id);
}

TEST_F(DevIdentityRoutesTest, GraphReadsNeedTheAccountsOwnUnexpiredToken) {
    const Login ann = login("Ann Lee");
    const Login bob = login("Bob");
    auto me = parse(graph("/" + ann.id, ann.token));
    EXPECT_EQ(me["id"].GetString(), ann.id);
    EXPECT_STREQ(me["name"].GetString(), "Ann Lee");
    // The token may also travel in the Authorization header instead of the query.
    httplib::Headers bearer{{"Authorization", "Bearer " + ann.token}};
    const auto withHeader = client_.Get("/dev-identity/graph/" + ann.id, bearer);
    ASSERT_TRUE(withHeader);
    EXPECT_EQ(withHeader->status, 200);

    // Checks both levels of an error: the HTTP status and the code in the JSON body. A missing,
    // unknown or expired token gives 401 with 190; a valid token of another account gives 403 with
    // 200.
    const auto refusal = [&](const httplib::Result& answer, int status, int code) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, status);
        EXPECT_EQ(parse(answer)["error"]["code"].GetInt(), code);
    };
    refusal(client_.Get("/dev-identity/graph/" + ann.id), 401, 190);
    refusal(graph("/" + ann.id, "0123"), 401, 190);
    refusal(graph("/" + ann.id, bob.token), 403, 200);
    refusal(graph("/" + ann.id + "/friends", bob.token), 403, 200);
    // The token was issued for 86400 seconds and is already refused at exactly that age.
    server_.clock().advance(86400);
    refusal(graph("/" + ann.id, ann.token), 401, 190);
}

TEST_F(DevIdentityRoutesTest, ThePictureIsADrawnPortraitOfTheName) {
    const Login ann = login("Ann Lee");
    // With redirect=0 the answer is JSON describing the picture; without it, further down, the
    // same URL arrives as a redirect.
    const auto answer = parse(graph("/" + ann.id + "/picture",
                                    ann.token + "&height=152&width=152&type=normal&redirect=0"));
    ASSERT_TRUE(answer.IsObject() && answer.HasMember("data"));
    const std::string url = answer["data"]["url"].GetString();
    // The initials come from the two words of the name: "Ann Lee" gives AL. The account id,
    // prefixed with d, is the portrait's key.
    EXPECT_EQ(url, serverUrl() + "/avatars/d" + ann.id + "-AL.png");
    EXPECT_EQ(answer["data"]["width"].GetInt(), 152);
    EXPECT_FALSE(answer["data"]["is_silhouette"].GetBool());
    // The client already knows the host, so the server's address is cut off to leave the path.
    const auto picture = client_.Get(url.substr(serverUrl().size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

    const auto redirect = graph("/" + ann.id + "/picture", ann.token);
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->status, 302);
    EXPECT_EQ(redirect->get_header_value("Location"), url);
}

TEST_F(DevIdentityRoutesTest, FriendsAreTheOtherAccounts) {
    const Login ann = login("Ann Lee");
    const Login bob = login("Bob");
    // Nobody has to be befriended: Bob is listed because his account exists, and Ann is left out
    // of her own list.
    const auto friends = parse(graph("/" + ann.id + "/friends", ann.token));
    ASSERT_EQ(friends["data"].Size(), 1u);
    EXPECT_EQ(friends["data"][0]["id"].GetString(), bob.id);
    EXPECT_STREQ(friends["data"][0]["name"].GetString(), "Bob");
    EXPECT_EQ(friends["summary"]["total_count"].GetInt(), 1);
}

TEST_F(DevIdentityRoutesTest, MalformedLoginsAreRefused) {
    // A name of 65 characters has to be refused as too long.
    const std::string longName(65, 'a');
    for (const std::string& body :
         {std::string(), std::string("{}"), std::string("[]"), std::string(R"({"name":7})"),
          std::string(R"({"name":""})"), std::string(R"({"name":" Ann"})"),
          std::string(R"({"name":"Ann "})"), std::string(R"({"name":"a\u0001"})"),
          R"({"name":")" + longName + R"("})"}) {
        const auto answer = postLogin(body);
        ASSERT_TRUE(answer) << body;
        EXPECT_EQ(answer->status, 400) << body;
        EXPECT_EQ(parse(answer)["error"]["code"].GetInt(), 100) << body;
    }
}

TEST_F(DevIdentityRoutesTest, TheSignedInAccountsPortraitIsWhatOthersSee) {
    const Login ann = login("Ann Lee");
    const std::string url =
        parse(graph("/" + ann.id + "/picture", ann.token + "&redirect=0"))["data"]["url"]
            .GetString();
    // Signs in to the game with the provider's id and token, and passes the portrait's URL as the
    // picture of the account.
    const std::string uid = server_
                                .ok("login", TestServer::socialLoginParameters(
                                                 {ann.id, ann.token}, "Ann Lee", url))["uid"]
                                .GetString();
    const auto board = server_.ok("loadRank", {{"me", uid}, {"what", "1"}});
    ASSERT_EQ(board["list"].Size(), 1u);
    // The ranking sends the URL in Base64, but otherwise unchanged.
    EXPECT_EQ(board["list"][0]["image"].GetString(), protocol::Base64::encode(url));
}

// An application on the same machine would listen here; the tests only compare the address and
// never open it.
constexpr const char* kLoopbackRedirect = "http://127.0.0.1:45678/callback";
constexpr const char* kState = "0123456789abcdef0123456789abcdef";

TEST_F(DevIdentityRoutesTest, TheAuthorizationPageIsAFormForALoopbackRedirectOnly) {
    // The redirect is percent-encoded in the query, while the form below must contain it decoded.
    const auto page = client_.Get(std::string("/dev-identity/authorize?redirect_uri=") +
                                  "http%3A%2F%2F127.0.0.1%3A45678%2Fcallback&state=" + kState);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
    EXPECT_NE(page->body.find("<form method=\"post\" action=\"authorize\">"), std::string::npos);
    // The form carries state and redirect along as field values, so submitting it sends both back.
    EXPECT_NE(page->body.find(std::string("value=\"") + kState + "\""), std::string::npos);
    EXPECT_NE(page->body.find(std::string("value=\"") + kLoopbackRedirect + "\""),
              std::string::npos);

    const std::vector<std::pair<std::string, std::string>> refused{
        {"http://evil.example/callback", kState},
        {"http://127.0.0.1.evil.example:80/callback", kState},
        {"http://127.0.0.1@evil.example:80/callback", kState},
        {"https://127.0.0.1:45678/callback", kState},
        {"http://localhost:45678/callback", kState},
        {"http://127.0.0.1:0/callback", kState},
        {"http://127.0.0.1:70000/callback", kState},
        {"http://127.0.0.1:45678/callback?next=http://evil.example", kState},
        {"http://127.0.0.1:45678", kState},
        {kLoopbackRedirect, ""},
        {kLoopbackRedirect, "short"},
        {kLoopbackRedirect, "0123456789\"><script>alert(1)</script>"},
    };
    for (const auto& [redirect, state] : refused) {
        httplib::Params query{{"redirect_uri", redirect}, {"state", state}};
        const auto answer = client_.Get("/dev-identity/authorize", query, {});
        ASSERT_TRUE(answer) << redirect;
        EXPECT_EQ(answer->status, 400) << redirect << " " << state;
        // A refused request gets no form to submit, and the error page must not repeat the state's
        // markup.
        EXPECT_EQ(answer->body.find("<form"), std::string::npos) << redirect;
        EXPECT_EQ(answer->body.find("<script>"), std::string::npos) << state;
    }
    // The IPv6 loopback address is accepted too, in the brackets a URL requires.
    const auto ipv6 = client_.Get(
        "/dev-identity/authorize",
        httplib::Params{{"redirect_uri", "http://[::1]:5000/done"}, {"state", kState}}, {});
    ASSERT_TRUE(ipv6);
    EXPECT_EQ(ipv6->status, 200);
}

TEST_F(DevIdentityRoutesTest, SubmittingTheFormRedirectsTheTokenAndStateToTheLoopback) {
    const httplib::Params form{
        {"name", "Ann Lee"}, {"redirect_uri", kLoopbackRedirect}, {"state", kState}};
    const auto answer = client_.Post("/dev-identity/authorize", form);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 302);
    const std::string location = answer->get_header_value("Location");
    const std::string prefix =
        std::string(kLoopbackRedirect) + "?state=" + kState + "&access_token=";
    // Must hold before the cuts below, because they count from the end of this prefix: first the
    // 64 characters of the token, then what remains.
    ASSERT_TRUE(location.starts_with(prefix)) << location;
    const std::string token = location.substr(prefix.size(), 64);
    const std::string rest = location.substr(prefix.size() + 64);
    // Logging in again by name finds the id. It issues a second token but leaves the one from the
    // redirect valid, as the last check shows.
    const std::string id = login("Ann Lee").id;
    EXPECT_EQ(rest, "&user_id=" + id + "&expires_in=86400");
    EXPECT_EQ(graph("/" + id, token)->status, 200);

    // A bad name shows the form again with the error; a foreign redirect gets no redirect.
    const auto blank = client_.Post(
        "/dev-identity/authorize",
        httplib::Params{{"name", " "}, {"redirect_uri", kLoopbackRedirect}, {"state", kState}});
    // The redirect was good here, so the user can correct the name on the same page.
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->status, 400);
    EXPECT_NE(blank->body.find("id=\"error\""), std::string::npos);
    EXPECT_NE(blank->body.find("<form"), std::string::npos);
    const auto foreign = client_.Post(
        "/dev-identity/authorize",
        httplib::Params{
            {"name", "Ann Lee"}, {"redirect_uri", "http://evil.example/cb"}, {"state", kState}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 400);
    // An address that was not accepted must not receive even an error by redirect.
    EXPECT_FALSE(foreign->has_header("Location"));
}

TEST_F(DevIdentityRoutesTest, AnAccountKeepsOnlyItsNewestTokens) {
    const Login first = login("Ann Lee");
    Login last;
    // With the first login this makes kMaxTokensPerIdentity + 3 tokens, so three have to be
    // dropped.
    for (int again = 0; again < DevIdentityService::kMaxTokensPerIdentity + 2; ++again) {
        // Gives each token a time of its own, so that it is clear which ones are the newest.
        server_.clock().advance(1);
        last = login("Ann Lee");
    }
    std::int64_t tokens = 0;
    server_.store().read([&](Transaction& transaction) {
        // Counts the whole table, which works because Ann's is the only account in this test.
        tokens = transaction.queryOne("SELECT COUNT(*) FROM dev_identity_tokens")->integer(0);
        return true;
    });
    EXPECT_EQ(tokens, DevIdentityService::kMaxTokensPerIdentity);
    EXPECT_EQ(graph("/" + last.id, last.token)->status, 200);
    EXPECT_EQ(graph("/" + first.id, first.token)->status, 401) << "the oldest token was dropped";
}

// A proxy on this machine makes every peer look local, so "auto" admits only requests that no
// proxy forwarded; slots-proxy does not forward the provider's paths at all.
TEST_F(DevIdentityRoutesTest, ForwardedRequestsAreNotServed) {
    // The test client itself connects from the loopback address, so this header alone makes the
    // difference.
    const httplib::Headers forwarded{{"X-Forwarded-For", "203.0.113.9"}};
    const auto answer =
        client_.Post("/dev-identity/login", forwarded, R"({"name":"Ann"})", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    const auto page = client_.Get(std::string("/dev-identity/authorize?redirect_uri=") +
                                      "http%3A%2F%2F127.0.0.1%3A45678%2Fcallback&state=" + kState,
                                  forwarded);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 404);
    // Signing in without the header succeeds, so the read below has a valid token and is turned
    // away only for being forwarded.
    const Login ann = login("Ann");
    const auto read =
        client_.Get("/dev-identity/graph/" + ann.id + "?access_token=" + ann.token, forwarded);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 404);
}

// Calls the decision directly with made-up peers, since a test client can only connect from this
// machine.
TEST(DevIdentityAccessTest, EachRequestIsJudgedByItsOwnPeer) {
    const auto request = [](std::string peer, std::string forwardedFor) {
        WebRequest web;
        web.peerAddress = std::move(peer);
        web.forwardedFor = std::move(forwardedFor);
        return web;
    };
    const auto local = DevIdentityAccess::LoopbackPeers;
    EXPECT_TRUE(DevIdentityRoutes::admits(local, request("127.0.0.1", "")));
    EXPECT_TRUE(DevIdentityRoutes::admits(local, request("::1", "")));
    EXPECT_FALSE(DevIdentityRoutes::admits(local, request("203.0.113.9", "")));
    EXPECT_FALSE(DevIdentityRoutes::admits(local, request("10.0.0.4", "")));
    EXPECT_FALSE(DevIdentityRoutes::admits(local, request("127.0.0.1", "203.0.113.9")));
    // Everyone admits a distant peer, and Off refuses even a local one.
    EXPECT_TRUE(DevIdentityRoutes::admits(DevIdentityAccess::Everyone, request("203.0.113.9", "")));
    EXPECT_FALSE(DevIdentityRoutes::admits(DevIdentityAccess::Off, request("127.0.0.1", "")));
}

// Every login stores a token that no account vouches for, by the login route or the sign-in page.
TEST(DevIdentityLimitTest, AnAddressGetsOnlySoManyTokens) {
    // The third limit governs these logins. The zeros before it do not hold back the two logins
    // that are served.
    TestServer server(ClientLimits{0, 0, 1, {}});  // bursts of 2
    int served = 0;
    int limited = 0;
    // Each attempt uses another name, so the count belongs to the address and not to an account.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const auto answer = server.client().Post("/dev-identity/login",
                                                 "{\"name\":\"N" + std::to_string(attempt) + "\"}",
                                                 "application/json");
        ASSERT_TRUE(answer);
        served += answer->status == 200 ? 1 : 0;
        limited += answer->status == 429 ? 1 : 0;
    }
    EXPECT_EQ(served, 2);
    EXPECT_EQ(limited, 2);

    // The sign-in page draws on the same allowance, which the logins above have used up, so its
    // first request is already refused. The browser gets a page with the error instead of a
    // redirect.
    const auto page = server.client().Post(
        "/dev-identity/authorize",
        httplib::Params{{"name", "Ann"}, {"redirect_uri", kLoopbackRedirect}, {"state", kState}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 429);
    EXPECT_FALSE(page->has_header("Location"));
    EXPECT_NE(page->body.find("id=\"error\""), std::string::npos);
}

// Builds the server by hand, because this test needs settings with the provider switched off. The
// database, settings and clock are declared before the server and so are destroyed after it.
TEST(DevIdentityRoutesSettingTest, AServerWithoutTheProviderDoesNotServeIt) {
    TestDatabase database;
    GameServerSettings settings;
    settings.database = database.location();
    // Port 0 lets the system choose a free port, which is known only after start().
    settings.port = 0;
    settings.cipherPass = std::string(TestServer::kPass);
    settings.devIdentity = DevIdentityAccess::Off;
    ManualClock clock(TestServer::kStartTime);
    GameServer server(settings, clock, Logger::silent());
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    httplib::Client client("127.0.0.1", server.port());
    const auto answer = client.Post("/dev-identity/login", R"({"name":"Ann"})", "application/json");
    ASSERT_TRUE(answer);
    // With the provider off, its paths answer like paths that do not exist.
    EXPECT_EQ(answer->status, 404);
}

}  // namespace
}  // namespace server::testing
