#pragma once

#include <functional>
#include <string>

#include "engine/ui/Control.h"
#include "rewards/PopupReload.h"
#include "ui/OverlayHold.h"
#include "ui/PopupLayer.h"
#include "ui/ScreenConnection.h"

namespace engine {
class PushButton;
}  // namespace engine

// The shape the VIP and bank popups share: built from a load answer, never changed in place,
// replaced by a freshly loaded popup on `refresh()` (one reload at a time; a failed one keeps
// the popup and lets it reload again), and reloaded when a record event reports that the
// record value it was built with changed. Its card buttons show the pressed highlight and act
// on touch up inside.
class CardPopup : public PopupLayer {
public:
    // Builds the popup from the load answer for `idCode`; null when the answer does not do.
    using Builder = std::function<CardPopup*(const ScreenConnection::Answer& answer,
                                             const std::string& idCode)>;

    void onEnter() override;
    void onExit() override;

    // Replaces this popup by a freshly loaded one, unless a reload is under way already.
    void refresh();
    // The card buttons' down, cancel, up-outside and up-inside events.
    void getBtnTouchUpInside(engine::Control* sender, engine::Control::EventType event);
    bool isRefreshing() const { return reload_.refreshing(); }

protected:
    // `recordValue` reads the record value that the popup's event reports on.
    explicit CardPopup(std::function<std::string()> recordValue);

    // Sends `endpoint`; on an answer `build` accepts, runs `onLoaded` and adds the popup to the
    // running scene; otherwise "LoadInfoFailed" for 1 s and `onFailed`. Both may be empty.
    static void loadPopup(const std::string& endpoint, const Builder& build,
                          std::function<void()> onLoaded, std::function<void()> onFailed);
    // The subclass's own `load`.
    virtual void reload(std::function<void()> onLoaded, std::function<void()> onFailed) = 0;
    // A card button's touch up inside, after the click.
    virtual void cardButtonPressed(engine::Control& button) = 0;

    // Refreshes on the next frame, under `refreshKey`, when `event` comes with a changed value.
    void listenForRecordChange(const char* event, const char* refreshKey);
    // Wires the four touch events of a card button to `getBtnTouchUpInside`.
    void wireCardButton(engine::PushButton& button);
    ScreenConnection& connection() { return connection_; }

private:
    std::function<std::string()> recordValue_;
    PopupReload reload_;
    ScreenConnection connection_{this};
    // Holds the slot machine's auto and free spins while the popup covers it.
    OverlayHold hold_;
};
