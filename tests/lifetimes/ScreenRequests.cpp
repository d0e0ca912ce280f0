/*
 * Builds a table of requests, each row pairing a screen and an endpoint with canned answers and
 * the steps that prepare, send and leave. Helpers such as tap, closePopup and loaded return steps
 * that act only when called with a harness, so building the table opens no screen. Answers needed
 * by several rows come from shared constants and small functions. The steps of a row have to run
 * as prepare, send, close on one harness, since a later step relies on what the earlier ones left
 * open. ScreenRequests::all() builds the table on its first call and shares it afterwards.
 */
#include "tests/lifetimes/ScreenRequests.h"

#include <utility>

#include <gtest/gtest.h>

#include "account/GuestWarningLayer.h"
#include "account/LoginScene.h"
#include "account/RedeemLayer.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "game/BonusLayer.h"
#include "game/BottomBar.h"
#include "game/GameInfo.h"
#include "game/GameScene.h"
#include "lobby/MenuScene.h"
#include "net/InfoUtils.h"
#include "net/Server.h"
#include "rewards/BankLayer.h"
#include "rewards/InviteLayer.h"
#include "rewards/LotteryLayer.h"
#include "rewards/ShopLayer.h"
#include "rewards/VIPLayer.h"
#include "tests/support/GameHarness.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentLayer.h"
#include "ui/CommonUtils.h"

namespace {

using Follows = ScreenRequest::Follows;

const GameInfo kTheme1{1, 12, 50, "0.1,0.2,0.5,1,2,5"};
// Has to stay above the answers that splice it in: these strings are initialized from top to
// bottom when the program starts.
const std::string kId = GameHarness::kIdCode;

// The 9000 coins have to equal ScreenRequests::kRecordCoins, so change both together.
const std::string kRecord = R"({"status":"ok","uid":")" + kId +
                            R"(","bank":"0","vip":"","viptype":"0","player":[{"coins":"9000"}]})";
// Also listed in the Login and Settings rows, because an account change runs the lobby and the
// lobby asks for the tournaments itself.
const std::string kTournaments =
    R"({"status":"ok","list":[{"gid":"1","prize":"5000","count":"600","total":"3000","players":"4"}]})";
// Serves the reward, vipdaily and bankcash rows alike. The {{lt}} marker goes into the table as it
// stands; no code here fills it in.
const std::string kClaimed =
    R"({"status":"ok","uid":")" + kId + R"(","me":")" + kId + R"(","lt":"{{lt}}","coins":"1000"})";
// An expiration long after any run of the tests (2100-01-01).
const std::string kBoard =
    R"({"status":"ok","what":"{{what}}","list":[{"name":"","ucode":"12","self":"1","image":"","val":"3"}]})";
const std::string kHistory =
    R"({"status":"ok","list":[{"gid":"1","prize":"20","place":"2","date":"1700000000"}]})";
const std::string kLogin =
    R"({"status":"ok","uid":")" + kId + R"(","time":"1700000000","lt":"{{lt}}"})";
// Unix seconds for the start of the year 2100 in UTC, held as text because the answers carry their
// numbers in quotes here.
const std::string kFarFuture = "4102444800";
const std::string kFriendsRewarded =
    R"({"status":"ok","uid":")" + kId + R"(","me":")" + kId + R"(","lt":"{{lt}}","num":"2"})";
// Fifteen result numbers with no lines and a prize of 0, so the spin answer brings no win.
const std::string kSpin =
    R"({"status":"ok","code":"ok","result":[0,1,2,3,4,1,2,3,4,5,2,3,4,5,0],"lines":[],"prize":0})";

// One entry expires in 2100 and the other has an expiration of 0, so a single answer covers both
// cases. The loadVIP row and the vipdaily row, which then taps Card0, share it.
std::string vipCards() {
    return R"({"status":"ok","uid":")" + kId + R"(","info":[{"type":"1","expiration":")" +
           kFarFuture + R"(","dailyreward":"0"},{"type":"2","expiration":"0","dailyreward":"0"}]})";
}

// One balance has a fraction and the other is zero. The bankcash row needs this answer too, to
// open the popup whose Card0 it taps.
std::string banks() {
    return R"({"status":"ok","uid":")" + kId +
           R"(","info":[{"type":"1","balance":"1234.5"},{"type":"2","balance":"0"}]})";
}

std::string invitees() {
    return R"({"status":"ok","uid":")" + kId + R"(","me":")" + kId +
           R"(","num":"2","invitee":"0","icode":"PUBLIC01"})";
}

// The inviter's name goes through the game's own encoder instead of being spelled out encoded, so
// the answer follows that encoder if its format changes.
std::string invitation() {
    return R"({"status":"ok","uid":")" + kId + R"(","me":")" + kId +
           R"(","lt":"{{lt}}","coins":"0","result":"ok","inviter":")" +
           CommonUtils::base64Encrypt("Ann") + R"("})";
}

// The returned step owns its path, because it runs long after the caller's string is gone. A
// failed tap is recorded as a test failure, but the step returns normally and the caller goes on.
ScreenRequest::Step tap(std::string path) {
    return [path = std::move(path)](GameHarness& game) { EXPECT_TRUE(game.tap(path)); };
}

// The popup is looked up when the step runs, as it does not exist yet while the table is built. If
// it is missing, the assertion leaves only this step, not the test that called it.
ScreenRequest::Step closePopup(std::string name) {
    return [name = std::move(name)](GameHarness& game) {
        engine::Node* popup = game.find(name);
        ASSERT_NE(popup, nullptr) << name << " is not open";
        popup->removeFromParent();
    };
}

// Leaves whatever runs for an empty scene. Rows whose request is what opens a popup close with
// this rather than closePopup, which would fail while the answer is still pending and no popup is
// there. No frame is stepped here.
void replaceScene(GameHarness& /*game*/) {
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
}

// Fills the prepare step of rows where opening the screen is itself the request. An empty
// std::function in its place would throw when called.
void nothing(GameHarness& /*game*/) {}

// Needs a running scene to hang the popup on. The one frame stepped afterwards lets the popup take
// part in the scene before the next step looks for it.
void addPopup(GameHarness& game, engine::Node* popup) {
    ASSERT_NE(popup, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(popup);
    game.stepFrames(1);
}

// Takes the result of a create() call directly; a null scene fails the assertion before the
// harness is touched. The three frames give the new scene time to start and to handle answers that
// come at once.
void runScene(GameHarness& game, engine::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    game.runScene(scene);
    game.stepFrames(3);
}

// Runs the static `load` and waits for the popup named `name`.
ScreenRequest::Step loaded(void (*load)(), std::string name) {
    // Takes a plain function pointer, which a lambda without captures also converts to, as the VIP
    // and Bank rows show. The inner lambda may capture by reference because runUntil is done with
    // it before the step returns.
    return [load, name = std::move(name)](GameHarness& game) {
        load();
        // Waits for at most 2.0 seconds and names the popup on failure. The step does not stop the
        // test, so a later tap on the same popup fails as well.
        EXPECT_TRUE(game.runUntil([&] { return game.find(name) != nullptr; }, 2.0)) << name;
    };
}

// The daily reward gets the current server time, where openShopWithDailyOffer gives it 0. All
// three values are set before MenuScene::create() runs, so the lobby finds them from its creation
// on.
void openLobbyWithTimeBonusDue(GameHarness& game) {
    Server::setDailyReward(Server::getServerTime());
    Server::setFreeCoinCount(0);
    Server::setFreeCoinDate(0);
    runScene(game, MenuScene::create());
}

// The bonus game's first-visit help stays closed.
void markBonusVisited() {
    InfoUtils::getInstance()->setStringForKey(std::string(InfoUtils::kPlayerGroup),
                                              BonusLayer::kFirstVisitKey, "1");
}

void openBonusGame(GameHarness& game) {
    markBonusVisited();
    addPopup(game, BonusLayer::create({1, 10, 0.5f, "", 0, 0}));
}

// Picks a box before pressing Go, which sends the play. The paths spell out BonusLayer, so a new
// value of BonusLayer::kName would not reach them.
void playBonusBox(GameHarness& game) {
    EXPECT_TRUE(game.tap("BonusLayer/Bar0"));
    EXPECT_TRUE(game.tap("BonusLayer/Go"));
}

// The reward time is cleared before the shop is created, so the Offer1 tapped by the row is there
// when the popup opens.
void openShopWithDailyOffer(GameHarness& game) {
    Server::setDailyReward(0);
    addPopup(game, ShopLayer::create());
}

void acceptInvitation(GameHarness& game) {
    // The cast gives null both for a missing node and for one that is not an EditBox, so the one
    // assertion below covers both.
    auto* input = dynamic_cast<engine::EditBox*>(
        game.find(std::string(InviteLayer::kName) + "/Window/Accept/InputFrame/CodeInput"));
    ASSERT_NE(input, nullptr);
    input->setText("FRIEND99");
    EXPECT_TRUE(game.tap(std::string(InviteLayer::kName) + "/Window/Accept/AcceptButton"));
}

// The text is set through the layer's own accessor, not by a path to the input. The popup has to
// be open already, which the row's prepare step sees to.
void redeemCode(GameHarness& game) {
    auto* layer = dynamic_cast<RedeemLayer*>(game.find(RedeemLayer::kName));
    ASSERT_NE(layer, nullptr);
    layer->getCodeInput()->setText("GIFT2024");
    EXPECT_TRUE(game.tap(std::string(RedeemLayer::kName) + "/Window/ConfirmButton"));
}

// Signs out before the login scene is created, and sets the server time from the engine's clock so
// that the two agree when the login is sent.
void openLoginSignedOut(GameHarness& game) {
    game.signOut();
    Server::setServerTime(game.engine().unixTime());
    runScene(game, LoginScene::create());
}

// Serves as the whole send step of the Settings row, where the warning is already open, and as the
// second half of signInAsGuest.
void confirmGuestWarning(GameHarness& game) {
    EXPECT_TRUE(game.tap(std::string(GuestWarningLayer::kName) + "/Window/ConfirmButton"));
}

// The guest button only brings up the warning; the login is sent by the confirmation. No frames
// are stepped between the two taps here, so the first has to leave the warning open.
void signInAsGuest(GameHarness& game) {
    EXPECT_TRUE(game.tap(LoginScene::kGuestButtonName));
    confirmGuestWarning(game);
}

// Rows that leave out the last field get Follows::ScreenOnly from its default. Each pair of screen
// and endpoint occurs once: loadRank, for example, is listed under Rank for the opening and under
// RankBoard for a change of tab.
std::vector<ScreenRequest> buildTable() {
    const std::string gameSpin =
        std::string(GameScene::kLayerName) + "/" + BottomBar::kName + "/" + BottomBar::kSpinName;
    return {
        {"Lobby",
         "timebonus",
         {{"loadinfo", kRecord},
          {"loadTournament", kTournaments},
          {"timebonus", R"({"status":"ok","uid":"{{me}}","lt":"{{lt}}","coins":"500"})"}},
         openLobbyWithTimeBonusDue,
         tap("TopLayer/BottomBar/BonusButton"),
         replaceScene,
         Follows::RecordLoad},
        {"Lobby",
         "loadTournament",
         {{"loadinfo", kRecord}, {"loadTournament", kTournaments}},
         nothing,
         [](GameHarness& game) { runScene(game, MenuScene::create()); },
         replaceScene},
        {"Game",
         "loadscatterandbonus",
         {{"loadinfo", kRecord},
          {"loadscatterandbonus", R"({"status":"ok","snum":3,"sline":20,"sbet":0.5})"}},
         nothing,
         [](GameHarness& game) { runScene(game, GameScene::create(kTheme1)); },
         replaceScene},
        {"Game",
         "spin",
         {{"loadinfo", kRecord}, {"loadscatterandbonus", R"({"status":"ok"})"}, {"spin", kSpin}},
         [](GameHarness& game) { runScene(game, GameScene::create(kTheme1)); },
         tap(gameSpin),
         replaceScene},
        {"Bonus",
         "bonus",
         {{"loadinfo", kRecord}, {"bonus", R"({"status":"ok","code":"ok","result":9,"prize":12})"}},
         openBonusGame,
         playBonusBox,
         closePopup(BonusLayer::kName)},
        {"GameBonus",
         "bonus",
         {{"loadinfo", kRecord},
          {"loadscatterandbonus", R"({"status":"ok","bcapital":1,"bbet":0.5})"},
          {"bonus", R"({"status":"ok","code":"ok","result":9,"prize":12})"}},
         [](GameHarness& game) {
             // Has to come before the scene: the bonus game opens by itself while runScene steps
             // its frames, which leaves no later moment to keep the help closed.
             markBonusVisited();
             runScene(game, GameScene::create(kTheme1));
             // The answer with bcapital 1 has to arrive and open the layer within the three frames
             // of runScene; otherwise the send step would have nothing to tap.
             EXPECT_NE(game.find(BonusLayer::kName), nullptr) << "the pending bonus game opens";
         },
         playBonusBox,
         replaceScene},
        {"Bonus",
         "loadscatterandbonus",
         {{"loadinfo", kRecord},
          {"loadscatterandbonus", R"({"status":"ok","bcapital":9,"bbet":0.5,"bwin":5})"}},
         [](GameHarness& game) {
             // The row lists no answer for "bonus", which is what leaves this first play open. The
             // extra second carries the clock past the time-out, and the send step then needs only
             // Go.
             openBonusGame(game);
             playBonusBox(game);
             // The play's answer never comes: the next play asks for the game's state first.
             game.advance(BonusLayer::kTimeOutSeconds + 1.0);
         },
         tap("BonusLayer/Go"),
         closePopup(BonusLayer::kName)},
        {"Shop",
         "reward",
         {{"loadinfo", kRecord}, {"reward", kClaimed}},
         openShopWithDailyOffer,
         tap(std::string(ShopLayer::kName) + "/Window/Offer1"),
         closePopup(ShopLayer::kName),
         Follows::RecordLoad},
        {"Lottery",
         "lottery",
         {{"loadinfo", kRecord},
          {"lottery",
           R"({"status":"ok","uid":")" + kId + R"(","lt":"{{lt}}","coins":"100","result":"0"})"}},
         [](GameHarness& game) { addPopup(game, LotteryLayer::create(0)); },
         tap(std::string(LotteryLayer::kName) + "/Frame/SpinButton"),
         closePopup(LotteryLayer::kName),
         Follows::RecordLoad},
        {"VIP",
         "loadVIP",
         {{"loadinfo", kRecord}, {"loadVIP", vipCards()}},
         nothing,
         [](GameHarness& /*game*/) { VIPLayer::load(); },
         replaceScene},
        {"VIP",
         "vipdaily",
         {{"loadinfo", kRecord}, {"loadVIP", vipCards()}, {"vipdaily", kClaimed}},
         loaded([] { VIPLayer::load(); }, VIPLayer::kName),
         tap(std::string(VIPLayer::kName) + "/Window/Card0/GetButton"),
         closePopup(VIPLayer::kName),
         Follows::RecordLoad},
        {"Bank",
         "loadBank",
         {{"loadinfo", kRecord}, {"loadBank", banks()}},
         nothing,
         [](GameHarness& /*game*/) { BankLayer::load(); },
         replaceScene},
        {"Bank",
         "bankcash",
         {{"loadinfo", kRecord}, {"loadBank", banks()}, {"bankcash", kClaimed}},
         loaded([] { BankLayer::load(); }, BankLayer::kName),
         tap(std::string(BankLayer::kName) + "/Window/Card0/CashButton"),
         closePopup(BankLayer::kName),
         Follows::RecordLoad},
        {"Invite",
         "loadInvitee",
         {{"loadinfo", kRecord}, {"loadInvitee", invitees()}},
         nothing,
         [](GameHarness& /*game*/) { InviteLayer::load(); },
         replaceScene},
        {"Invite",
         "getreward",
         {{"loadinfo", kRecord}, {"loadInvitee", invitees()}, {"getreward", kFriendsRewarded}},
         loaded(&InviteLayer::load, InviteLayer::kName),
         tap(std::string(InviteLayer::kName) + "/Window/GetButton"),
         closePopup(InviteLayer::kName),
         Follows::RecordLoad},
        {"Invite",
         "acceptInvitation",
         {{"loadinfo", kRecord}, {"loadInvitee", invitees()}, {"acceptInvitation", invitation()}},
         loaded(&InviteLayer::load, InviteLayer::kName),
         acceptInvitation,
         closePopup(InviteLayer::kName),
         Follows::RecordLoad},
        {"Redeem",
         "redeem",
         {{"loadinfo", kRecord},
          {"redeem",
           R"({"status":"ok","result":"ok","uid":")" + kId + R"(","lt":"{{lt}}","coins":"500"})"}},
         [](GameHarness& game) { addPopup(game, RedeemLayer::create()); },
         redeemCode,
         closePopup(RedeemLayer::kName),
         Follows::RecordLoad},
        {"Tournament",
         "loadTournament",
         {{"loadinfo", kRecord}, {"loadTournament", kTournaments}},
         nothing,
         [](GameHarness& /*game*/) { TournamentLayer::open(); },
         replaceScene},
        {"Rank",
         "loadRank",
         {{"loadinfo", kRecord}, {"loadRank", kBoard}},
         nothing,
         [](GameHarness& /*game*/) { RankLayer::open(); },
         replaceScene},
        {"RankBoard",
         "loadRank",
         {{"loadinfo", kRecord}, {"loadRank", kBoard}},
         loaded(&RankLayer::open, RankLayer::kName),
         tap(std::string(RankLayer::kName) + "/TopLayer/Tab1"),
         closePopup(RankLayer::kName)},
        {"TournamentPage",
         "loadTHistory",
         {{"loadinfo", kRecord}, {"loadTournament", kTournaments}, {"loadTHistory", kHistory}},
         loaded(&TournamentLayer::open, TournamentLayer::kName),
         tap(std::string(TournamentLayer::kName) + "/TopLayer/Tab1"),
         closePopup(TournamentLayer::kName)},
        {"TournamentPage",
         "loadTournament",
         {{"loadinfo", kRecord}, {"loadTournament", kTournaments}},
         [](GameHarness& game) {
             // Calls the step right where it is made, then stops one second short of the refresh.
             // The send step advances that last second, so the periodic request goes out there and
             // not during the preparation.
             loaded(&TournamentLayer::open, TournamentLayer::kName)(game);
             game.advance(TournamentLayer::kRefreshSeconds - 1.0);
         },
         [](GameHarness& game) { game.advance(1.0); },
         closePopup(TournamentLayer::kName)},
        {"Login",
         "login",
         {{"loadinfo", kRecord}, {"loadTournament", kTournaments}, {"login", kLogin}},
         openLoginSignedOut,
         signInAsGuest,
         replaceScene,
         Follows::AccountChange},
        {"Settings",
         "login",
         {{"loadinfo", kRecord}, {"loadTournament", kTournaments}, {"login", kLogin}},
         [](GameHarness& game) {
             // Unlike the Login row, nothing signs out first: the warning is laid over a running
             // lobby, and confirming it sends the login.
             runScene(game, MenuScene::create());
             addPopup(game, GuestWarningLayer::create());
         },
         confirmGuestWarning,
         replaceScene,
         Follows::AccountChange},
    };
}

}  // namespace

// Later calls return the same table, so references to its rows stay valid between tests. Running a
// step changes nothing in the row, which lets several cases use it.
const std::vector<ScreenRequest>& ScreenRequests::all() {
    static const std::vector<ScreenRequest> table = buildTable();
    return table;
}
