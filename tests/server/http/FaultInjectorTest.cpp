/*
 * Runs a real GameServer on loopback with chosen fault rules and looks at both sides of an
 * exchange: what the client receives and what the database keeps. A test starts the server, sends
 * requests through post or accepted, then counts rows. Rules can also be swapped on the running
 * server, which lets a test create a player first and spoil a later request. The manual clock is
 * never advanced here, so "lt" stays the same throughout a test.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>
#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "../StoreQueries.h"
#include "../TestDatabase.h"
#include "protocol/MessageCodec.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "server/http/FaultInjector.h"
#include "server/store/Store.h"

namespace server::testing {
namespace {

// Shared by the server's settings and the test's codec; if they differed, neither side could open
// the other's messages.
constexpr std::string_view kPass = "Test-Pass-For-Codec";
constexpr const char* kDevice = "device-under-test";

// A real server on loopback with the faults a test names, and a client that reads its answers
// as the game does: a failed exchange, or the body opened by the client's codec.
class FaultInjectorTest : public ::testing::Test {
protected:
    // Can be called more than once in a test, after dropping the old server. The database belongs
    // to the fixture, so rows carry over from one server to the next.
    void start(const std::vector<std::string>& faults) {
        GameServerSettings settings;
        settings.database = database_.location();
        // Zero lets the system pick a free port, which is known only after the start; the client
        // is therefore created last.
        settings.port = 0;
        settings.cipherPass = std::string(kPass);
        settings.workerThreads = 4;
        settings.readConnections = 2;
        settings.faults = rules(faults);
        server_ = std::make_unique<GameServer>(settings, clock_, Logger::silent());
        std::string error;
        ASSERT_TRUE(server_->start(error)) << error;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        client_->set_read_timeout(5, 0);
    }
    static std::vector<FaultRule> rules(const std::vector<std::string>& texts) {
        std::vector<FaultRule> result;
        for (const std::string& text : texts) {
            std::string error;
            auto rule = FaultRule::parse(text, error);
            EXPECT_TRUE(rule) << error;
            // A text that does not parse fails the test but still adds a default rule, so the list
            // keeps its length.
            result.push_back(rule.value_or(FaultRule{}));
        }
        return result;
    }
    // Swaps the rules without a restart, so the port, the client and the stored rows stay as they
    // are.
    void setFaults(const std::vector<std::string>& faults) {
        std::string error;
        ASSERT_TRUE(server_->setFaults(rules(faults), error)) << error;
    }

    protocol::ParameterMap handshake() const { return {{"did", kDevice}, {"lt", lt()}}; }
    // With the clock standing still, two calls give equal parameters, which the server takes for
    // the same request.
    protocol::ParameterMap login() const {
        return {{"pt", "0"}, {"pa", kDevice}, {"pn", ""}, {"pi", ""}, {"pf", "2"}, {"lt", lt()}};
    }
    std::string lt() const { return std::to_string(clock_.now()); }

    // The raw answer body, or nothing when the exchange failed.
    std::optional<std::string> post(const std::string& endpoint,
                                    const protocol::ParameterMap& parameters) {
        const std::string body =
            protocol::MessageCodec::requestBody(codec_.sealParameters(parameters), clock_.now());
        auto result = client_->Post("/slots/" + endpoint + ".do", body, "text/plain");
        // Any status but 200 counts as a failed exchange, so a caller cannot tell it from a closed
        // connection.
        if (!result || result->status != 200) {
            return std::nullopt;
        }
        return result->body;
    }
    // The answer the client accepts, parsed; null when it refuses it or none came.
    rapidjson::Document accepted(const std::string& endpoint,
                                 const protocol::ParameterMap& parameters) {
        rapidjson::Document document;
        const auto body = post(endpoint, parameters);
        // openAnswer is stricter than open: it also turns down a sealed fail and text that is not
        // JSON, so both end up as null here.
        const auto text = body ? codec_.openAnswer(*body) : std::nullopt;
        if (!text || document.Parse(text->c_str()).HasParseError()) {
            document.SetNull();
        }
        return document;
    }
    std::int64_t count(const std::string& table) {
        return StoreQueries::integer(*server_->store(), "SELECT COUNT(*) FROM " + table);
    }
    // Nothing a handshake or a login writes was kept.
    void expectNothingStored() {
        EXPECT_EQ(count("devices"), 0);
        EXPECT_EQ(count("players"), 0);
        EXPECT_EQ(count("request_replies"), 0);
    }

    TestDatabase database_;
    ManualClock clock_{1'800'000'000};
    protocol::MessageCodec codec_{kPass};
    // Declared after the database and the clock so that it is destroyed, and thereby stopped,
    // before them.
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(FaultInjectorTest, WithoutFaultsEveryAnswerIsTheServersOwn) {
    EXPECT_TRUE(GameServerSettings{}.faults.empty());
    start({});
    const auto answer = accepted("handshake", handshake());
    ASSERT_TRUE(answer.IsObject());
    EXPECT_STREQ(answer["did"].GetString(), kDevice);
    EXPECT_EQ(answer["lt"].GetString(), lt());
    EXPECT_TRUE(accepted("login", login()).IsObject());
}

TEST_F(FaultInjectorTest, TheStartAnnouncesFaultsAboveEveryLogLevel) {
    std::vector<std::string> lines;
    // At this level ordinary start messages are dropped, so the one line expected below can only
    // be the announcement.
    Logger errorsOnly([&lines](std::string_view line) { lines.emplace_back(line); },
                      Logger::Level::Error);
    GameServerSettings settings;
    settings.database = database_.location();
    settings.port = 0;
    settings.cipherPass = std::string(kPass);
    settings.faults = rules({"spin:lost:every=3"});
    GameServer server(settings, clock_, errorsOnly);
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(
        lines[0].find("level=error event=fault_injection_enabled faults=\"spin:lost:every=3\""),
        std::string::npos)
        << lines[0];
}

TEST_F(FaultInjectorTest, AnswersThatNeverArriveLeaveNothingBehind) {
    for (const char* fault : {"login:close", "login:hang:50"}) {
        SCOPED_TRACE(fault);
        start({fault});
        EXPECT_FALSE(post("login", login()));
        expectNothingStored();
        // Stops this server before the next round opens the same database.
        server_.reset();
    }
}

TEST_F(FaultInjectorTest, AHeldConnectionOutlastsTheClientAndEndsWhenTheServerStops) {
    start({"login:hang:300000"});
    // 200,000 microseconds, or 0.2 seconds, against a hold of 300,000 milliseconds. It has to
    // follow start, which creates the client with five seconds.
    client_->set_read_timeout(0, 200'000);
    EXPECT_FALSE(post("login", login()));
    expectNothingStored();
    // Released by the stop: the held worker does not keep the server up for five minutes.
    server_.reset();
}

TEST_F(FaultInjectorTest, GarbageIsABodyTheClientCannotOpen) {
    // Each kind breaks a later stage of reading: the Base64 text, the length of the cipher text,
    // then the JSON inside a properly sealed body.
    start({"handshake:garbage:base64", "login:garbage:length", "loadinfo:garbage:json"});
    const auto notBase64 = post("handshake", handshake());
    ASSERT_TRUE(notBase64);
    EXPECT_FALSE(codec_.open(*notBase64));
    const auto shortBlock = post("login", login());
    ASSERT_TRUE(shortBlock);
    EXPECT_FALSE(codec_.open(*shortBlock));
    const auto notJson = post("loadinfo", {{"uid", "ABCDEFGH"}, {"lt", lt()}});
    ASSERT_TRUE(notJson);
    // This one does open, which shows that the pass was right and only the content is unusable.
    ASSERT_TRUE(codec_.open(*notJson));
    EXPECT_FALSE(codec_.openAnswer(*notJson));
    expectNothingStored();
}

TEST_F(FaultInjectorTest, AFailIsTheServersOwnRefusalAndChangesNothing) {
    start({"login:fail"});
    const auto body = post("login", login());
    ASSERT_TRUE(body);
    EXPECT_EQ(codec_.open(*body), R"({"status":"fail"})");
    expectNothingStored();
}

TEST_F(FaultInjectorTest, SpoiltEchoesAreOutsideWhatTheClientAcceptsAndNothingIsCommitted) {
    start({"handshake:foreign-did", "login:stale-lt:90"});
    const auto handshakeAnswer = accepted("handshake", handshake());
    ASSERT_TRUE(handshakeAnswer.IsObject());
    EXPECT_STRNE(handshakeAnswer["did"].GetString(), kDevice);
    // Only the device is foreign; the time is still echoed correctly, so the rule spoils a single
    // field.
    EXPECT_EQ(handshakeAnswer["lt"].GetString(), lt());

    const auto loginAnswer = accepted("login", login());
    ASSERT_TRUE(loginAnswer.IsObject());
    EXPECT_EQ(std::stoll(loginAnswer["lt"].GetString()), clock_.now() - 90);
    // The answer names a player although, as the next check shows, no such player was kept.
    EXPECT_GT(std::string(loginAnswer["uid"].GetString()).size(), 0U);
    expectNothingStored();
}

TEST_F(FaultInjectorTest, AnHttpErrorIsTheStatusWithoutABodyAndChangesNothing) {
    start({"login:http-error"});
    // Posts directly because post would turn the 500 into no value and hide the status and the
    // empty body.
    const std::string body =
        protocol::MessageCodec::requestBody(codec_.sealParameters(login()), clock_.now());
    const auto result = client_->Post("/slots/login.do", body, "text/plain");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 500);
    EXPECT_TRUE(result->body.empty());
    expectNothingStored();
}

TEST_F(FaultInjectorTest, AForeignUidNamesAnotherPlayerAndCommitsNothing) {
    start({});
    const auto player = accepted("login", login());
    ASSERT_TRUE(player.IsObject());
    const std::string idCode = player["uid"].GetString();
    // The login has already stored a reply, so the spoiled request is measured against this count
    // and not against zero.
    const std::int64_t replies = count("request_replies");
    setFaults({"timebonus:foreign-uid"});
    const auto answer = accepted("timebonus", {{"me", idCode}, {"lt", lt()}});
    ASSERT_TRUE(answer.IsObject());
    EXPECT_STREQ(answer["status"].GetString(), "ok");
    EXPECT_NE(answer["uid"].GetString(), idCode);
    EXPECT_EQ(count("request_replies"), replies);
    setFaults({});
    // Same player and same "lt" as the spoiled request, which left no reply behind and so does not
    // stand in the way of a normal answer.
    EXPECT_TRUE(accepted("timebonus", {{"me", idCode}, {"lt", lt()}}).IsObject());
}

TEST_F(FaultInjectorTest, AStaleEchoOnAnAnswerWithoutOneIsARefusal) {
    start({});
    const auto player = accepted("login", login());
    ASSERT_TRUE(player.IsObject());
    setFaults({"loadinfo:stale-lt"});
    // A loadinfo answer has no "lt" to make stale, so the rule yields a refusal, which accepted
    // reports as null.
    EXPECT_TRUE(accepted("loadinfo", {{"uid", player["uid"].GetString()}, {"lt", lt()}}).IsNull());
}

TEST_F(FaultInjectorTest, ADelayedAnswerIsTheRealOneAndCommits) {
    start({"login:delay:50"});
    const auto answer = accepted("login", login());
    ASSERT_TRUE(answer.IsObject());
    // Unlike the faults that replace or spoil an answer, a delay lets the change be stored.
    EXPECT_EQ(count("players"), 1);
}

TEST_F(FaultInjectorTest, AnAnswerLostAfterCommitIsReplayedToTheSameRequest) {
    start({"login:lost"});
    // Kept in a variable because the replay depends on sending exactly these parameters again.
    const protocol::ParameterMap request = login();
    EXPECT_FALSE(post("login", request));
    // The client saw a failed exchange, yet the player and the reply were committed before the
    // answer was dropped.
    EXPECT_EQ(count("players"), 1);
    EXPECT_EQ(count("request_replies"), 1);

    setFaults({});
    const auto replay = accepted("login", request);
    ASSERT_TRUE(replay.IsObject());
    std::string stored;
    server_->store()->read([&](Transaction& transaction) {
        stored = transaction.queryOne("SELECT id_code FROM players")->text(0);
        return true;
    });
    // The replay names the player stored by the first attempt, and the counts below show that no
    // second one was made.
    EXPECT_EQ(replay["uid"].GetString(), stored);
    EXPECT_EQ(replay["lt"].GetString(), request.at("lt"));
    EXPECT_EQ(count("players"), 1);
    EXPECT_EQ(count("request_replies"), 1);
}

TEST_F(FaultInjectorTest, EveryNthAndTheEndpointsOwnRuleBeforeTheWildcard) {
    start({"handshake:fail:every=3", "*:close"});
    std::vector<bool> outcomes;
    for (int attempt = 0; attempt < 6; ++attempt) {
        outcomes.push_back(accepted("handshake", handshake()).IsObject());
    }
    // Requests 3 and 6 of six are hit. The others succeed, so a request that the endpoint's own
    // rule lets pass does not fall through to the wildcard, which would have closed it.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true, false, true, true, false}));
    // Login has no rule of its own and gets the wildcard.
    EXPECT_FALSE(post("login", login()));
}

TEST_F(FaultInjectorTest, AChanceHitsSomeRequestsTheSameWayOnEveryRun) {
    // Starts a fresh server for each run, so the chances are drawn from the beginning again.
    const auto run = [this] {
        start({"handshake:fail:chance=0.5"});
        std::vector<bool> outcomes;
        for (int attempt = 0; attempt < 40; ++attempt) {
            outcomes.push_back(accepted("handshake", handshake()).IsObject());
        }
        server_.reset();
        return outcomes;
    };
    const std::vector<bool> first = run();
    const auto hits = std::count(first.begin(), first.end(), false);
    // About 20 of 40 are expected at 0.5. The wide bounds only catch a rule that fires hardly ever
    // or nearly always.
    EXPECT_GT(hits, 5);
    EXPECT_LT(hits, 35);
    // The order of hits must match too, not just their number, so that a failure seen with a
    // chance rule can be repeated.
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace server::testing
