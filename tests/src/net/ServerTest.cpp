/*
 * Sends requests through Server::connect against a scripted HTTP transport, then checks both the
 * outgoing request and what reaches the completion. The fixture counts the mask callbacks and
 * collects the outcomes. A typical test sends, answers by the index of the request and then steps
 * frames, since the result is delivered during a frame and not at the moment of answering. The
 * last part repeats this with objects that may be destroyed while their requests are still open,
 * using the ServerConnecting registry to keep late completions away from them.
 */
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "engine/testing/Harness.h"
#include "net/CipherUtils.h"
#include "net/NetworkMaskHooks.h"
#include "net/Server.h"
#include "net/ServerConnecting.h"
#include "protocol/Base64.h"
#include "protocol/MessageCodec.h"
#include "tests/support/GameSingletons.h"
#include "tests/support/ScriptedServer.h"

namespace {

struct Outcome {
    bool ok;
    std::string json;
    bool operator==(const Outcome&) const = default;
};

class ServerTest : public ::testing::Test {
protected:
    ServerTest() {
        // The member initialisers have run before this body, so both counters are already 0 when a
        // hook can first fire. The hooks write through `this` and so belong to the current fixture
        // only.
        NetworkMaskHooks::install([this] { ++masksShown_; }, [this] { ++masksRemoved_; });
    }

    // Sends one request whose outcomes are collected in `outcomes_`.
    std::size_t send(const std::string& endpoint, const protocol::ParameterMap& params,
                     bool showMask = true, bool immediate = true) {
        Server::connect(
            endpoint, params,
            [this](bool ok, const std::string& json) {
                outcomes_.push_back({ok, json});
            },
            showMask, immediate);
        // The newest request is last in the list, so its index is the size minus one: the first
        // send of a test returns 0. Tests use this index to answer that particular request.
        return harness_.http().requests().size() - 1;
    }

    GameSingletons singletons_;
    engine::testing::Harness harness_;
    // Built from harness_.http(), so harness_ must stay declared above it; it is also destroyed
    // before the harness for the same reason.
    ScriptedServer server_{harness_.http()};
    std::vector<Outcome> outcomes_;
    int masksShown_ = 0;
    int masksRemoved_ = 0;
};

TEST_F(ServerTest, PostsTheEncryptedParametersToTheEndpointWithTheClientTime) {
    Server::setBaseUrl("http://game.test:8480/");
    // The "pn" value contains '+', '/' and '=', which have a meaning of their own in a form body.
    // It compares equal below only if encoding and parsing bring it back unchanged.
    send("loadinfo", {{"uid", "123"}, {"lt", "1700000000"}, {"pn", "a+b/c=="}});
    send("handshake", {}, false, false);

    const ScriptedServer::Request loadinfo = server_.request(0);
    EXPECT_EQ(loadinfo.url, "http://game.test:8480/slots/loadinfo.do");
    EXPECT_TRUE(loadinfo.wellFormed);
    EXPECT_EQ(loadinfo.parameters,
              (protocol::ParameterMap{{"uid", "123"}, {"lt", "1700000000"}, {"pn", "a+b/c=="}}));
    EXPECT_EQ(loadinfo.bodyTime, harness_.unixTime());
    const auto& captured = harness_.http().request(0).request;
    EXPECT_TRUE(captured.immediate);
    EXPECT_EQ(captured.method, engine::HttpRequest::Method::Post);
    EXPECT_TRUE(captured.body.starts_with("data="));
    EXPECT_TRUE(captured.body.ends_with("&t=" + std::to_string(harness_.unixTime())));

    // With no parameters the request still carries an encrypted JSON object, "{}", rather than an
    // empty data field. The assertion stops the test before the optional is dereferenced.
    const auto emptyBody =
        protocol::MessageCodec::parseRequestBody(harness_.http().request(1).request.body);
    ASSERT_TRUE(emptyBody.has_value());
    EXPECT_EQ(CipherUtils::decrypt(emptyBody->data), "{}");
    EXPECT_FALSE(harness_.http().request(1).request.immediate);
}

TEST_F(ServerTest, EveryRequestCarriesTheTenSecondConnectTimeOutAndTheClientKeepsItsOwn) {
    // Three seconds differs from the ten expected on the requests, so the test can tell a limit
    // set per request from one written into the shared client.
    harness_.http().setConnectTimeout(std::chrono::seconds(3));
    send("loadinfo", {{"lt", "1"}});
    send("handshake", {}, false, false);

    for (const auto& captured : harness_.http().requests()) {
        SCOPED_TRACE(captured.endpoint);
        EXPECT_EQ(captured.request.connectTimeout, std::chrono::seconds(10));
    }
    EXPECT_EQ(harness_.http().getConnectTimeout(), std::chrono::seconds(3))
        << "the process-wide default is not the transport's to change";
}

TEST_F(ServerTest, OnlyAnAnswerWithStatusOkSucceedsAndTheMaskGoesOnEveryOutcome) {
    // A row is answered in one of three ways: `json` is sealed first, `raw` is sent untouched when
    // `json` is nullopt, and a transport failure leaves the body empty whatever the other two
    // hold.
    struct Case {
        const char* name;
        std::optional<std::string> json;  // sealed as the server does; nullopt: `raw` as is
        std::string raw;
        bool transportFails;
        int httpStatus;
        Outcome expected;
    };
    // The irregular spacing would be lost if the answer were parsed and written out again, so it
    // shows that the completion receives the decrypted text itself.
    const std::string spaced = R"( { "status" : "ok", "coins":"5" } )";
    // Rejected rows expect an empty string, so a completion is never handed text from an answer
    // that failed. The block length row is valid Base64 but decodes to 15 bytes, which gets it
    // past the decoding step and makes it fail at decryption.
    const std::vector<Case> cases = {
        {"bare ok", R"({"status":"ok"})", "", false, 200, {true, R"({"status":"ok"})"}},
        {"text passed unchanged", spaced, "", false, 200, {true, spaced}},
        {"fail", R"({"status":"fail"})", "", false, 200, {false, ""}},
        {"upper-case OK", R"({"status":"OK"})", "", false, 200, {false, ""}},
        {"no status", R"({"coins":"5"})", "", false, 200, {false, ""}},
        {"status not a string", R"({"status":1})", "", false, 200, {false, ""}},
        {"not an object", R"(["status","ok"])", "", false, 200, {false, ""}},
        {"not JSON", "status ok", "", false, 200, {false, ""}},
        {"undecodable Base64", std::nullopt, "%%%%", false, 200, {false, ""}},
        {"wrong block length",
         std::nullopt,
         protocol::Base64::encode("fifteen bytes!!"),
         false,
         200,
         {false, ""}},
        {"empty body", std::nullopt, "", false, 200, {false, ""}},
        {"transport failure", std::nullopt, "", true, 0, {false, ""}},
        {"HTTP error", R"({"status":"ok"})", "", false, 500, {false, ""}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The rows share one fixture, so the outcomes and counters are cleared here; otherwise the
        // second row would see two masks shown instead of one.
        outcomes_.clear();
        masksShown_ = masksRemoved_ = 0;
        const std::size_t id = send("spin", {{"lt", "1"}});
        EXPECT_EQ(masksShown_, 1);
        engine::HttpResponse response;
        // The 500 row has a correctly sealed "ok" body, so only the transport flag and the status
        // code can cause its rejection.
        response.succeeded = !testCase.transportFails && testCase.httpStatus == 200;
        response.statusCode = testCase.httpStatus;
        if (!testCase.transportFails) {
            response.body = testCase.json ? ScriptedServer::seal(*testCase.json) : testCase.raw;
        }
        harness_.http().respond(id, response);
        // Answering alone changes nothing visible yet; the mask goes and the completion runs in
        // the frame stepped next.
        EXPECT_EQ(masksRemoved_, 0);
        harness_.stepFrames(1);
        EXPECT_EQ(outcomes_, std::vector<Outcome>{testCase.expected});
        EXPECT_EQ(masksRemoved_, 1);
    }
}

TEST_F(ServerTest, TheMaskIsRemovedWithoutACompletionAndNeverShownWhenNotAsked) {
    // Request 0 has a mask but a null completion, and request 1 has a completion but no mask. The
    // single mask counted below therefore comes from request 0 and the single outcome from request
    // 1.
    Server::connect("reward", {}, nullptr, true, true);
    send("lottery", {}, false);
    server_.fail(0);
    server_.answer(1, R"({"status":"ok"})");
    harness_.stepFrames(1);
    EXPECT_EQ(masksShown_, 1);
    EXPECT_EQ(masksRemoved_, 1);
    EXPECT_EQ(outcomes_, (std::vector<Outcome>{{true, R"({"status":"ok"})"}}));
}

TEST_F(ServerTest, ARepeatedAnswerIsDeliveredOnceAndRemovesTheMaskOnce) {
    const std::size_t id = send("reward", {});
    server_.answer(id, R"({"status":"ok","n":"1"})");
    // The two answers differ in "n", so the outcome shows which one was delivered: the first, with
    // "1". Several frames are stepped so that a second delivery would have time to appear.
    server_.answer(id, R"({"status":"ok","n":"2"})", 1);
    harness_.stepFrames(3);
    EXPECT_EQ(masksRemoved_, 1);
    EXPECT_EQ(outcomes_, (std::vector<Outcome>{{true, R"({"status":"ok","n":"1"})"}}));
}

// A screen as the game writes them: registered while alive, and every completion asks the
// registry before touching it.
class Screen {
public:
    Screen() { ServerConnecting::getInstance()->push(this); }
    ~Screen() { ServerConnecting::getInstance()->pop(this); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void load() {
        Server::connect(
            "loadVIP", {},
            [this](bool ok, const std::string&) {
                // The lambda holds a bare `this`, which dangles once the screen is destroyed. The
                // check must therefore come before any member is used; it passes the pointer
                // without reading through it.
                if (!ServerConnecting::getInstance()->exist(this)) {
                    return;
                }
                answers_.push_back(ok);
            },
            true, true);
    }
    const std::vector<bool>& answers() const { return answers_; }

private:
    std::vector<bool> answers_;
};

TEST_F(ServerTest, LateRepeatedAndReorderedAnswersNeverTouchAScreenThatLeft) {
    auto leaving = std::make_unique<Screen>();
    auto staying = std::make_unique<Screen>();
    // The sending order fixes the indices used below: requests 0 and 1 belong to `leaving`, 2 and
    // 3 to `staying`.
    leaving->load();
    leaving->load();
    staying->load();
    staying->load();

    const std::string ok = R"({"status":"ok"})";
    // Request 3 is answered while request 2 is still open, so `staying` gets its answers in the
    // reverse of the order it sent them.
    server_.answer(3, ok);
    server_.answer(0, ok, 2);
    server_.answer(1, ok);
    server_.answer(1, ok, 1);
    harness_.stepFrames(1);
    EXPECT_EQ(staying->answers(), std::vector<bool>{true});

    // Frames are still to run after this, so a completion of request 0 or 1 that arrived now would
    // find its screen unregistered and freed.
    leaving.reset();
    server_.answer(2, R"({"status":"fail"})");
    server_.answer(0, ok);
    harness_.stepFrames(4);
    // The order is that of arrival: true from request 3 in the first frame, then false from
    // request 2.
    EXPECT_EQ(staying->answers(), (std::vector<bool>{true, false}));
    // Each request removes its mask once, repeated answers included.
    EXPECT_EQ(masksShown_, 4);
    EXPECT_EQ(masksRemoved_, 4);
}

}  // namespace
