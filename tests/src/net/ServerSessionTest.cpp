/*
 * Plays whole sessions between Server and a scripted HTTP server: handshakes that set and keep the
 * server clock, logins, and record loads. Tests make Server send a request, answer or fail it by
 * its id, and run a frame to deliver the result. Answers are tied to their request by an echoed
 * "lt" value, and to the player by the device id or ID code, so most refusal tests alter just one
 * of these. A login leads on to a record load, and the caller's callback reports once, when the
 * chain ends. The fixture records these outcomes and the broadcast events for comparison.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/AtomicFileWriter.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "net/ApplicationTimers.h"
#include "net/CipherUtils.h"
#include "net/InfoUtils.h"
#include "net/RecordEvents.h"
#include "net/Server.h"
#include "net/ServerClock.h"
#include "net/ServerConnecting.h"
#include "tests/support/GameSingletons.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

// Given to the temporary store as the device id, so requests carry it and an accepted handshake
// has to return it.
const std::string kDevice = "test-device-0001";

std::string quoted(const std::string& text) {
    // Does no escaping, so the text must hold no quotes or backslashes. Quoting an empty text
    // gives two quote characters, which handshakeAnswer does not take for a left-out member.
    return "\"" + text + "\"";
}

// A "handshake" answer; each member is given as its JSON text, or left out when empty.
std::string handshakeAnswer(const std::string& time, const std::string& did,
                            const std::string& lt) {
    std::string json = R"({"status":"ok")";
    // The values go in as they are, so a caller picks the JSON type: quoted("1") sends a string
    // and "1" a number. An empty value drops the member, so with only a time given the answer
    // holds "status" and "time".
    for (const auto& [name, value] : {std::pair{"time", time}, {"did", did}, {"lt", lt}}) {
        if (!value.empty()) {
            json += std::string(",\"") + name + "\":" + value;
        }
    }
    return json + "}";
}

std::string loginAnswer(const std::string& uid, const std::string& time, const std::string& lt) {
    return R"({"status":"ok","uid":)" + quoted(uid) + R"(,"time":)" + quoted(time) + R"(,"lt":)" +
           quoted(lt) + "}";
}

std::string recordAnswer(const std::string& uid, const std::string& players) {
    // players is inserted as JSON text and not as a quoted string, so callers can also pass an
    // empty list or malformed elements.
    return R"({"status":"ok","uid":)" + quoted(uid) +
           R"(,"bank":"1","vip":"3|1700000000","viptype":"3","player":)" + players + "}";
}

// Numbers travel as decimal strings, the form in which the loader takes them; a bare number is
// ignored, as the test on malformed members shows.
const std::string kPlayer =
    R"({"lv":"3","exp":"1500","coins":"2500.500000","statusLv":"2","statusPoints":"700",)"
    R"("dailyReward":"1699990000","videoReward":"1699999000","freeCoinDate":"1699900000",)"
    R"("freeCoinCount":"4","lotteryPurchased":"1","shareDate":"1699000000",)"
    R"("rateVersion":"1.2.0","shareVersion":"1.1.0"})";

class ServerSessionTest : public ::testing::Test {
protected:
    ServerSessionTest() { harness_.events().start(); }

    // The ids of the requests sent to `endpoint`, in order.
    std::vector<std::size_t> idsOf(const std::string& endpoint) const {
        std::vector<std::size_t> ids;
        for (const ScriptedServer::Request& request : server_.requests()) {
            if (request.endpoint == endpoint) {
                ids.push_back(request.id);
            }
        }
        return ids;
    }
    // The value that an acceptable answer has to echo. at() throws if the request carried no "lt".
    std::string sentLt(std::size_t id) const { return server_.request(id).parameters.at("lt"); }
    // Needs at least one request: with none, the unsigned subtraction would wrap to the largest
    // value.
    std::size_t lastId() const { return harness_.http().requests().size() - 1; }

    // Answers request `id` and runs the frame that delivers the answer.
    void answer(std::size_t id, const std::string& json) {
        server_.answer(id, json);
        harness_.stepFrames(1);
    }
    std::string acceptedHandshake(std::size_t id, const std::string& time = "1800000000") {
        // Echoes the device id and the request's own "lt", the two values that tie a handshake
        // answer to its request.
        return handshakeAnswer(quoted(time), quoted(kDevice), quoted(sentLt(id)));
    }

    Server::Done recordOutcome() {
        // Appends rather than overwrites, so a callback that runs twice shows as a second entry.
        // The copy of the event names tells which events came before the callback.
        return [this](bool ok) {
            outcomes_.push_back(ok);
            eventsAtDone_ = harness_.events().names();
        };
    }

    // A logged-in player whose record load is the next request.
    std::size_t loadInfoFor(const std::string& idCode) {
        // The ID code comes first, because a load without one fails without sending a request, and
        // the id returned here would then belong to an older request.
        Server::setIDCode(idCode);
        Server::loadInfo(recordOutcome(), true);
        return lastId();
    }

    // server_ is built on the HTTP client of harness_, so it has to be declared after it.
    GameSingletons singletons_;
    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_{kDevice};
    ScriptedServer server_{harness_.http()};
    std::vector<bool> outcomes_;
    std::vector<std::string> eventsAtDone_;
};

TEST_F(ServerSessionTest, AnAcceptedHandshakeSetsTheServerClockAndKeepsItAliveEveryTenSeconds) {
    Server::serverHandshake();
    const ScriptedServer::Request request = server_.request(0);
    EXPECT_EQ(request.endpoint, "handshake");
    // For a handshake, "lt" is the device's own time in seconds. Comparing whole maps also shows
    // that nothing else is sent.
    EXPECT_EQ(
        request.parameters,
        (protocol::ParameterMap{{"did", kDevice}, {"lt", std::to_string(harness_.unixTime())}}));
    EXPECT_TRUE(harness_.http().request(0).request.immediate);

    answer(0, acceptedHandshake(0));
    EXPECT_EQ(Server::getServerTime(), 1'800'000'000);
    harness_.advance(5.05);
    // The clock runs on between handshakes and counts whole seconds: 5.05 seconds add 5.
    EXPECT_EQ(Server::getServerTime(), 1'800'000'005);

    // The time since the answer is now 5.05 + 4.85 = 9.9 seconds, just short of the ten; the next
    // 0.2 passes it.
    harness_.advance(4.85);
    EXPECT_EQ(idsOf("handshake").size(), 1u);
    harness_.advance(0.2);
    EXPECT_EQ(idsOf("handshake").size(), 2u);
    harness_.advance(10.0);
    // The second handshake was left unanswered, so the timer goes on without waiting for an
    // answer.
    EXPECT_EQ(idsOf("handshake").size(), 3u);
}

// Every refused answer leaves the clock unknown, yet a transport success keeps the 10 s pace.
TEST_F(ServerSessionTest, ARefusedHandshakeAnswerLeavesTheClockUnknownAndRetriesInTenSeconds) {
    struct Case {
        const char* why;
        std::string time;
        std::string did;
        std::string lt;  // "=" echoes the request's lt
    };
    // Each case spoils a single member and keeps the others valid, so a refusal can only come from
    // that member.
    const std::vector<Case> cases{
        {"foreign did", quoted("1800000000"), quoted("other-device"), "="},
        {"did missing", quoted("1800000000"), "", "="},
        {"did not a string", quoted("1800000000"), "1", "="},
        {"lt missing", quoted("1800000000"), quoted(kDevice), ""},
        {"lt of another request", quoted("1800000000"), quoted(kDevice), quoted("1700000001")},
        {"lt as a number", quoted("1800000000"), quoted(kDevice), "1700000000"},
        {"time missing", "", quoted(kDevice), "="},
        {"time empty", quoted(""), quoted(kDevice), "="},
        {"time not decimal", quoted("18e8"), quoted(kDevice), "="},
        {"time zero", quoted("0"), quoted(kDevice), "="},
        {"time as a number", "1800000000", quoted(kDevice), "="},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.why);
        // Starts from a known time, so reading 0 below shows that the refused handshake dropped it
        // and did not just fail to set one.
        Server::setServerTime(1'800'000'000);
        Server::serverHandshake();
        const std::size_t id = lastId();
        const std::string lt = refused.lt == "=" ? quoted(sentLt(id)) : refused.lt;
        answer(id, handshakeAnswer(refused.time, refused.did, lt));
        EXPECT_EQ(Server::getServerTime(), 0);
        // Brackets the ten seconds: no new request after 9.9, one after 10.1. The one-second retry
        // belongs to failed requests.
        harness_.advance(9.9);
        EXPECT_EQ(lastId(), id);
        harness_.advance(0.2);
        EXPECT_EQ(lastId(), id + 1);
    }
}

TEST_F(ServerSessionTest, AHandshakeAnswerCountsWithinSixtySecondsOfItsRequestOnly) {
    // The limit is inclusive: 60 seconds late is accepted, 61 is not. The refused round also loses
    // the time set by the accepted one before it.
    for (const auto& [lateSeconds, accepted] : {std::pair{60, true}, {61, false}}) {
        SCOPED_TRACE(lateSeconds);
        Server::serverHandshake();
        const std::size_t id = lastId();
        harness_.advanceUnixTime(lateSeconds);
        answer(id, acceptedHandshake(id));
        EXPECT_EQ(Server::getServerTime() > 0, accepted);
    }
    // A clock set back by the player is as far off.
    Server::serverHandshake();
    const std::size_t id = lastId();
    // The distance counts in both directions, so an answer that seems to come 61 seconds before
    // its request is refused as well.
    harness_.advanceUnixTime(-61);
    answer(id, acceptedHandshake(id));
    EXPECT_EQ(Server::getServerTime(), 0);
}

TEST_F(ServerSessionTest, AFailedHandshakeRetriesEverySecondUntilOneGetsThrough) {
    Server::setServerTime(1'800'000'000);
    Server::serverHandshake();
    const std::size_t failed = lastId();
    server_.fail(failed);
    harness_.stepFrames(1);
    EXPECT_EQ(Server::getServerTime(), 0);

    // Brackets the one-second retry: nothing after 0.9 seconds, a new request after 1.1.
    harness_.advance(0.9);
    EXPECT_EQ(lastId(), failed);
    harness_.advance(0.2);
    ASSERT_EQ(lastId(), failed + 1);
    // A refusal by the server counts as a failure too.
    answer(failed + 1, R"({"status":"fail","time":"1800000000"})");
    harness_.advance(1.1);
    ASSERT_EQ(lastId(), failed + 2);

    answer(failed + 2, acceptedHandshake(failed + 2));
    EXPECT_GT(Server::getServerTime(), 0);
    // The success replaced the 1 s timer: the next handshake is 10 s away.
    harness_.advance(9.8);
    EXPECT_EQ(lastId(), failed + 2);
    harness_.advance(0.4);
    EXPECT_EQ(lastId(), failed + 3);
}

TEST_F(ServerSessionTest, GoingToTheBackgroundDropsTheTimeAndStopsTheKeepAliveUntilTheNextAnswer) {
    Server::serverHandshake();
    answer(0, acceptedHandshake(0));
    ASSERT_GT(Server::getServerTime(), 0);

    // Both timers have to stop: the one that sends handshakes and the one that moves the clock on.
    Server::serverDisconnect();
    EXPECT_EQ(Server::getServerTime(), 0);
    EXPECT_FALSE(ApplicationTimers::isScheduled(Server::kKeepHandshakeKey));
    EXPECT_FALSE(ApplicationTimers::isScheduled(Server::kServerTimeKey));
    // Thirty seconds would bring three more handshakes if the keep-alive were still running.
    harness_.advance(30.0);
    EXPECT_EQ(idsOf("handshake").size(), 1u);
    EXPECT_EQ(Server::getServerTime(), 0);

    // Back in the foreground a new handshake sets both up again.
    Server::serverHandshake();
    answer(lastId(), acceptedHandshake(lastId(), "1800000100"));
    EXPECT_EQ(Server::getServerTime(), 1'800'000'100);
    harness_.advance(10.1);
    // The three are the first handshake, the one on return and one keep-alive.
    EXPECT_EQ(idsOf("handshake").size(), 3u);
}

TEST_F(ServerSessionTest, TheLastHandshakeAnswerSetsTheClockWhateverOrderTheyComeIn) {
    Server::serverHandshake();
    Server::serverHandshake();
    const std::string first = acceptedHandshake(0, "1800000000");
    const std::string second = acceptedHandshake(1, "1800000009");
    answer(1, second);
    answer(0, first);
    // The clock moves back from ...009 to ...000, because the answer delivered last wins, even
    // though it belongs to the earlier request.
    EXPECT_EQ(Server::getServerTime(), 1'800'000'000);
    // A repeated answer just sets the same time again.
    answer(0, first);
    EXPECT_EQ(Server::getServerTime(), 1'800'000'000);
}

// One call runs the whole chain: the login answer stores the ID code and join time and triggers
// the record load, whose answer completes the callback.
TEST_F(ServerSessionTest, AGuestLoginStoresTheIDCodeThenLoadsTheRecordAndReportsOnce) {
    Server::changePassport(PassportType::Guest, kDevice, "", "", recordOutcome());
    const ScriptedServer::Request login = server_.request(0);
    EXPECT_EQ(login.endpoint, "login");
    // The map is compared as a whole, so this also shows that a guest login sends no "tk".
    EXPECT_EQ(
        login.parameters,
        (protocol::ParameterMap{
            {"pt", "0"}, {"pa", kDevice}, {"pn", ""}, {"pi", ""}, {"pf", "2"}, {"lt", sentLt(0)}}));

    answer(0, loginAnswer("K7Q2M9XA", "1699000000", sentLt(0)));
    EXPECT_EQ(Server::getIDCode(), "K7Q2M9XA");
    EXPECT_EQ(Server::getJoinTime(), 1'699'000'000);
    // The login alone does not complete the callback; success is reported only once the record has
    // been loaded.
    EXPECT_TRUE(outcomes_.empty());
    const ScriptedServer::Request load = server_.request(1);
    EXPECT_EQ(load.endpoint, "loadinfo");
    EXPECT_EQ(load.parameters, (protocol::ParameterMap{{"uid", "K7Q2M9XA"}, {"lt", sentLt(1)}}));

    answer(1, recordAnswer("K7Q2M9XA", "[" + kPlayer + "]"));
    EXPECT_EQ(outcomes_, std::vector<bool>{true});
    EXPECT_EQ(Server::getUserCoins(), 2500.5);
    // The setters' events come before `done`, "InfoLoad" after it.
    const std::vector<std::string> setterEvents{
        RecordEvents::kBankActivated,     RecordEvents::kVIPInfoChange,
        RecordEvents::kExpChange,         RecordEvents::kCoinChange,
        RecordEvents::kStatusLevelChange, RecordEvents::kLotteryPurchased};
    EXPECT_EQ(eventsAtDone_, setterEvents);
    std::vector<std::string> all = setterEvents;
    all.push_back(RecordEvents::kInfoLoad);
    EXPECT_EQ(harness_.events().names(), all);
}

TEST_F(ServerSessionTest, AFacebookLoginSendsTheNicknameAndPictureInBase64AndTheToken) {
    const std::string picture = "https://graph.example/12345/picture?type=large";
    Server::changePassport(PassportType::Facebook, "fb-12345", "Zoë Ng", picture, recordOutcome(),
                           "provider-token-0123");
    // The passport is stored when the change is requested, while the login is still unanswered.
    EXPECT_EQ(Server::getPassportType(), PassportType::Facebook);
    EXPECT_EQ(Server::getPassportNickname(false), "Zoë Ng");
    EXPECT_EQ(Server::getPassportImageUrl(), picture);
    const protocol::ParameterMap& sent = server_.request(0).parameters;
    EXPECT_EQ(sent.at("pt"), "3");
    EXPECT_EQ(sent.at("pa"), "fb-12345");
    // Base64 keeps the non-ASCII name, and the reserved characters in the picture's URL, to plain
    // ASCII. A guest's empty texts are sent empty.
    EXPECT_EQ(sent.at("pn"), CipherUtils::base64Encrypt("Zoë Ng"));
    EXPECT_EQ(CipherUtils::base64Decrypt(sent.at("pi")), picture);
    EXPECT_EQ(sent.at("tk"), "provider-token-0123");
}

TEST_F(ServerSessionTest, ARefusedLoginReportsFailureOnceAndLeavesTheIDCodeCleared) {
    struct Case {
        const char* why;
        std::string json;  // "{lt}" stands for the request's lt
    };
    const std::vector<Case> cases{
        {"status fail", R"({"status":"fail","uid":"K7","time":"1","lt":"{lt}"})"},
        {"uid missing", R"({"status":"ok","time":"1699000000","lt":"{lt}"})"},
        {"uid empty", R"({"status":"ok","uid":"","time":"1699000000","lt":"{lt}"})"},
        {"uid a number", R"({"status":"ok","uid":7,"time":"1699000000","lt":"{lt}"})"},
        {"time missing", R"({"status":"ok","uid":"K7","lt":"{lt}"})"},
        {"time not decimal", R"({"status":"ok","uid":"K7","time":"soon","lt":"{lt}"})"},
        {"lt missing", R"({"status":"ok","uid":"K7","time":"1699000000"})"},
        {"lt of another request", R"({"status":"ok","uid":"K7","time":"1699000000","lt":"1"})"},
        {"not an object", R"(["status","ok"])"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.why);
        outcomes_.clear();
        // Gives the change something to clear, so the empty ID code below is not just the initial
        // state.
        Server::setIDCode("OLD");
        Server::changePassport(PassportType::Guest, kDevice, "", "", recordOutcome());
        const std::size_t id = lastId();
        std::string json = refused.json;
        if (const auto at = json.find("{lt}"); at != std::string::npos) {
            // Fills in the 4 characters of the placeholder. The quotes around it belong to the
            // case, so "lt" stays a string; cases without the placeholder go out unchanged.
            json.replace(at, 4, sentLt(id));
        }
        answer(id, json);
        EXPECT_EQ(outcomes_, std::vector<bool>{false});
        EXPECT_EQ(Server::getIDCode(), "");
        // No request follows a refused login, so the record is not loaded.
        EXPECT_EQ(lastId(), id);
    }
    Server::login(recordOutcome());
    server_.fail(lastId());
    harness_.stepFrames(1);
    // The first false is left from the last case of the loop, which clears the list only at its
    // start; the second comes from this failed login.
    EXPECT_EQ(outcomes_, (std::vector<bool>{false, false}));
}

TEST_F(ServerSessionTest, AStaleLoginAnswerIsRefused) {
    Server::changePassport(PassportType::Guest, kDevice, "", "", recordOutcome());
    // One second past the limit of 60 that holds for handshakes; the answer is otherwise valid.
    harness_.advanceUnixTime(61);
    answer(0, loginAnswer("K7Q2M9XA", "1699000000", sentLt(0)));
    EXPECT_EQ(outcomes_, std::vector<bool>{false});
    EXPECT_EQ(Server::getIDCode(), "");
}

TEST_F(ServerSessionTest, ALoginAnswerForAnAccountChangedMeanwhileIsRefused) {
    Server::changePassport(PassportType::Facebook, "fb-1", "A", "", recordOutcome());
    // Changing to an empty account succeeds at once without a request, while the Facebook login is
    // still out.
    Server::changePassport(PassportType::Guest, "", "", "", recordOutcome());
    EXPECT_EQ(outcomes_, std::vector<bool>{true});
    EXPECT_EQ(harness_.http().requests().size(), 1u);

    answer(0, loginAnswer("FBPLAYER", "1699000000", sentLt(0)));
    // The late answer fits its request but not the account now stored. Its callback still runs and
    // reports failure, and the ID code stays empty; accepting it would give the guest the other
    // account's ID code.
    EXPECT_EQ(outcomes_, (std::vector<bool>{true, false}));
    EXPECT_EQ(Server::getIDCode(), "");
    EXPECT_EQ(Server::getPassportType(), PassportType::Guest);
}

TEST_F(ServerSessionTest, ARecordLoadWithoutAnIDCodeFailsAtOnceWithoutARequest) {
    Server::loadInfo(recordOutcome(), true);
    // The callback has already run when loadInfo returns; no frame is needed.
    EXPECT_EQ(outcomes_, std::vector<bool>{false});
    EXPECT_TRUE(harness_.http().requests().empty());
    // The callback is optional, and a null one must not be called on this early exit either.
    Server::loadInfo(nullptr, true);
    EXPECT_TRUE(harness_.http().requests().empty());
}

TEST_F(ServerSessionTest, ARecordLoadForAnotherIDCodeChangesNothing) {
    Server::setUserCoins(10.0);
    const std::size_t id = loadInfoFor("K7Q2M9XA");
    // Setting the coins broadcast an event; clearing it leaves only what the answer itself causes.
    harness_.events().clear();
    answer(id, recordAnswer("OTHER123", "[" + kPlayer + "]"));
    EXPECT_EQ(outcomes_, std::vector<bool>{false});
    EXPECT_EQ(Server::getUserCoins(), 10.0);
    EXPECT_FALSE(Server::isBankActivated());
    EXPECT_TRUE(harness_.events().names().empty());

    // Nor does an answer for the ID code sent once the player has switched to another.
    const std::size_t again = loadInfoFor("K7Q2M9XA");
    // The answer now matches the ID code that was sent but no longer the stored one. Both have to
    // match, or the old player's coins would land in the new player's record.
    Server::setIDCode("NEWONE12");
    answer(again, recordAnswer("K7Q2M9XA", "[" + kPlayer + "]"));
    EXPECT_EQ(outcomes_, (std::vector<bool>{false, false}));
    EXPECT_EQ(Server::getUserCoins(), 10.0);
}

TEST_F(ServerSessionTest, ARecordLoadWithoutPlayersStillStoresTheBankAndVIPFields) {
    answer(loadInfoFor("K7Q2M9XA"), recordAnswer("K7Q2M9XA", "[]"));
    EXPECT_EQ(outcomes_, std::vector<bool>{true});
    EXPECT_TRUE(Server::isBankActivated());
    EXPECT_EQ(Server::getVIPInfo(), "3|1700000000");
    EXPECT_EQ(Server::getVIPType(), "3");
    // No coin, experience, level or lottery event appears, since there was no player to read;
    // "InfoLoad" still ends the load.
    EXPECT_EQ(harness_.events().names(),
              (std::vector<std::string>{RecordEvents::kBankActivated, RecordEvents::kVIPInfoChange,
                                        RecordEvents::kInfoLoad}));
}

TEST_F(ServerSessionTest, ARecordLoadWhoseSaveFailsStillAnnouncesTheServersRecord) {
    engine::testing::LogCapture log;
    // Set before the ID code, so that code is kept only in memory as well; the load can still use
    // it.
    InfoUtils::getInstance()->setWriteStepGate(
        [](engine::AtomicFileWriter::Step) { return false; });
    Server::setIDCode("K7Q2M9XA");
    harness_.events().clear();
    Server::loadInfo(recordOutcome(), true);
    answer(lastId(), recordAnswer("K7Q2M9XA", "[" + kPlayer + "]"));

    EXPECT_EQ(outcomes_, std::vector<bool>{true});
    EXPECT_EQ(Server::getUserCoins(), 2500.5);
    // The same events, in the same order, as for a load that was saved. This differs from a single
    // setter, which broadcasts nothing when its save fails.
    EXPECT_EQ(harness_.events().names(),
              (std::vector<std::string>{RecordEvents::kBankActivated, RecordEvents::kVIPInfoChange,
                                        RecordEvents::kExpChange, RecordEvents::kCoinChange,
                                        RecordEvents::kStatusLevelChange,
                                        RecordEvents::kLotteryPurchased, RecordEvents::kInfoLoad}));
    ASSERT_FALSE(log.lines().empty());
    // The failed save leaves its trace in the log, since the callback reports success.
    EXPECT_EQ(log.lines().back().level, engine::LogLevel::Error);

    // The next save, of any field, writes the loaded record too.
    InfoUtils::getInstance()->setWriteStepGate({});
    EXPECT_TRUE(Server::setPreventScreenLock(false));
    disk_.restart();
    // Read from the file after the restart, which shows that one save writes the whole record and
    // not just the field that was set.
    EXPECT_EQ(Server::getUserCoins(), 2500.5);
    EXPECT_EQ(Server::getUserLevel(), 3u);
}

TEST_F(ServerSessionTest, EveryRecordLoadSetsTheVIPTypeAndAnAnswerWithoutOneClearsIt) {
    answer(loadInfoFor("K7Q2M9XA"), recordAnswer("K7Q2M9XA", "[]"));
    ASSERT_EQ(Server::getVIPType(), "3");
    // The first round leaves the member out, the second sends it as a number instead of a string;
    // both count as no type.
    for (const char* viptype : {"", R"(,"viptype":3)"}) {
        SCOPED_TRACE(viptype);
        // Puts a type in place before each round, so the empty one below is the work of the
        // answer.
        Server::setVIPType("3");
        answer(loadInfoFor("K7Q2M9XA"),
               std::string(R"({"status":"ok","uid":"K7Q2M9XA","bank":"1","vip":"","player":[])") +
                   viptype + "}");
        EXPECT_EQ(outcomes_.back(), true);
        EXPECT_EQ(Server::getVIPType(), "");
    }
}

TEST_F(ServerSessionTest, AHigherLevelBroadcastsALevelUpEvenWithTheSameExperience) {
    Server::setUserLevel(2);
    Server::setUserExp(1500, false);
    harness_.events().stop();
    harness_.events().clear();
    // The recorder starts again for this one event and with an empty list, so neither the setup
    // nor other events of the load appear in the comparison.
    harness_.events().start({RecordEvents::kExpChange});
    answer(loadInfoFor("K7Q2M9XA"), recordAnswer("K7Q2M9XA", R"([{"lv":"3","exp":"1500"}])"));
    EXPECT_EQ(
        harness_.events().records(),
        (std::vector<engine::testing::EventRecorder::Record>{{RecordEvents::kExpChange, "2"}}));
    EXPECT_EQ(Server::getUserLevel(), 3u);

    answer(loadInfoFor("K7Q2M9XA"), recordAnswer("K7Q2M9XA", R"([{"lv":"3","exp":"1500"}])"));
    // The level is now already 3, so loading the same record again announces nothing.
    EXPECT_EQ(harness_.events().records().size(), 1u);
}

TEST_F(ServerSessionTest, MalformedPlayerMembersLeaveTheirFieldsAndOtherElementsAreSkipped) {
    // Each of these starts with a value that the answer's malformed member would change, so a
    // field left alone can be told from one that was reset.
    Server::setUserLevel(4);
    Server::setUserCoins(99.0);
    Server::setUserExp(50, false);
    Server::setFreeCoinCount(2);
    Server::setLotteryPurchased(true);
    // The first three elements are not objects and are skipped. In the last one a negative level,
    // an exponent, bare numbers, empty texts and a fraction are all refused.
    const std::string players =
        R"([7, "x", null, {"lv":"-1","exp":"12e3","coins":1000,"statusLv":"3","freeCoinCount":"",)"
        R"("lotteryPurchased":1,"rateVersion":"","shareVersion":"2.0.0","dailyReward":"1.5"}])";
    answer(loadInfoFor("K7Q2M9XA"), recordAnswer("K7Q2M9XA", players));
    EXPECT_EQ(outcomes_, std::vector<bool>{true});
    EXPECT_EQ(Server::getUserLevel(), 4u);
    EXPECT_EQ(Server::getUserExp(), 50u);
    EXPECT_EQ(Server::getUserCoins(), 99.0);
    EXPECT_EQ(Server::getFreeCoinCount(), 2);
    EXPECT_TRUE(Server::getLotteryPurchased());
    // The well-formed members of the same object are still stored: each member is judged on its
    // own.
    EXPECT_EQ(Server::getUserStatusLevel(), 3u);
    EXPECT_TRUE(Server::isShare("2.0.0"));
}

TEST_F(ServerSessionTest, ARecordLoadWithoutItsRequiredMembersFailsAndStoresNothing) {
    // In order: bank missing, bank not a string, vip missing, player not an array, uid missing.
    const std::vector<std::string> answers{
        R"({"status":"ok","uid":"K7Q2M9XA","vip":"","player":[]})",
        R"({"status":"ok","uid":"K7Q2M9XA","bank":1,"vip":"","player":[]})",
        R"({"status":"ok","uid":"K7Q2M9XA","bank":"1","player":[]})",
        R"({"status":"ok","uid":"K7Q2M9XA","bank":"1","vip":"","player":{}})",
        R"({"status":"ok","bank":"1","vip":"","player":[]})",
    };
    for (const std::string& json : answers) {
        SCOPED_TRACE(json);
        outcomes_.clear();
        answer(loadInfoFor("K7Q2M9XA"), json);
        EXPECT_EQ(outcomes_, std::vector<bool>{false});
        // The answers that do carry a valid bank value are refused as a whole, before any field is
        // stored.
        EXPECT_FALSE(Server::isBankActivated());
    }
    EXPECT_TRUE(harness_.events().names().empty());
}

// The answer comes after the screen that asked was freed, and then once more.
TEST_F(ServerSessionTest, ARecordLoadAnsweredAfterItsScreenLeftStillStoresButSparesTheScreen) {
    struct Screen {
        int refreshes = 0;
    };
    auto screen = std::make_unique<Screen>();
    Screen* owner = screen.get();
    ServerConnecting::getInstance()->push(owner);
    const std::size_t id = loadInfoFor("K7Q2M9XA");
    // A second load, with request id + 1, whose callback belongs to the screen; the load before
    // it, with request id, reports to recordOutcome.
    Server::loadInfo(
        [owner](bool) {
            // The registry compares the address without reading through it, so the question can be
            // asked after the screen is freed. Only a listed owner is touched.
            if (ServerConnecting::getInstance()->exist(owner)) {
                ++owner->refreshes;
            }
        },
        true);
    // The pop comes before the screen is freed, so the registry holds no address of a dead screen.
    ServerConnecting::getInstance()->pop(owner);
    screen.reset();

    answer(id + 1, recordAnswer("K7Q2M9XA", "[" + kPlayer + "]"));
    answer(id + 1, recordAnswer("K7Q2M9XA", "[" + kPlayer + "]"));
    answer(id, recordAnswer("K7Q2M9XA", "[" + kPlayer + "]"));
    EXPECT_EQ(Server::getUserCoins(), 2500.5);
    // The single entry comes from the answer to request id; the two answers before it went to the
    // screen's callback, which found its owner gone.
    EXPECT_EQ(outcomes_, std::vector<bool>{true});
}

TEST_F(ServerSessionTest, ChangingToAnEmptyAccountClearsTheIDCodeWithoutTheServer) {
    Server::setIDCode("K7Q2M9XA");
    // An empty account acts as a logout: there is nobody to log in, so the change is complete
    // without an answer and reports success at once.
    Server::changePassport(PassportType::Guest, "", "", "", recordOutcome());
    EXPECT_EQ(outcomes_, std::vector<bool>{true});
    EXPECT_EQ(Server::getIDCode(), "");
    EXPECT_FALSE(Server::isPassportChose());
    EXPECT_TRUE(harness_.http().requests().empty());
}

}  // namespace
