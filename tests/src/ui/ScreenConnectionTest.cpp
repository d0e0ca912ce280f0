/*
 * Drives a ScreenConnection through a scripted server and a virtual clock, and checks when a
 * request is refused, sent, answered or dropped. Each test enters a screen, sends through its
 * connection, queues answers by request id (0 for the first one sent) and then steps frames, after
 * which the handler's results are compared. The fixture sets the search paths, language, server
 * time and ID code that the cases start from, and undoes the global state afterwards. The answers
 * cover failures, repeats, late arrivals and a screen that has left or been destroyed.
 */
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"
#include "net/Server.h"
#include "net/ServerConnecting.h"
#include "tests/src/ui/TouchProbe.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "ui/MessageBox.h"
#include "ui/NetworkMask.h"
#include "ui/ScreenConnection.h"

namespace {

const std::string kFixtures = SLOTS_SOURCE_DIR "/tests/src/ui/fixtures/screen";
constexpr const char* kNeedServerText = "Connecting to the server, please wait.";
constexpr const char* kNeedLoginText = "Please log in first.";
constexpr const char* kIDCode = "K7Q2M9XA";

using SendResult = ScreenConnection::SendResult;

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

// A screen as the game writes one: a connection member, entered and left with the screen, and
// a handler that reads the answer into plain values.
struct CoinScreen {
    // The owner's address is the key under which the screen is registered: the tests look it up
    // with exist(&screen).
    ScreenConnection connection{this};
    // The "coins" of each answer handled; nothing for a failure.
    std::vector<std::optional<long>> coins;

    // The handler captures this, so it may run only while the screen is alive; the connection has
    // to guarantee that, and several tests below probe it.
    SendResult ask(const char* endpoint, const RequestOptions& options = {}) {
        return connection.send(
            endpoint, {{"me", Server::getIDCode()}}, options,
            [this](const ScreenConnection::Answer& answer) {
                // A failed answer converts to false and is stored as nullopt, so a failure still
                // adds an entry and differs from a handler that never ran.
                coins.push_back(answer ? answer->number<long>("coins") : std::nullopt);
            });
    }
};

class ScreenConnectionTest : public ::testing::Test {
protected:
    // The paths are read before the body replaces them, so the destructor can put the old ones
    // back.
    ScreenConnectionTest() : savedSearchPaths_(files().getSearchPaths()) {
        files().setSearchPaths({kFixtures});
        engine::Device::setLanguageCodeOverride("en");
        scene_ = harness_.runScene(engine::Scene::create());
        // A nonzero server time and a stored ID code make the default state pass both checks;
        // tests of a refusal override them.
        Server::setServerTime(harness_.unixTime());
        Server::setIDCode(kIDCode);
    }
    // The body runs before the members are destroyed, so the singletons go while the harness and
    // the scene still exist.
    ~ScreenConnectionTest() override {
        Server::setServerTime(0);
        ServerConnecting::destroyInstance();
        NetworkMask::destroyInstance();
        LocalLanguage::destroyInstance();
        engine::Device::setLanguageCodeOverride("");
        files().setSearchPaths(savedSearchPaths_);
    }

    std::size_t lastId() const { return harness_.http().requests().size() - 1; }
    // The text of the message box, or nothing when none is shown.
    std::optional<std::string> message() const {
        // Three outcomes are kept apart: nullopt for no box, the text of the first label in the
        // layer's first child, and an empty string for a box without a label there.
        engine::Node* layer = harness_.findNode(MessageBox::kNodeName);
        if (layer == nullptr) {
            return std::nullopt;
        }
        for (const auto& child : layer->getChildren().front()->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child.get())) {
                return label->getString();
            }
        }
        return std::string();
    }

    std::vector<std::string> savedSearchPaths_;
    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_;
    // Built from harness_, so it must stay declared after it.
    ScriptedServer server_{harness_.http()};
    engine::Scene* scene_ = nullptr;
};

struct CheckCase {
    const char* name;
    bool serverTimeKnown;
    bool loggedIn;
    bool exempt;
    SendResult result;
    std::optional<std::string> message;
};

class ScreenConnectionCheckTest : public ScreenConnectionTest,
                                  public ::testing::WithParamInterface<CheckCase> {};

// With both the server time and the login missing, the expected text is the server one, which
// fixes the order of the two checks. The exempt row has both missing as well and is still sent.
TEST_P(ScreenConnectionCheckTest, ChecksTheServerClockThenTheLoginBeforeAPlayerRequest) {
    const CheckCase& check = GetParam();
    // A server time of 0 stands for a clock that is not known yet.
    Server::setServerTime(check.serverTimeKnown ? harness_.unixTime() : 0);
    Server::setIDCode(check.loggedIn ? kIDCode : "");
    CoinScreen screen;
    screen.connection.enter();

    EXPECT_EQ(screen.ask("loadVIP", {.exemptFromChecks = check.exempt}), check.result);
    EXPECT_EQ(message(), check.message);
    EXPECT_EQ(harness_.http().requests().size(), check.result == SendResult::Sent ? 1u : 0u);
    // Slightly more than the one second a refusal stays up, so the box is gone even if its removal
    // falls a frame or so late.
    harness_.advance(1.05);
    EXPECT_EQ(message(), std::nullopt) << "a refusal shows for one second";
    EXPECT_TRUE(screen.coins.empty()) << "a refusal runs no handler";
}

// The case name becomes the suffix of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Checks, ScreenConnectionCheckTest,
    ::testing::Values(
        CheckCase{"NoServerNoLogin", false, false, false, SendResult::RefusedNeedServer,
                  kNeedServerText},
        CheckCase{"NoServer", false, true, false, SendResult::RefusedNeedServer, kNeedServerText},
        CheckCase{"NoLogin", true, false, false, SendResult::RefusedNeedLogin, kNeedLoginText},
        CheckCase{"Ready", true, true, false, SendResult::Sent, std::nullopt},
        CheckCase{"ExemptSessionRequest", false, false, true, SendResult::Sent, std::nullopt}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ScreenConnectionTest, SendsTheParametersWithTheClientTimeAndHandsTheAnswerOver) {
    CoinScreen screen;
    screen.connection.enter();
    ASSERT_EQ(screen.ask("loadBank"), SendResult::Sent);
    const ScriptedServer::Request sent = server_.request(0);
    EXPECT_EQ(sent.endpoint, "loadBank");
    // The screen passed only "me"; "lt" was added on sending. The virtual clock has not moved
    // since, so its current value can be compared exactly.
    EXPECT_EQ(sent.parameters, (protocol::ParameterMap{
                                   {"me", kIDCode}, {"lt", std::to_string(harness_.unixTime())}}));

    server_.answer(0, R"({"status":"ok","coins":"1250"})");
    harness_.stepFrames(1);
    // The server sends the number as a string, "1250", and the answer converts it to 1250.
    EXPECT_EQ(screen.coins, (std::vector<std::optional<long>>{1250}));

    screen.ask("loadBank");
    // The body carries coins, but the status is "fail", so the handler must see a failure and not
    // 99.
    server_.answer(1, R"({"status":"fail","coins":"99"})");
    screen.ask("loadBank");
    server_.fail(2);
    harness_.stepFrames(1);
    EXPECT_EQ(screen.coins, (std::vector<std::optional<long>>{1250, std::nullopt, std::nullopt}))
        << "failures reach the handler as values";
}

TEST_F(ScreenConnectionTest, ARequestOfTheScreensOwnKeepsItsLt) {
    CoinScreen screen;
    screen.connection.enter();
    // An "lt" given by the caller wins over the added one. The null handler shows that a request
    // may be sent without one.
    screen.connection.send("spin", {{"uid", kIDCode}, {"lt", "123"}}, {}, nullptr);
    EXPECT_EQ(server_.request(0).parameters.at("lt"), "123");
}

TEST_F(ScreenConnectionTest, AnAnswerAfterTheScreenLeftIsDroppedButStillFreesTheScreen) {
    // Counts touches that get through to the scene, which tells whether the mask still blocks
    // them.
    TouchProbe behind(*scene_);
    CoinScreen screen;
    screen.connection.enter();
    screen.ask("loadVIP", {.waitMask = true});
    ASSERT_NE(NetworkMask::find(), nullptr);
    // Leaving unregisters the screen at once, yet request 0 is still out and still owes its mask.
    screen.connection.leave();
    EXPECT_FALSE(ServerConnecting::getInstance()->exist(&screen));

    server_.answer(0, R"({"status":"ok","coins":"5"})");
    harness_.stepFrames(1);
    EXPECT_TRUE(screen.coins.empty());
    EXPECT_EQ(NetworkMask::find(), nullptr);
    // The handler did not run, but the mask was given back, so the tap reaches the layer behind
    // it.
    harness_.tap(engine::Vec2{50, 50});
    EXPECT_EQ(behind.touches(), 1);
    EXPECT_EQ(screen.ask("loadVIP"), SendResult::NotEntered);
}

struct ReusedScreen {
    ScreenConnection connection{this};
    int answers = 0;

    void ask() {
        connection.send("loadRank", {}, {}, [this](const ScreenConnection::Answer&) { ++answers; });
    }
};

TEST_F(ScreenConnectionTest, AnAnswerForAFreedScreenDoesNotReachANewScreenAtItsAddress) {
    // Raw storage puts both screens at the same address on purpose; with ordinary allocation that
    // would be left to chance.
    alignas(ReusedScreen) unsigned char memory[sizeof(ReusedScreen)];
    auto* freed = new (memory) ReusedScreen;
    freed->connection.enter();
    freed->ask();
    // Destroyed without leave(), so the connection's destructor alone has to cut the pending
    // request off.
    freed->~ReusedScreen();

    auto* reborn = new (memory) ReusedScreen;
    ASSERT_EQ(static_cast<void*>(reborn), static_cast<void*>(freed));
    reborn->connection.enter();
    // Request 0 belongs to the destroyed screen. A check by address alone would find the new one
    // registered there and run the old handler on it.
    server_.answer(0, R"({"status":"ok"})");
    harness_.stepFrames(1);
    EXPECT_EQ(reborn->answers, 0) << "the old answer would have counted at this address";

    // The new screen's own request must still get through, so dropping the old answer has not
    // blocked the address.
    reborn->ask();
    server_.answer(1, R"({"status":"ok"})");
    harness_.stepFrames(1);
    EXPECT_EQ(reborn->answers, 1);
    // Placement new needs an explicit destructor call; this also unregisters the screen before its
    // storage goes out of scope.
    reborn->~ReusedScreen();
}

// Two requests hold the mask. If the repeated answer to request 0 gave it back a second time, the
// mask would vanish while request 1 is still waiting.
TEST_F(ScreenConnectionTest, ARepeatedAnswerIsHandledOnceAndGivesItsMaskBackOnce) {
    CoinScreen screen;
    screen.connection.enter();
    screen.ask("reward", {.waitMask = true});
    screen.ask("vipdaily", {.waitMask = true});
    server_.answer(0, R"({"status":"ok","coins":"10"})");
    server_.answer(0, R"({"status":"ok","coins":"10"})", 1);
    harness_.stepFrames(3);
    EXPECT_EQ(screen.coins, (std::vector<std::optional<long>>{10}));
    EXPECT_NE(NetworkMask::find(), nullptr) << "the second request is still out";

    server_.answer(1, R"({"status":"ok","coins":"20"})");
    harness_.stepFrames(1);
    EXPECT_EQ(screen.coins, (std::vector<std::optional<long>>{10, 20}));
    EXPECT_EQ(NetworkMask::find(), nullptr);
}

// Requests 0 and 1 go to loadTournament and 2 to loadBank. Answer 1 counts although loadBank was
// sent later, so being overtaken is judged per endpoint; answer 0 is dropped because request 1 is
// newer.
TEST_F(ScreenConnectionTest, ALatestOnlyAnswerOvertakenByANewerRequestIsDropped) {
    CoinScreen screen;
    screen.connection.enter();
    screen.ask("loadTournament", {.latestOnly = true});
    screen.ask("loadTournament", {.latestOnly = true});
    screen.ask("loadBank", {.latestOnly = true});
    server_.answer(1, R"({"status":"ok","coins":"2"})");
    server_.answer(0, R"({"status":"ok","coins":"1"})", 1);
    server_.answer(2, R"({"status":"ok","coins":"3"})", 2);
    harness_.stepFrames(4);
    EXPECT_EQ(screen.coins, (std::vector<std::optional<long>>{2, 3}));

    screen.ask("reward");
    screen.ask("reward");
    // Requests 3 and 4 are answered in reverse order, and the handler sees them in order of
    // arrival: 5, then 4.
    server_.answer(4, R"({"status":"ok","coins":"5"})");
    server_.answer(3, R"({"status":"ok","coins":"4"})", 1);
    harness_.stepFrames(3);
    EXPECT_EQ(screen.coins, (std::vector<std::optional<long>>{2, 3, 5, 4}))
        << "without latestOnly every answer counts";
}

TEST_F(ScreenConnectionTest, ASendBeforeEnteringIsRefusedAndLogged) {
    // Made before the send so that it catches the message, which must name the refused endpoint.
    engine::testing::LogCapture log;
    CoinScreen screen;
    EXPECT_EQ(screen.ask("loadVIP"), SendResult::NotEntered);
    EXPECT_TRUE(harness_.http().requests().empty());
    EXPECT_TRUE(log.contains("loadVIP"));
}

TEST_F(ScreenConnectionTest, EnteringRegistersTheScreenAndLeavingOrDyingUnregistersIt) {
    // The optional lets the test end the screen's life at a chosen point; afterwards the address
    // serves only as a lookup key and is not dereferenced.
    std::optional<CoinScreen> screen(std::in_place);
    const void* address = &*screen;
    screen->connection.enter();
    EXPECT_TRUE(screen->connection.isEntered());
    EXPECT_TRUE(ServerConnecting::getInstance()->exist(address));
    screen->connection.leave();
    EXPECT_FALSE(ServerConnecting::getInstance()->exist(address));
    // Entered again so that the destructor, not leave(), does the unregistering this time.
    screen->connection.enter();
    screen.reset();
    EXPECT_FALSE(ServerConnecting::getInstance()->exist(address));
}

}  // namespace
