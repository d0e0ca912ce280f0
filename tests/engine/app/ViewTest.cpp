/*
 * Checks the address filter of the view, the ownership of the installed view and the behaviour of
 * the headless view, which stands in for a window by keeping its size, clipboard, text input and
 * close request in memory.
 */
#include <gtest/gtest.h>

#include "engine/app/HeadlessView.h"
#include "engine/app/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

TEST(ViewTest, OnlyWebAddressesMayBeOpened) {
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.com", true},
        {"https://example.com/a?b=c", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {" https://example.com", false},
        {"httpsx://example.com", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(View::isWebAddress(testCase.url), testCase.web) << testCase.url;
    }
}

TEST(ViewTest, TheInstalledViewIsRetainedUntilUninstalled) {
    testing::Harness harness;
    View* view = HeadlessView::create({800.0f, 600.0f});
    ASSERT_NE(view, nullptr);
    View::setCurrent(view);
    // Draining drops the pool's reference from create(), so the count of 1 below is the one held
    // by the installation. Once the view is uninstalled, the local pointer must not be used.
    AutoreleasePool::current().drain();
    EXPECT_TRUE(View::hasCurrent());
    EXPECT_EQ(&View::current(), view);
    EXPECT_EQ(view->referenceCount(), 1u);
    View::setCurrent(nullptr);
    EXPECT_FALSE(View::hasCurrent());
}

TEST(HeadlessViewTest, ItsFrameSizeDrivesTheFixedHeightDesignResolution) {
    testing::Harness harness;
    HeadlessView* view = HeadlessView::create({1920.0f, 1080.0f});
    ASSERT_NE(view, nullptr);
    // Creating the view is enough to pass its size to the director; it is not installed here.
    EXPECT_EQ(harness.director().getFrameSize(), Size(1920.0f, 1080.0f));
    const Size win = harness.director().getWinSize();
    EXPECT_FLOAT_EQ(win.height, 768.0f);
    // The design height is fixed at 768 and the width follows the frame's shape: 1920 * 768 / 1080
    // is about 1365.3.
    EXPECT_FLOAT_EQ(win.width, 1920.0f * 768.0f / 1080.0f);
    // A frame without width is refused with null, so callers need to check the result.
    EXPECT_EQ(HeadlessView::create({0.0f, 768.0f}), nullptr);
}

TEST(HeadlessViewTest, KeepsAClipboardOfItsOwnAndOpensNoAddress) {
    testing::Harness harness;
    HeadlessView* view = HeadlessView::create({1366.0f, 768.0f});
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->setClipboardText("GUEST-CODE"));
    EXPECT_EQ(view->getClipboardText(), "GUEST-CODE");
    // Refused although the address is a valid web address.
    EXPECT_FALSE(view->openURL("https://example.com"));
    EXPECT_FALSE(view->isTextInputActive());
    view->startTextInput();
    EXPECT_TRUE(view->isTextInputActive());
    EXPECT_FALSE(view->shouldClose());
    // close() records a request; the view can still be asked about it afterwards.
    view->close();
    EXPECT_TRUE(view->shouldClose());
}

}  // namespace
}  // namespace engine
