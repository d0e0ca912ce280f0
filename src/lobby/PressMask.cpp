/*
 * One handler on the button listens to the press and to its three possible endings, and adds or
 * removes a named child accordingly.
 */
#include "lobby/PressMask.h"

#include <utility>

#include "engine/ui/PushButton.h"

namespace {

using Event = engine::Control::EventType;

}  // namespace

void PressMask::attach(engine::PushButton& button, std::function<engine::Node*()> makeMask) {
    button.addTargetWithActionForControlEvents(
        &button,
        [makeMask = std::move(makeMask)](engine::Control* sender, Event event) {
            // Runs on every event, so an ending clears the mask and a second touch down replaces
            // it instead of stacking another. The mask is built anew for each press and centred by
            // the button's size at that moment.
            sender->removeChildByName(kName);
            if (event != Event::TouchDown) {
                return;
            }
            engine::Node* mask = makeMask();
            const engine::Size& size = sender->getContentSize();
            mask->setPosition(size.width / 2.0f, size.height / 2.0f);
            sender->addChild(mask, 0, kName);
        },
        Event::TouchDown | Event::TouchCancel | Event::TouchUpOutside | Event::TouchUpInside);
}
