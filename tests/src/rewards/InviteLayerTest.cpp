/*
 * Drives the invitation popup in game time against scripted server answers. A test scripts an
 * answer, opens the popup, taps a button, then waits for a message, a coin flight or a new popup.
 * Answers have to be scripted before the tap that sends their request. A successful accept or
 * claim shows its gain message, flies the coins and, once loadinfo has answered, replaces the
 * popup with a new object, so pointers to the old one go stale.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "device/LocalizedFormat.h"
#include "engine/platform/Device.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/PushButton.h"
#include "net/Server.h"
#include "rewards/InviteLayer.h"
#include "tests/src/rewards/RewardsFixture.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"

namespace {

const std::string kWindow = std::string(InviteLayer::kName) + "/Window";
const std::string kAccept = kWindow + "/Accept/AcceptButton";
const std::string kGet = kWindow + "/GetButton";

std::string text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

std::string inviteeAnswer(const std::string& num, const std::string& invitee = "0") {
    return R"({"status":"ok","uid":"K7Q2M9XA","me":"K7Q2M9XA","lt":"{{lt}}","num":")" + num +
           R"(","invitee":")" + invitee + R"(","icode":"PUBLIC01"})";
}

// The inviter's name travels as Base64, so a test passes the plain name and expects the same plain
// name in the message.
std::string acceptAnswer(const std::string& result, const std::string& inviter = "") {
    return R"({"status":"ok","uid":"K7Q2M9XA","me":"K7Q2M9XA","lt":"{{lt}}","coins":"0","result":")" +
           result + R"(","inviter":")" + CommonUtils::base64Encrypt(inviter) + R"("})";
}

class InviteLayerTest : public RewardsFixture {
protected:
    // Scripts the answer for the next loadInvitee request by counting those already sent, so it
    // can be called more than once in a test. Returns null if no popup appears within one second,
    // which is why callers assert on the result first.
    InviteLayer* open(const std::string& answer) {
        game_.answerCall("loadInvitee", static_cast<int>(game_.requestCount("loadInvitee")) + 1,
                         ScriptedAnswer::json(answer));
        InviteLayer::load();
        game_.runUntil([this] { return popup() != nullptr; }, 1.0);
        return popup();
    }
    InviteLayer* popup() const {
        return dynamic_cast<InviteLayer*>(game_.find(InviteLayer::kName));
    }
    engine::PushButton* button(const std::string& path) const {
        return dynamic_cast<engine::PushButton*>(game_.find(path));
    }
    void type(const std::string& code) {
        dynamic_cast<engine::EditBox*>(game_.find(kWindow + "/Accept/InputFrame/CodeInput"))
            ->setText(code);
    }
    std::string label(const std::string& path) const {
        auto* node = dynamic_cast<engine::Label*>(game_.find(path));
        return node != nullptr ? node->getString() : "<none>";
    }
    // A rebuild is recognised by a different address under the same name. The old pointer is
    // compared but not dereferenced, since that popup may already be gone.
    bool rebuilt(InviteLayer* old) {
        return game_.runUntil([&] { return popup() != nullptr && popup() != old; }, 6.0);
    }
};

// A count of 25 is shown as 10 and shuts the claim button, while accepting a friend's code stays
// possible because "invitee" is "0".
TEST_F(InviteLayerTest, CountsAboveTenShowTenAndDisableTheClaim) {
    ASSERT_NE(open(inviteeAnswer("25")), nullptr);
    EXPECT_EQ(label(kWindow + "/InviteInfo"), LocalizedFormat::format("InviteInfo", {10}));
    EXPECT_FALSE(button(kGet)->isEnabled());
    EXPECT_TRUE(button(kAccept)->isEnabled());
    EXPECT_EQ(label(kWindow + "/Code/CodeFrame/CodeText"), "PUBLIC01")
        << "the public invitation code, never the ID code";
}

TEST_F(InviteLayerTest, AnAcceptedInvitationShowsGotAndADisabledButton) {
    ASSERT_NE(open(inviteeAnswer("0", "1")), nullptr);
    EXPECT_FALSE(button(kAccept)->isEnabled());
    EXPECT_EQ(button(kAccept)->getTitleLabel()->getString(), text("Got"));
    EXPECT_TRUE(button(kGet)->isEnabled());
}

TEST_F(InviteLayerTest, EmptyAndOwnCodesAreRefusedLocally) {
    ASSERT_NE(open(inviteeAnswer("0")), nullptr);
    const std::size_t mark = game_.soundMark();
    ASSERT_TRUE(game_.tap(kAccept));
    EXPECT_EQ(awaitMessage(), text("InviteInputPlease"));
    EXPECT_TRUE(game_.effectsPlayedSince(mark).empty()) << "no click for an empty code";
    EXPECT_NEAR(messageSeconds(), MessageBox::kRefusalSeconds, 0.1);
    // The player's ID code and the public code from the answer both count as own, here typed in
    // lower case.
    for (const char* own : {"k7q2m9xa", "public01"}) {
        type(own);
        ASSERT_TRUE(game_.tap(kAccept));
        EXPECT_EQ(awaitMessage(), text("AcceptInvitationSelf")) << own;
        // The measured time is not needed here; the call lets the message run out before the next
        // code is tried.
        messageSeconds();
    }
    // The refusals come before any request is sent, so the server must not have seen a single
    // acceptInvitation.
    EXPECT_EQ(game_.requestCount("acceptInvitation"), 0u);
}

TEST_F(InviteLayerTest, EachAcceptResultShowsItsMessage) {
    ASSERT_NE(open(inviteeAnswer("0")), nullptr);
    // An empty inviter name falls back to the OtherPlayer text. The last answer says "ok" but
    // echoes another player's ID, so it must end as a failure and give no coins.
    const std::pair<ScriptedAnswer, std::string> cases[] = {
        {ScriptedAnswer::json(acceptAnswer("did", "Ann")),
         LocalizedFormat::format("AcceptInvitationDid", {"Ann"})},
        {ScriptedAnswer::json(acceptAnswer("did")),
         LocalizedFormat::format("AcceptInvitationDid", {text("OtherPlayer")})},
        {ScriptedAnswer::json(acceptAnswer("no")), text("AcceptInvitationNo")},
        {ScriptedAnswer::json(acceptAnswer("self")), text("AcceptInvitationSelf")},
        {ScriptedAnswer::statusFail(), text("AcceptInvitationFailed")},
        {ScriptedAnswer::json(R"({"status":"ok","me":"Z9Z9Z9Z9","result":"ok"})"),
         text("AcceptInvitationFailed")},
    };
    int call = 0;
    for (const auto& [answer, message] : cases) {
        // The n-th answer is bound to the n-th request, so the six cases run in order on one open
        // popup, which has to accept a new attempt after each refusal.
        game_.answerCall("acceptInvitation", ++call, answer);
        type("FRIEND99");
        ASSERT_TRUE(game_.tap(kAccept));
        EXPECT_EQ(awaitMessage(), message);
        EXPECT_NEAR(messageSeconds(), MessageBox::kRefusalSeconds, 0.1) << message;
    }
    EXPECT_EQ(lastParameters("acceptInvitation").at("code"), "FRIEND99");
    EXPECT_FALSE(coinsFlying());
}

TEST_F(InviteLayerTest, AnAcceptedCodeShowsTheGainThenFliesTheCoinsAndRebuilds) {
    InviteLayer* first = open(inviteeAnswer("2"));
    ASSERT_NE(first, nullptr);
    game_.answerEvery("acceptInvitation", ScriptedAnswer::json(acceptAnswer("ok", "Ann")));
    game_.answerEvery("loadinfo", ScriptedAnswer::json(loadInfoAnswer()));
    type("FRIEND99");
    ASSERT_TRUE(game_.tap(kAccept));
    EXPECT_EQ(awaitMessage(), LocalizedFormat::format("AcceptInvitationOk", {"Ann"}));
    // The order of these waits follows the popup: the gain message has to end before the coins
    // fly, and the rebuild comes last.
    EXPECT_NEAR(messageSeconds(), MessageBox::kGainSeconds, 0.1);
    EXPECT_TRUE(awaitCoinFlight());
    ASSERT_TRUE(rebuilt(first));
    // The new popup is marked as accepted and keeps the count of 2, although the test scripts just
    // the first loadInvitee answer.
    EXPECT_TRUE(popup()->info().accepted);
    EXPECT_EQ(popup()->info().count, 2);
    EXPECT_FALSE(button(kAccept)->isEnabled());
}

TEST_F(InviteLayerTest, ClaimingThreeFriendsShowsFifteenThousandAndRebuildsWithTheSameCount) {
    InviteLayer* first = open(inviteeAnswer("3"));
    ASSERT_NE(first, nullptr);
    game_.answerEvery(
        "getreward",
        ScriptedAnswer::json(
            R"({"status":"ok","uid":"K7Q2M9XA","me":"K7Q2M9XA","lt":"{{lt}}","num":"3"})"));
    game_.answerEvery("loadinfo", ScriptedAnswer::json(loadInfoAnswer()));
    ASSERT_TRUE(game_.tap(kGet));
    // The sum comes from the "num" in the getreward answer: 3 friends at 5000 coins each give
    // 15000.
    EXPECT_EQ(awaitMessage(), LocalizedFormat::format("GetRewardNum", {std::int64_t{15000}}));
    EXPECT_NEAR(messageSeconds(), MessageBox::kGainSeconds, 0.1);
    EXPECT_TRUE(awaitCoinFlight());
    ASSERT_TRUE(rebuilt(first));
    // Claiming pays out but does not reset the number of invited friends.
    EXPECT_EQ(popup()->info().count, 3);
}

TEST_F(InviteLayerTest, ClaimsWithNothingDueOrABrokenAnswer) {
    ASSERT_NE(open(inviteeAnswer("0")), nullptr);
    // Two replies in a row: a "num" of "0" means nothing is due, while a reply without "num"
    // counts as failed. Neither may fly coins.
    game_.answerCall(
        "getreward", 1,
        ScriptedAnswer::json(R"({"status":"ok","me":"K7Q2M9XA","lt":"{{lt}}","num":"0"})"));
    game_.answerCall("getreward", 2,
                     ScriptedAnswer::json(R"({"status":"ok","me":"K7Q2M9XA","lt":"{{lt}}"})"));
    ASSERT_TRUE(game_.tap(kGet));
    EXPECT_EQ(awaitMessage(), text("GetRewardEmpty"));
    messageSeconds();
    ASSERT_TRUE(game_.tap(kGet));
    EXPECT_EQ(awaitMessage(), text("GetRewardFailed"));
    EXPECT_FALSE(coinsFlying());
}

TEST_F(InviteLayerTest, APopupClosedDuringTheReloadIsNotRebuilt) {
    InviteLayer* first = open(inviteeAnswer("1"));
    ASSERT_NE(first, nullptr);
    game_.answerEvery(
        "getreward",
        ScriptedAnswer::json(R"({"status":"ok","me":"K7Q2M9XA","lt":"{{lt}}","num":"1"})"));
    game_.answerEvery("loadinfo", ScriptedAnswer::json(loadInfoAnswer()).lateBySeconds(1.0));
    ASSERT_TRUE(game_.tap(kGet));
    // The popup has to be closed between the loadinfo request and its answer, which comes one
    // second late. Advancing two seconds afterwards carries the game past that answer, so a
    // rebuild would have shown by then.
    ASSERT_TRUE(game_.runUntil([this] { return game_.requestCount("loadinfo") == 1; }, 6.0));
    first->removeFromParent();
    game_.advance(2.0);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(InviteLayerTest, TheCopyButtonCopiesThePublicCode) {
    ASSERT_NE(open(inviteeAnswer("0")), nullptr);
    ASSERT_TRUE(game_.tap(kWindow + "/Code/CodeFrame/CopyButton"));
    EXPECT_EQ(awaitMessage(), text("InviteCodeCopyToPasteboard"));
}

// The texts and the buttons of a window (a button's caption counts as the button), each with
// its box in the window's space.
struct WindowLayout {
    struct Item {
        std::string text;
        engine::Rect box;
    };
    std::vector<Item> texts;
    std::vector<Item> buttons;
};

WindowLayout layoutOf(const engine::Node& window) {
    // Converting both corners through world space takes in the positions and scales of all parents
    // between node and window, so boxes from different depths can be compared.
    const auto boxOf = [&window](const engine::Node& node) {
        const engine::Size size = node.getContentSize();
        const engine::Vec2 low = window.convertToNodeSpace(node.convertToWorldSpace({0.0f, 0.0f}));
        const engine::Vec2 high =
            window.convertToNodeSpace(node.convertToWorldSpace({size.width, size.height}));
        return engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    };
    WindowLayout layout;
    // A std::function is used because the lambda calls itself to walk the tree.
    std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
        for (const auto& child : node.getChildren()) {
            if (const auto* button = dynamic_cast<const engine::PushButton*>(child.get())) {
                layout.buttons.push_back({button->getName(), boxOf(*button)});
                // Skipping the button's children keeps its caption out of the texts; otherwise the
                // caption would be reported as overlapping its own button.
                continue;
            }
            if (const auto* label = dynamic_cast<const engine::Label*>(child.get())) {
                layout.texts.push_back({label->getString(), boxOf(*label)});
            }
            visit(*child);
        }
    };
    visit(window);
    return layout;
}

TEST_F(InviteLayerTest, EveryTextStaysInsideTheWindowsMarginsClearOfTheButtonsInBothLanguages) {
    // The texts keep to the window's left margin; the buttons' column keeps the same on the right.
    constexpr float kMargin = 32.0f;
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        engine::Device::setLanguageCodeOverride(language);
        // Dropping the instance makes the next lookup create a new one under the language just
        // set; the old one could keep its earlier texts.
        LocalLanguage::destroyInstance();
        InviteLayer* layer = open(inviteeAnswer("3"));
        ASSERT_NE(layer, nullptr);
        const engine::Size size = layer->getWindow()->getContentSize();
        const WindowLayout layout = layoutOf(*layer->getWindow());
        for (const WindowLayout::Item& text : layout.texts) {
            SCOPED_TRACE(text.text);
            // Half a unit of slack absorbs rounding in the conversions, so with a margin of 32 a
            // text may start at 31.5.
            EXPECT_GE(text.box.getMinX(), kMargin - 0.5f);
            EXPECT_LE(text.box.getMaxX(), size.width - kMargin + 0.5f);
            EXPECT_GE(text.box.getMinY(), 0.0f);
            EXPECT_LE(text.box.getMaxY(), size.height);
            for (const WindowLayout::Item& button : layout.buttons) {
                EXPECT_FALSE(text.box.intersectsRect(button.box)) << button.text;
            }
        }
        // The old popup must be gone before the next round, because open() returns whatever popup
        // it finds first and would measure the previous language again.
        layer->removeFromParent();
        game_.stepFrames(1);
    }
    // The instance and the override outlive this test, so both are reset for the tests that
    // follow.
    LocalLanguage::destroyInstance();
    engine::Device::setLanguageCodeOverride("");
}

TEST_F(InviteLayerTest, AFailedLoadShowsNoPopup) {
    game_.answerEvery("loadInvitee", ScriptedAnswer::statusFail());
    InviteLayer::load();
    EXPECT_EQ(awaitMessage(), text("LoadInfoFailed"));
    EXPECT_EQ(popup(), nullptr);
}

}  // namespace
