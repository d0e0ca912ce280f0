/*
 * Shows message boxes through CommonUtils::showMsg and MessageBox::show, then checks their layout,
 * how long they stay and when their close callback runs. The fixture registers stub pictures and
 * runs a scene; tests move time and touches by hand through the harness and look the box up again
 * by node name, because a closed box is gone from the tree. Callbacks passed by showCounted add to
 * closes_, so one counter tells whether a close was reported once, twice or not at all.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"
#include "tests/src/ui/TouchProbe.h"
#include "ui/CommonUtils.h"
#include "ui/MessageBox.h"
#include "ui/SystemFont.h"

namespace {

// Also the width of the stub picture registered below, so the layout sums follow it. With 300 the
// text area is 888 - 270 = 618 points wide.
constexpr float kGirlWidth = 300.0f;
// The text area starts where the girl ends, 30 points inside the box.
constexpr float kAreaWidth = 888.0f - (kGirlWidth - 30.0f);

class MessageBoxTest : public ::testing::Test {
protected:
    // The frames must be in the cache before a test shows a box, since the box looks its pictures
    // up by these names.
    MessageBoxTest() {
        addFrame("window-bg.png", 64, 64);
        addFrame("window-tour-girl.png", static_cast<int>(kGirlWidth), 400);
        scene_ = harness_.runScene(engine::Scene::create());
    }
    // The frame cache is shared by the whole process, so it is dropped here to keep these stub
    // frames out of the next test.
    ~MessageBoxTest() override { engine::SpriteFrameCache::destroyInstance(); }

    static void addFrame(const std::string& name, int width, int height) {
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(engine::Texture2D::createEmpty(width, height)), name);
    }

    // The callback captures this, so the harness must not run it after the fixture is gone.
    void showCounted(const std::string& text, float seconds) {
        CommonUtils::showMsg(text, seconds, [this] { ++closes_; });
    }

    engine::Node* messageLayer() const { return harness_.findNode(MessageBox::kNodeName); }
    // Takes the first child of the message layer as the box. The result is null when no message is
    // up, when the layer is empty or when that child is of another type, so a test can assert on
    // it.
    engine::NineSliceSprite* box() const {
        engine::Node* layer = messageLayer();
        return layer != nullptr && !layer->getChildren().empty()
                   ? dynamic_cast<engine::NineSliceSprite*>(layer->getChildren().front().get())
                   : nullptr;
    }
    // Returns the first direct child of the box that casts to T, or null if none does. It
    // dereferences box() without a check, so a message must be showing when it is called.
    template <typename T>
    T* boxChild() const {
        for (const auto& child : box()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child.get())) {
                return found;
            }
        }
        return nullptr;
    }

    engine::testing::Harness harness_;
    engine::Scene* scene_ = nullptr;
    int closes_ = 0;
};

TEST_F(MessageBoxTest, LiesOverEverythingAndSwallowsTheTapThatClosesIt) {
    TouchProbe behind(*scene_);
    showCounted("Hello", 1.0f);
    engine::Node* layer = messageLayer();
    ASSERT_NE(layer, nullptr);
    // The highest value of a 32-bit signed int, so no sibling can be given a higher order.
    EXPECT_EQ(layer->getLocalZOrder(), 2147483647);

    // One tap has to do both things: close the box and stay hidden from the probe in the scene
    // behind it.
    harness_.tap(harness_.worldCentre(box()));
    EXPECT_EQ(behind.touches(), 0);
    EXPECT_EQ(messageLayer(), nullptr);
    EXPECT_EQ(closes_, 1);
}

// One row of the duration test; name becomes the suffix of the generated test name.
struct DurationCase {
    const char* name;
    float seconds;
};

class MessageBoxDurationTest : public MessageBoxTest,
                               public ::testing::WithParamInterface<DurationCase> {};

TEST_P(MessageBoxDurationTest, StaysItsTimeThenClosesAndRunsOnCloseOnce) {
    showCounted("Not yet", GetParam().seconds);
    // Stops 0.05 seconds short of the limit, then steps 0.1 to land 0.05 past it. The margin on
    // both sides keeps the check clear of frame rounding.
    harness_.advance(GetParam().seconds - 0.05);
    EXPECT_NE(messageLayer(), nullptr);
    EXPECT_EQ(closes_, 0);
    harness_.advance(0.1);
    EXPECT_EQ(messageLayer(), nullptr);
    EXPECT_EQ(closes_, 1);
    // With the box gone, neither a tap nor three more seconds may run the callback a second time.
    harness_.tap(engine::Vec2{10, 10});
    harness_.advance(3.0);
    EXPECT_EQ(closes_, 1);
}

INSTANTIATE_TEST_SUITE_P(RefusalAndGain, MessageBoxDurationTest,
                         ::testing::Values(DurationCase{"Refusal", MessageBox::kRefusalSeconds},
                                           DurationCase{"Gain", MessageBox::kGainSeconds}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The first message gets its own counter, so a callback of the replaced box can't be mistaken for
// one of the second.
TEST_F(MessageBoxTest, ASecondMessageReplacesTheFirstWhoseOnCloseNeverRuns) {
    int firstCloses = 0;
    CommonUtils::showMsg("First", 1.0f, [&firstCloses] { ++firstCloses; });
    harness_.advance(0.5);
    showCounted("Second", 1.0f);
    // Counts the scene's children by name, because findNode returns a single node and would not
    // reveal a second box left beside it.
    int boxes = 0;
    for (const auto& child : scene_->getChildren()) {
        boxes += child->getName() == MessageBox::kNodeName ? 1 : 0;
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(boxChild<engine::Label>()->getString(), "Second");

    // The second box opened at 0.5, so it is due at 1.5. At 1.25 the first one's limit of 1.0 has
    // passed and must not close it; at 1.75 it has to be gone.
    harness_.advance(0.75);
    EXPECT_NE(messageLayer(), nullptr) << "the second keeps its own full second";
    harness_.advance(0.5);
    EXPECT_EQ(messageLayer(), nullptr);
    EXPECT_EQ(firstCloses, 0);
    EXPECT_EQ(closes_, 1);
}

TEST_F(MessageBoxTest, ATapOutsideTheBoxClosesItAndTheTimeoutRunsNothingMore) {
    showCounted("Tap anywhere", 1.0f);
    harness_.tap(engine::Vec2{5, 5});
    EXPECT_EQ(messageLayer(), nullptr);
    EXPECT_EQ(closes_, 1);
    // Goes past the one-second limit of the box already closed by the tap, so a timer left running
    // would raise the count to 2.
    harness_.advance(2.0);
    EXPECT_EQ(closes_, 1);
}

TEST_F(MessageBoxTest, AnOnCloseMayShowTheNextMessage) {
    // The new box is opened from inside the callback of the closing one, so the close must not
    // take the new box down with it. The first callback doesn't count itself, which is why closes_
    // ends at 1.
    CommonUtils::showMsg("First", 1.0f, [this] { showCounted("Next", 1.0f); });
    harness_.advance(1.1);
    ASSERT_NE(messageLayer(), nullptr);
    EXPECT_EQ(boxChild<engine::Label>()->getString(), "Next");
    harness_.advance(1.1);
    EXPECT_EQ(closes_, 1);
}

TEST_F(MessageBoxTest, LaysOutTheGirlAndTheTextInTheFramedBox) {
    showCounted("Short", 1.0f);
    engine::NineSliceSprite* panel = box();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCapInsets(), (engine::Rect{29, 29, 2, 2}));
    EXPECT_EQ(panel->getContentSize(), (engine::Size{888, 500}));
    // A reference into the layer, valid only while the message is up; nothing in this test closes
    // it.
    const engine::Size& layerSize = messageLayer()->getContentSize();
    EXPECT_EQ(panel->getPosition(), (engine::Vec2{layerSize.width / 2, layerSize.height / 2}));

    const auto* girl = boxChild<engine::Sprite>();
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                          "window-tour-girl.png"));
    EXPECT_EQ(girl->getAnchorPoint(), (engine::Vec2{0, 0}));
    // With its anchor at the bottom left, the 300-point picture spans -30 to 270, and 270 is where
    // the text area begins.
    EXPECT_EQ(girl->getPosition(), (engine::Vec2{-30, 2}));

    const auto* label = boxChild<engine::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getSystemFontName(),
              SystemFont::getSystemFont(false, SystemFontWeight::Regular));
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 36.0f);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Top);
    EXPECT_FLOAT_EQ(label->getDimensions().width, 0.0f) << "a short text does not wrap";
    // The centre of the text area: 888 - 618 / 2 = 579 across, and half of the 500-point box
    // height up.
    EXPECT_EQ(label->getPosition(), (engine::Vec2{888 - kAreaWidth / 2, 250}));
}

// One row of the wrap test: how many words to show, whether they need more than one line, and
// whether they make the box grow.
struct WrapCase {
    const char* name;
    int words;
    bool wraps;
    bool taller;  // than the minimum box
};

class MessageBoxWrapTest : public MessageBoxTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(MessageBoxWrapTest, WrapsInsideTheTextAreaAndGrowsPastTheMinimumHeight) {
    std::string text;
    for (int word = 0; word < GetParam().words; ++word) {
        // Puts the space before each word but the first, so three words give "word word word" with
        // no blank at either end to widen the line.
        text += word == 0 ? "word" : " word";
    }
    showCounted(text, 1.0f);
    const auto* label = boxChild<engine::Label>();
    ASSERT_NE(label, nullptr);
    const float textHeight = label->getContentSize().height;
    if (GetParam().wraps) {
        // Wrapped text keeps 50 points of the area free: 618 - 50 = 568. A single line has a
        // dimension width of 0, meaning no wrap width is set.
        EXPECT_FLOAT_EQ(label->getDimensions().width, kAreaWidth - 50);
        EXPECT_GT(label->getLineCount(), 1);
        EXPECT_LE(label->getContentSize().width, kAreaWidth - 50);
    } else {
        EXPECT_FLOAT_EQ(label->getDimensions().width, 0.0f);
        EXPECT_EQ(label->getLineCount(), 1);
    }
    // The box needs 60 points more than the text and is never under 500, so it grows once the text
    // is higher than 440. The next check makes sure the row's flag agrees with the measured text,
    // or the row would test the wrong branch.
    const float expectedHeight = GetParam().taller ? textHeight + 60 : 500;
    EXPECT_EQ(GetParam().taller, textHeight + 60 > 500);
    EXPECT_FLOAT_EQ(box()->getContentSize().height, expectedHeight);
    EXPECT_FLOAT_EQ(label->getPosition().y, expectedHeight / 2);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MessageBoxWrapTest,
                         ::testing::Values(WrapCase{"OneLine", 3, false, false},
                                           WrapCase{"AFewLines", 40, true, false},
                                           WrapCase{"TallerThanTheBox", 400, true, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(MessageBoxTest, AnEmptyTextStillShowsTheBoxAtItsMinimumHeight) {
    showCounted("", 1.0f);
    ASSERT_NE(box(), nullptr);
    EXPECT_FLOAT_EQ(box()->getContentSize().height, 500.0f);
    // Unlike a short text, an empty one leaves the wrap width set, at 568.
    EXPECT_FLOAT_EQ(boxChild<engine::Label>()->getDimensions().width, kAreaWidth - 50);
}

TEST_F(MessageBoxTest, MissingPicturesAreLoggedAndTheTextStillShows) {
    // Throws away the frames the fixture registered, so both lookups fail. The capture starts
    // before the box is shown, and the expected order is that of the lookups: background first,
    // then girl.
    engine::SpriteFrameCache::destroyInstance();
    engine::testing::LogCapture log;
    showCounted("No art", 1.0f);
    EXPECT_EQ(log.missing(), (std::vector<std::string>{"sprite frame: window-bg.png",
                                                       "sprite frame: window-tour-girl.png"}));
    ASSERT_NE(messageLayer(), nullptr);
    // The tap lies outside the box, so closing works even with no background picture.
    harness_.tap(engine::Vec2{5, 5});
    EXPECT_EQ(closes_, 1);
}

// A plain TEST with its own harness, because the fixture would run a scene. With none running,
// show returns null and the callback is dropped, even after its second has passed.
TEST(MessageBoxWithoutScene, ShowsNothingAndNeverRunsOnClose) {
    engine::testing::Harness harness;
    int closes = 0;
    EXPECT_EQ(MessageBox::show("Nobody sees this", 1.0f, [&closes] { ++closes; }), nullptr);
    harness.advance(2.0);
    EXPECT_EQ(closes, 0);
}

}  // namespace
