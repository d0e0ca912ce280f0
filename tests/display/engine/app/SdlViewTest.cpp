/*
 * Tests the SDL window view: its creation, drawing, resizing, mouse touches, lifecycle, text input
 * and clipboard. The fixture opens a window on the off-screen driver and pushes events into SDL's
 * queue; nothing is seen by the view until pollEvents drains that queue, so a test pushes, polls
 * and then compares. Touches are collected by a listener and read after a further frame. Two more
 * tests go without the fixture: one runs an application's own frame loop through minimising and
 * restoring, the other opens a window on a real display if there is one.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/SdlView.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// One callback of the recording listener: the touch's phase and its place in world points, not
// window pixels.
struct TouchRecord {
    TouchPhase phase;
    Vec2 location;
};

// Window tests on SDL's off-screen video driver: a real OpenGL context (Mesa) without any
// display server. Input and window events are pushed into SDL's queue as the desktop would.
class SdlViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Four channels of 8 bits, 24 bits of depth and 8 of stencil. SDL applies such attributes
        // when the window and context are made, so this must precede create(), as must the choice
        // of video driver.
        View::setGLContextAttributes({8, 8, 8, 8, 24, 8});
        view_ = SdlView::create("Slots");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use view_
        // without a check. TearDown still runs.
        ASSERT_NE(view_, nullptr) << SDL_GetError();
        View::setCurrent(view_);
        harness_->runScene(Scene::create());
    }
    // The scenes and their GL objects go first, then the window with its context.
    void TearDown() override {
        harness_.reset();
        View::setCurrent(nullptr);
        ::unsetenv("SDL_VIDEODRIVER");
    }

    // Gives the tests SDL's own handle, found by id, for calls such as SDL_SetWindowSize. It must
    // not be destroyed through this pointer.
    SDL_Window* window() const { return SDL_GetWindowFromID(view_->getWindowId()); }

    void pushWindowEvent(SDL_WindowEventID id) {
        // Zeroed first, here and in the other helpers, so that fields left unset have a known
        // value. The window id ties the event to the view under test.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = view_->getWindowId();
        event.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&event);
    }
    // The position is in window pixels, counted from the top left corner with y pointing down.
    void pushMouseButton(bool down, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = view_->getWindowId();
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    // The event's button mask stays zero, so the motion itself does not say that a button is held.
    // Whether it is a drag follows from the press pushed before it.
    void pushMouseMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = view_->getWindowId();
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    // Committed text in UTF-8. The event holds a small fixed array, and SDL_strlcpy cuts longer
    // text to fit and ends it with a null, so keep test strings short.
    void pushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = view_->getWindowId();
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        SDL_PushEvent(&event);
    }
    // Text an input method is still composing, not yet committed; the same size limit holds.
    void pushComposition(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTEDITING;
        event.edit.windowID = view_->getWindowId();
        SDL_strlcpy(event.edit.text, text, sizeof(event.edit.text));
        SDL_PushEvent(&event);
    }
    // Sets the key code alone, with no scan code or modifiers, and pushes no matching key-up.
    void pushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = view_->getWindowId();
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    // Records every touch that reaches the dispatcher.
    std::vector<TouchRecord>& recordTouches() {
        auto* listener = EventListenerTouchOneByOne::create();
        const auto record = [this](Touch& touch, EventTouch& event) {
            // Both values are copied at once, so the records do not depend on the touch and event
            // objects afterwards.
            touches_.push_back({event.getPhase(), touch.getLocation()});
        };
        // Answers true to accept the touch, since the tests also expect its moves, end and
        // cancellation to be recorded.
        listener->setOnTouchBegan([record](Touch& touch, EventTouch& event) {
            record(touch, event);
            return true;
        });
        listener->setOnTouchMoved(record);
        listener->setOnTouchEnded(record);
        listener->setOnTouchCancelled(record);
        // Registered by priority, so it is tied to no node and needs nothing in the scene.
        harness_->director().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
        // Refers to the fixture's member, so a test can take it before pushing events and see the
        // records appear in it later.
        return touches_;
    }

    // Made together with the fixture, before SetUp opens the window. It is held by pointer so that
    // TearDown can destroy it ahead of the view.
    std::unique_ptr<testing::Harness> harness_ = std::make_unique<testing::Harness>();
    // Not deleted by the fixture, which merely clears the current view at the end.
    SdlView* view_ = nullptr;
    std::vector<TouchRecord> touches_;
};

TEST_F(SdlViewTest, OpensTheWindowTheApplicationAsksFor) {
    EXPECT_EQ(view_->getTitle(), "Slots");
    EXPECT_EQ(view_->getFrameSize(), Size(1366.0f, 768.0f));
    EXPECT_EQ(harness_->director().getFrameSize(), Size(1366.0f, 768.0f));
    EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_RESIZABLE);
    const GLContextAttributes obtained = view_->getObtainedAttributes();
    // Compared with "at least", because a driver may grant more bits than were asked for.
    EXPECT_GE(obtained.redBits, 8);
    EXPECT_GE(obtained.alphaBits, 8);
    EXPECT_GE(obtained.depthBits, 24);
    EXPECT_GE(obtained.stencilBits, 8);
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(SdlViewTest, TheRendererDrawsIntoTheWindow) {
    Scene* scene = Scene::create();
    // 683 is half of the window's 1366 pixels, so x = 100 lies inside the layer and x = 1200
    // outside it.
    LayerColor* left = LayerColor::create({200, 40, 60, 255}, 683.0f, 768.0f);
    scene->addChild(left);
    Renderer::getInstance()->renderScene(*scene);
    // Read before swapBuffers(), since the contents of the back buffer are undefined after a swap.
    const std::optional<std::vector<std::uint8_t>> pixels =
        Renderer::getInstance()->getBackend().readPixels(1366, 768);
    ASSERT_TRUE(pixels.has_value());
    const auto pixel = [&](int x, int y) {
        // Four bytes per pixel, row by row. The layer covers the full height, so the result is the
        // same whether rows count from the top or from the bottom.
        const std::size_t offset = (static_cast<std::size_t>(y) * 1366 + x) * 4;
        return Color4B{(*pixels)[offset], (*pixels)[offset + 1], (*pixels)[offset + 2],
                       (*pixels)[offset + 3]};
    };
    EXPECT_EQ(pixel(100, 400), Color4B(200, 40, 60, 255));
    EXPECT_EQ(pixel(1200, 400), Color4B(0, 0, 0, 255)) << "cleared to black";
    view_->swapBuffers();
}

TEST_F(SdlViewTest, AResizeKeepsTheDesignHeightAndWidensTheWorld) {
    SDL_SetWindowSize(window(), 1920, 768);
    // The new size reaches the director by way of the window's event, so it has to be polled
    // before the comparison.
    view_->pollEvents(0.0);
    EXPECT_EQ(harness_->director().getFrameSize(), Size(1920.0f, 768.0f));
    EXPECT_EQ(harness_->director().getWinSize(), Size(1920.0f, 768.0f));

    SDL_SetWindowSize(window(), 800, 600);
    view_->pollEvents(0.0);
    const Size win = harness_->director().getWinSize();
    EXPECT_FLOAT_EQ(win.height, 768.0f);
    // The height stays at 768 points and the width follows the window's shape: 800 * 768 / 600 =
    // 1024.
    EXPECT_FLOAT_EQ(win.width, 800.0f * 768.0f / 600.0f);
}

TEST_F(SdlViewTest, TheLeftMouseButtonIsOneTouchInWorldPoints) {
    std::vector<TouchRecord>& touches = recordTouches();
    // The world stays 1366 by 768 points, so x doubles and y is doubled and turned over: pixel
    // (50, 300) becomes (100, 768 - 600) = (100, 168).
    SDL_SetWindowSize(window(), 683, 384);  // half size: one pixel is two points
    pushMouseMotion(10, 10);                // no button held: no touch
    pushMouseButton(true, SDL_BUTTON_RIGHT, 10, 10);
    pushMouseButton(true, SDL_BUTTON_LEFT, 50, 300);
    pushMouseMotion(60, 290);
    pushMouseButton(false, SDL_BUTTON_LEFT, 70, 280);
    pushMouseMotion(80, 270);  // released: no touch
    view_->pollEvents(0.0);
    harness_->stepFrames(1);

    // Seven events, three touches: the right button and the two motions without a held button
    // leave no record.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].location, Vec2(100.0f, 168.0f));
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[1].location, Vec2(120.0f, 188.0f));
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[2].location, Vec2(140.0f, 208.0f));
}

TEST_F(SdlViewTest, MinimisingAndRestoringAreBackgroundAndForeground) {
    std::vector<std::string> lifecycle;
    view_->setLifecycleHandlers([&] { lifecycle.push_back("background"); },
                                [&] { lifecycle.push_back("foreground"); });
    std::vector<TouchRecord>& touches = recordTouches();
    // Never released in this test, so the second record must come from the minimising itself.
    pushMouseButton(true, SDL_BUTTON_LEFT, 100, 100);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Minimised and hidden arrive as a pair but must count as one change to the background;
    // likewise the three events below make one return to the foreground.
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    view_->pollEvents(0.0);
    EXPECT_TRUE(view_->isInBackground());
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    view_->pollEvents(0.0);
    harness_->stepFrames(1);

    // Exactly one entry each way shows that the repeated events did not call the handlers again.
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"background", "foreground"}));
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].phase, TouchPhase::Cancelled) << "a press does not survive minimising";
}

TEST_F(SdlViewTest, TypedTextReachesTheHandlerOnlyWhileTextInputIsOn) {
    std::vector<std::string> typed;
    view_->setTextInputHandler([&](const TextInput& input) {
        switch (input.kind) {
            case TextInput::Kind::Text:
                typed.push_back(input.text);
                break;
            case TextInput::Kind::Backspace:
                typed.push_back("<backspace>");
                break;
            case TextInput::Kind::Return:
                typed.push_back("<return>");
                break;
            case TextInput::Kind::Composition:
                typed.push_back("<composing " + input.text + ">");
                break;
        }
    });
    EXPECT_FALSE(view_->isTextInputActive());
    pushText("ignored");
    // Polled before input is switched on. Otherwise "ignored" would still be in the queue and
    // would be handled as wanted text.
    view_->pollEvents(0.0);
    view_->startTextInput();
    pushComposition("ni");
    // Two characters of three UTF-8 bytes each; they must arrive whole and in one piece.
    pushText("\xE4\xBD\xA0\xE5\xA5\xBD");  // 你好
    pushKey(SDLK_BACKSPACE);
    // A letter key must add nothing by itself, since letters arrive as text events. Backspace and
    // return have no text event and are taken from the key.
    pushKey(SDLK_a);
    pushKey(SDLK_RETURN);
    // Drains the queue while input is still on; stopping first would lose the events pushed above.
    view_->pollEvents(0.0);
    view_->stopTextInput();
    pushText("late");
    view_->pollEvents(0.0);

    EXPECT_EQ(typed, (std::vector<std::string>{"<composing ni>", "\xE4\xBD\xA0\xE5\xA5\xBD",
                                               "<backspace>", "<return>"}));
}

TEST_F(SdlViewTest, ClipboardQuitAndAddresses) {
    EXPECT_TRUE(view_->setClipboardText("INVITE-1234"));
    EXPECT_EQ(view_->getClipboardText(), "INVITE-1234");
    // A file address must be refused and reported with false.
    EXPECT_FALSE(view_->openURL("file:///etc/passwd"));
    EXPECT_FALSE(view_->shouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event merely raises the flag that shouldClose() reports; before the poll it has no
    // effect.
    view_->pollEvents(0.0);
    EXPECT_TRUE(view_->shouldClose());
}

// Minimises and restores its window during the run, as a person would.
class WindowedApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        view = SdlView::create("Slots");
        if (!view) {
            // Ends the launch when no window could be made; the code below needs the view.
            return false;
        }
        View::setCurrent(view);
        Director* director = Director::getInstance();
        director->setAnimationInterval(0.001);
        Scene* scene = Scene::create();
        // The scene calls frame() on each of its updates, which makes the frame count the script's
        // clock.
        scene->schedule([this](float) { frame(); }, "script");
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        log.push_back("background");
        // Stops the director's animation while in the background, and the foreground handler
        // starts it again. The log keeps the order in which the two were called.
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log.push_back("foreground");
        Director::getInstance()->startAnimation();
    }

    void frame() {
        ++frames;
        if (frames == 2) {
            // Both events are queued in the same frame. The script runs on the scene's updates, so
            // it could not be relied on to push the restore once the animation is stopped.
            for (const SDL_WindowEventID id :
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
                SDL_Event event{};
                event.type = SDL_WINDOWEVENT;
                event.window.windowID = view->getWindowId();
                event.window.event = static_cast<Uint8>(id);
                SDL_PushEvent(&event);
            }
        }
        // Two frames after the events, so reaching this point shows that updates went on after the
        // restore.
        if (frames == 4) {
            quit();
        }
    }

    SdlView* view = nullptr;
    int frames = 0;
    std::vector<std::string> log;
};

TEST(SdlApplicationTest, TheFrameLoopFollowsTheWindowsLifecycle) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowedApplication application;
    EXPECT_EQ(application.run(), 0);
    // Exactly 4: updates resumed after the background phase, and none followed the call to quit().
    EXPECT_EQ(application.frames, 4);
    EXPECT_EQ(application.log, (std::vector<std::string>{"background", "foreground"}));
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
}

// Opens a window on the machine's display; only where there is one.
TEST(SdlDisplayTest, OpensAWindowOnTheDisplay) {
    // Either variable is enough, as the display may be X11 or Wayland. Without them the test
    // counts as skipped, not failed.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "no display (DISPLAY and WAYLAND_DISPLAY unset)";
    }
    testing::Harness harness;
    SdlView* view = SdlView::create("Slots");
    ASSERT_NE(view, nullptr) << SDL_GetError();
    // Read after the check of view, because SDL returns null while video is not initialised and a
    // std::string cannot be made from null.
    const std::string driver = SDL_GetCurrentVideoDriver();
    // The off-screen driver does not count here, which is why the tests above unset
    // SDL_VIDEODRIVER when they finish.
    EXPECT_TRUE(driver == "x11" || driver == "wayland") << driver;
    View::setCurrent(view);
    view->pollEvents(0.0);
    view->swapBuffers();
    EXPECT_EQ(harness.director().getFrameSize(), view->getFrameSize());
    View::setCurrent(nullptr);
}

}  // namespace
}  // namespace engine
