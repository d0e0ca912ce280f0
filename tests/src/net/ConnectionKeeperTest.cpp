/*
 * Drives the ConnectionKeeper request loop against a scripted server and a simulated clock. An
 * answer may carry a tournament result or a notice; the presenters installed by the fixture record
 * what is shown, and the tests compare those records. What was shown is remembered in the player
 * store, so some tests restart it to tell what was saved from what was only in memory. A scene
 * must be running before news can be shown, and the loop itself starts with startKeeper, after the
 * presenters are in place.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/AtomicFileWriter.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "net/CipherUtils.h"
#include "net/ConnectionKeeper.h"
#include "net/InfoUtils.h"
#include "net/Server.h"
#include "net/ServerConnecting.h"
#include "tests/support/GameSingletons.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

struct Award {
    double prize;
    int place;
    bool operator==(const Award&) const = default;
};

struct Shown {
    std::string ucode;
    std::string displayName;
    std::string nid;
    bool bigWin;
    double prize;
    bool operator==(const Shown&) const = default;
};

const std::string kTournament = R"("tournament":{"rid":"41","prize":"125000.5","place":"2"})";
// The name travels as Base64 text and must come out decoded, so the expected display name is the
// plain Lucky Lu.
const std::string kNotice = R"("notice":{"ucode":"77","name":")" +
                            CipherUtils::base64Encrypt("Lucky Lu") +
                            R"(","nid":"9","type":"1","prize":"500000"})";

std::string answerWith(const std::string& members) {
    // Without members the comma is left out too, since a trailing comma would not parse and the
    // answer would test the wrong case.
    return R"({"status":"ok")" + (members.empty() ? "" : "," + members) + "}";
}

class ConnectionKeeperTest : public ::testing::Test {
protected:
    ConnectionKeeperTest() {
        // The presenters are set through static functions and capture this test object, so each
        // test installs its own before the keeper can deliver anything to it.
        ConnectionKeeper::setTournamentAwardPresenter(
            [this](engine::Scene& scene, double prize, int place) {
                EXPECT_EQ(&scene, harness_.director().getRunningScene());
                awards_.push_back({prize, place});
            });
        ConnectionKeeper::setNoticePresenter([this](engine::Scene&, const PlayerNotice& notice) {
            notices_.push_back(
                {notice.ucode, notice.displayName, notice.nid, notice.bigWin, notice.prize});
        });
        ConnectionKeeper::install();
    }

    void runScene() { harness_.runScene(engine::Scene::create()); }
    // The registry's first use starts the loop with its first request.
    void startKeeper() { ServerConnecting::getInstance(); }
    // Needs at least one request sent: with none, the unsigned subtraction wraps to a huge index.
    std::size_t lastId() const { return harness_.http().requests().size() - 1; }
    // Answers the latest request, delivers it and runs until the next one is sent.
    void answerAndWaitForTheNext(const std::string& json) {
        const std::size_t id = lastId();
        server_.answer(id, json);
        // Just over the ten-second pause, so exactly one new request is due. The ASSERT returns
        // from this helper alone; the calling test goes on after a failure.
        harness_.advance(10.1);
        ASSERT_EQ(lastId(), id + 1);
    }

    GameSingletons singletons_;
    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_;
    // Declared after harness_, because it takes the harness's HTTP object when it is built.
    ScriptedServer server_{harness_.http()};
    std::vector<Award> awards_;
    std::vector<Shown> notices_;
};

TEST_F(ConnectionKeeperTest, AsksEveryTenSecondsAfterEachAnswerWithOneRequestInFlight) {
    runScene();
    startKeeper();
    ScriptedServer::Request first = server_.request(0);
    EXPECT_EQ(first.endpoint, "loadOtherInfo");
    // No id code is set yet, so me is sent empty rather than left out.
    EXPECT_EQ(first.parameters,
              (protocol::ParameterMap{{"me", ""}, {"lt", std::to_string(harness_.unixTime())}}));
    EXPECT_FALSE(harness_.http().requests()[0].request.url.empty());

    // No answer, no new request, however long it takes and however often it is asked.
    harness_.advance(30.0);
    ConnectionKeeper::getInstance()->autoConnect();
    EXPECT_EQ(harness_.http().requests().size(), 1u);

    // Set while the first request is still in flight, so finding it in the second shows that the
    // parameters are gathered anew for the next request.
    Server::setIDCode("K7Q2M9XA");
    server_.fail(0);
    // A failed request starts the pause just as an answer does: nothing is sent after 9.9 seconds,
    // and the next request is out by 10.1.
    harness_.advance(9.9);
    EXPECT_EQ(harness_.http().requests().size(), 1u);
    harness_.advance(0.2);
    ASSERT_EQ(harness_.http().requests().size(), 2u);
    EXPECT_EQ(server_.request(1).parameters.at("me"), "K7Q2M9XA");

    // Unreadable, empty and wrongly typed answers must not stop the loop; the helper checks after
    // each that a new request went out.
    answerAndWaitForTheNext("not a cipher text at all");
    answerAndWaitForTheNext(answerWith(""));
    answerAndWaitForTheNext(R"({"status":"ok","tournament":[1,2],"notice":"x"})");
    EXPECT_TRUE(awards_.empty());
    EXPECT_TRUE(notices_.empty());
}

TEST_F(ConnectionKeeperTest, ATournamentResultIsShownOncePerResultAndHidesTheNotice) {
    runScene();
    startKeeper();
    answerAndWaitForTheNext(answerWith(kTournament + "," + kNotice));
    EXPECT_EQ(awards_, (std::vector<Award>{{125000.5, 2}}));
    EXPECT_TRUE(notices_.empty());

    // The result is recognised by its rid of 41, so sending it again adds no award.
    answerAndWaitForTheNext(answerWith(kTournament));
    EXPECT_EQ(awards_.size(), 1u);
    // The stored result survives a restart of the program.
    disk_.restart();
    answerAndWaitForTheNext(answerWith(kTournament));
    EXPECT_EQ(awards_.size(), 1u);

    // An incomplete result shows nothing, and the notice beside it is not looked at either.
    answerAndWaitForTheNext(answerWith(R"("tournament":{"rid":"42","prize":"10"},)" + kNotice));
    answerAndWaitForTheNext(answerWith(R"("tournament":{"rid":"42","prize":"ten","place":"1"})"));
    EXPECT_EQ(awards_.size(), 1u);
    EXPECT_TRUE(notices_.empty());

    // Rid 42 still shows once it is complete, which proves that the two refused forms did not mark
    // it as shown.
    answerAndWaitForTheNext(answerWith(R"("tournament":{"rid":"42","prize":"10","place":"1"})"));
    EXPECT_EQ(awards_, (std::vector<Award>{{125000.5, 2}, {10.0, 1}}));
}

TEST_F(ConnectionKeeperTest, AShownResultTheStoreCouldNotSaveIsStoredWithTheNextAnswer) {
    engine::testing::LogCapture log;
    runScene();
    startKeeper();
    // Refusing each write step makes the save fail. The award must still be shown, and the failure
    // must leave an error in the log.
    InfoUtils::getInstance()->setWriteStepGate(
        [](engine::AtomicFileWriter::Step) { return false; });
    answerAndWaitForTheNext(answerWith(kTournament));
    EXPECT_EQ(awards_, (std::vector<Award>{{125000.5, 2}}));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, engine::LogLevel::Error);

    InfoUtils::getInstance()->setWriteStepGate({});
    // This answer brings no news, so what gets saved now can only be the pending result being
    // stored again.
    answerAndWaitForTheNext(answerWith(""));
    disk_.restart();
    answerAndWaitForTheNext(answerWith(kTournament));
    EXPECT_EQ(awards_.size(), 1u) << "after a restart the result is still known as shown";
}

TEST_F(ConnectionKeeperTest, ANoticeAboutAnotherPlayerIsShownOncePerNotice) {
    runScene();
    startKeeper();
    answerAndWaitForTheNext(answerWith(kNotice));
    EXPECT_EQ(notices_, (std::vector<Shown>{{"77", "Lucky Lu", "9", true, 500000.0}}));
    answerAndWaitForTheNext(answerWith(kNotice));
    EXPECT_EQ(notices_.size(), 1u);

    // Without a nickname the other player shows as a guest with the code.
    answerAndWaitForTheNext(
        answerWith(R"("notice":{"ucode":"78","name":"","nid":"10","type":"2","prize":"0.5"})"));
    // Type 2 makes bigWin false, where type 1 made it true.
    EXPECT_EQ(notices_.back(), (Shown{"78", "GuestName 78", "10", false, 0.5}));

    // A missing name refuses the notice although an empty one is accepted, and so does a type
    // given as the number 1 instead of a string.
    answerAndWaitForTheNext(
        answerWith(R"("notice":{"ucode":"79","nid":"11","type":"1","prize":"5"})"));
    answerAndWaitForTheNext(
        answerWith(R"("notice":{"ucode":"79","name":"","nid":"11","type":1,"prize":"5"})"));
    EXPECT_EQ(notices_.size(), 2u);
}

TEST_F(ConnectionKeeperTest, ANoticeAboutThePlayerThemselvesIsNeverShownNorRemembered) {
    runScene();
    // A notice counts as the player's own when its ucode equals this id code.
    Server::setIDCode("K7Q2M9XA");
    startKeeper();
    const std::string own =
        R"("notice":{"ucode":"K7Q2M9XA","name":"","nid":"9","type":"1","prize":"5"})";
    answerAndWaitForTheNext(answerWith(own));
    EXPECT_TRUE(notices_.empty());
    // Its "nid" was not stored: the same notice about someone else still shows.
    answerAndWaitForTheNext(
        answerWith(R"("notice":{"ucode":"80","name":"","nid":"9","type":"1","prize":"5"})"));
    EXPECT_EQ(notices_.size(), 1u);
}

TEST_F(ConnectionKeeperTest, WithoutARunningSceneNothingIsShownNorRemembered) {
    startKeeper();
    answerAndWaitForTheNext(answerWith(kTournament));
    answerAndWaitForTheNext(answerWith(kNotice));
    EXPECT_TRUE(awards_.empty());
    EXPECT_TRUE(notices_.empty());

    // Both items come again once a scene runs and must show now, so neither was marked as shown
    // while there was none.
    runScene();
    answerAndWaitForTheNext(answerWith(kTournament));
    answerAndWaitForTheNext(answerWith(kNotice));
    EXPECT_EQ(awards_.size(), 1u);
    EXPECT_EQ(notices_.size(), 1u);
}

TEST_F(ConnectionKeeperTest, RepeatedAndSupersededAnswersChangeNothing) {
    runScene();
    startKeeper();
    server_.answer(0, answerWith(""));
    harness_.advance(10.1);
    ASSERT_EQ(harness_.http().requests().size(), 2u);

    // The first request's answer comes again, now with news: it is not the one awaited.
    server_.answer(0, answerWith(kTournament));
    harness_.advance(5.0);
    EXPECT_TRUE(awards_.empty());
    // The awaited answer still counts and keeps the pace from its own arrival.
    server_.answer(1, answerWith(kNotice));
    // Five seconds have passed since the repeated answer. Had it started the pause, a third
    // request would go out within these 9.9 seconds; it is due only ten seconds after the awaited
    // answer.
    harness_.advance(9.9);
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_EQ(harness_.http().requests().size(), 2u);
    harness_.advance(0.2);
    EXPECT_EQ(harness_.http().requests().size(), 3u);
}

TEST_F(ConnectionKeeperTest, WithoutAPresenterAResultWaitsUntilOneIsInstalled) {
    runScene();
    ConnectionKeeper::setTournamentAwardPresenter(nullptr);
    startKeeper();
    answerAndWaitForTheNext(answerWith(kTournament));
    ConnectionKeeper::setTournamentAwardPresenter([this](engine::Scene&, double prize, int place) {
        awards_.push_back({prize, place});
    });
    // The same rid is sent again: had the first delivery marked it as shown without a presenter,
    // no award would be recorded here.
    answerAndWaitForTheNext(answerWith(kTournament));
    EXPECT_EQ(awards_.size(), 1u);
}

}  // namespace
