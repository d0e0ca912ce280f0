/*
 * Drives edit boxes through a headless view and checks which callbacks they send and what text
 * they keep. A tap or openKeyboard() starts editing, after which text, compositions and keys are
 * handed to the view, not to a box. The fixture is the delegate of the boxes it adds and writes
 * their callbacks into one shared log, so a single comparison covers both content and order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/HeadlessView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EditBox.h"

namespace engine {
namespace {

// A 300 x 60 box centred at (400, 300) in a headless view, logging what its delegate hears.
class EditBoxTest : public ::testing::Test, public EditBoxDelegate {
protected:
    EditBoxTest() {
        view_ = HeadlessView::create({1366, 768});
        View::setCurrent(view_.get());
        scene_ = harness_.runScene(Scene::create());
        box_ = addBox({400, 300});
    }
    // This body runs before the members are destroyed, and view_ is destroyed before harness_.
    // Clearing the current view here means the harness is torn down with no current view set.
    ~EditBoxTest() override { View::setCurrent(nullptr); }

    EditBox* addBox(const Vec2& position) {
        EditBox* box = EditBox::create({300, 60});
        box->setPosition(position);
        box->setDelegate(this);
        scene_->addChild(box);
        return box;
    }
    // The text names no target: the box being edited receives it, and with no box being edited it
    // has no effect on the log.
    void type(const std::string& text) { view_->typeText({TextInput::Kind::Text, text}); }
    void compose(const std::string& text) { view_->typeText({TextInput::Kind::Composition, text}); }
    void press(TextInput::Kind key) { view_->typeText({key, {}}); }

    void editBoxEditingDidBegin(EditBox* box) override { log_.push_back(name(box) + "begin"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        log_.push_back(name(box) + "changed " + text);
    }
    void editBoxEditingDidEnd(EditBox* box) override { log_.push_back(name(box) + "end"); }
    void editBoxReturn(EditBox* box) override { log_.push_back(name(box) + "return"); }
    // Callbacks of box_ get no prefix, which keeps the lists of the single-box tests short. A
    // second box logs "other begin" where box_ logs "begin".
    std::string name(const EditBox* box) const { return box == box_ ? "" : "other "; }

    testing::Harness harness_;
    RefPtr<HeadlessView> view_;
    Scene* scene_ = nullptr;
    EditBox* box_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(EditBoxTest, DelegateHearsBeginChangesEndThenReturn) {
    type("ignored before editing");
    harness_.tap(box_);
    EXPECT_TRUE(box_->isEditing());
    EXPECT_TRUE(view_->isTextInputActive());
    type("ab");
    type("c");
    press(TextInput::Kind::Backspace);
    // Return closes the session by itself: "end" is logged before "return", and the view's text
    // input is off afterwards.
    press(TextInput::Kind::Return);
    EXPECT_EQ(log_, (std::vector<std::string>{"begin", "changed ab", "changed abc", "changed ab",
                                              "end", "return"}));
    EXPECT_EQ(box_->getText(), "ab");
    EXPECT_FALSE(box_->isEditing());
    EXPECT_FALSE(view_->isTextInputActive());
    type("late");
    EXPECT_EQ(box_->getText(), "ab");
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    // The two strings below hold 2 + 3 = 5 characters in 6 + 9 = 15 bytes. With a limit of 4, four
    // characters in 12 bytes must remain; a limit on bytes would cut the text within the second
    // character.
    box_->setMaxLength(4);
    box_->openKeyboard();
    type("\xE4\xBD\xA0\xE5\xA5\xBD");              // 你好
    type("\xE4\xB8\x96\xE7\x95\x8C\xEF\xBC\x81");  // 世界！ : only two fit
    EXPECT_EQ(box_->getText(), "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C");
    type("x");
    press(TextInput::Kind::Backspace);  // removes the whole last character
    EXPECT_EQ(box_->getText(), "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96");
    EXPECT_EQ(log_.size(), 4u);  // begin, two changes, the deletion; "x" changed nothing
}

TEST_F(EditBoxTest, CompositionShowsUntilCommittedAndKeepsKeysToItself) {
    box_->openKeyboard();
    type("A");
    compose("ni");
    EXPECT_EQ(box_->getComposition(), "ni");
    EXPECT_EQ(box_->getText(), "A");
    EXPECT_EQ(box_->getTextLabel()->getString(), "Ani");
    press(TextInput::Kind::Backspace);  // the input method edits its composition
    press(TextInput::Kind::Return);     // and commits with return
    EXPECT_TRUE(box_->isEditing());
    // Committed text replaces the composition instead of following it, so "Ani" becomes "A" plus
    // one character. The log gains one change for the commit and none for the composition.
    type("\xE4\xBD\xA0");  // 你
    EXPECT_EQ(box_->getComposition(), "");
    EXPECT_EQ(box_->getText(), "A\xE4\xBD\xA0");
    EXPECT_EQ(log_, (std::vector<std::string>{"begin", "changed A", "changed A\xE4\xBD\xA0"}));
}

TEST_F(EditBoxTest, ModeFlagsAndPlaceholderShapeWhatIsTypedAndShown) {
    box_->setPlaceHolder("Enter code");
    EXPECT_FALSE(box_->getTextLabel()->isVisible());
    box_->setInputMode(EditBox::InputMode::Numeric);
    box_->setInputFlag(EditBox::InputFlag::Password);
    box_->openKeyboard();
    // Six characters go in and the three digits stay: the letter, the space and the newline are
    // dropped. The label then shows three bullets of three bytes each, while getText() still
    // returns the digits.
    type("1a2 3\n");
    EXPECT_EQ(box_->getText(), "123");
    EXPECT_EQ(box_->getTextLabel()->getString(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_TRUE(box_->getTextLabel()->isVisible());

    // Switching mode and flag in mid-edit affects later input and leaves "123" as it is. The tab
    // is dropped and the letters become capitals.
    box_->setInputMode(EditBox::InputMode::SingleLine);
    box_->setInputFlag(EditBox::InputFlag::InitialCapsAllCharacters);
    type("ab\tc");
    EXPECT_EQ(box_->getText(), "123ABC");
}

TEST_F(EditBoxTest, TouchElsewhereOrAnotherBoxEndsEditing) {
    EditBox* other = addBox({400, 500});
    harness_.tap(box_);
    // The boxes span y 270 to 330 and 470 to 530, so this tap is outside the first one. Its "end"
    // must be logged before the other's "begin".
    harness_.tap(other);
    EXPECT_FALSE(box_->isEditing());
    EXPECT_TRUE(other->isEditing());
    type("x");
    harness_.tap(Vec2{1000, 100});
    EXPECT_FALSE(other->isEditing());
    EXPECT_EQ(log_, (std::vector<std::string>{"begin", "end", "other begin", "other changed x",
                                              "other end"}));
    EXPECT_EQ(box_->getText(), "");
}

TEST_F(EditBoxTest, DisabledOrRemovedBoxTakesNoKeyboard) {
    box_->setEnabled(false);
    harness_.tap(box_);
    EXPECT_FALSE(box_->isEditing());
    box_->setEnabled(true);
    box_->openKeyboard();
    // Removal closes the keyboard without an "end" callback, as the final log shows. box_ is a raw
    // pointer, so the checks after this use view_ and log_ alone.
    box_->removeFromParent();
    EXPECT_FALSE(view_->isTextInputActive());
    type("x");
    EXPECT_EQ(log_, (std::vector<std::string>{"begin"}));
}

}  // namespace
}  // namespace engine
