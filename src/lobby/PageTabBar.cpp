/*
 * Lays out a row of equally wide tab buttons over a background and adds everything straight to the
 * parent. The bar keeps nothing afterwards: the target's handler tells the tabs apart by the tag
 * or name given here.
 */
#include "lobby/PageTabBar.h"

#include <utility>

#include "engine/scene/Sprite.h"
#include "engine/ui/PushButton.h"
#include "lobby/NodeFactory.h"
#include "ui/CommonUtils.h"

namespace {

constexpr engine::Color3B kGold{255, 215, 0};
constexpr engine::Rect kBackgroundInsets{2.0f, 62.0f, 1.0f, 1.0f};
constexpr float kTabHeight = 120.0f;
constexpr float kTabY = 60.0f;
constexpr float kTitleSize = 40.0f;

}  // namespace

void PageTabBar::add(engine::Node& parent, float width, const std::vector<std::string>& titles,
                     const char* nameFormat, int selected, engine::Ref* target,
                     engine::Control::Handler pressed) {
    engine::Node* background =
        NodeFactory::nineSlice("home-bottom-bg.png", kBackgroundInsets, {width, kHeight});
    background->setPosition(width / 2.0f, kHeight / 2.0f);
    parent.addChild(background);
    const int count = static_cast<int>(titles.size());
    const float tabWidth = width / static_cast<float>(count);
    // Starts at 1 because separators stand between tabs, not at the outer edges: three tabs get
    // two lines, at one and two thirds of the width.
    for (int tab = 1; tab < count; ++tab) {
        engine::Sprite* line = NodeFactory::sprite("home-bottom-line.png");
        line->setPosition(static_cast<float>(tab) * tabWidth, kTabY);
        parent.addChild(line);
    }
    for (int tab = 0; tab < count; ++tab) {
        engine::PushButton* button = engine::PushButton::create(
            titles[static_cast<std::size_t>(tab)],
            CommonUtils::getSystemFont(false, SystemFontWeight::Medium), kTitleSize);
        button->setName(NodeFactory::numbered(nameFormat, tab));
        button->setTag(tab);
        button->setPreferredSize({tabWidth, kTabHeight});
        // The half step gives the middle of the slot: with three tabs over 900, the centres are at
        // 150, 450 and 750.
        button->setPosition((static_cast<float>(tab) + 0.5f) * tabWidth, kTabY);
        // The gold is registered for the disabled state alone, so it shows only together with
        // setEnabled(false). A selected index outside the titles leaves every tab enabled.
        if (tab == selected) {
            button->setEnabled(false);
            button->setTitleColorForState(kGold, engine::Control::State::Disabled);
        }
        button->addTargetWithActionForControlEvents(target, pressed,
                                                    engine::Control::EventType::TouchUpInside);
        parent.addChild(button);
    }
}
