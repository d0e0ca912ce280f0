#pragma once

#include <functional>
#include <string>
#include <utility>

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
    static constexpr int kCardCount = 2;

    // The node of card `index` (0 shows type 1), named "Card<index>".
    static std::string cardName(int index);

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
    // `loadPopup` building a `Popup` from what `Reader::read` makes of the answer.
    template <typename Popup, typename Reader>
    static void loadPopup(const std::string& endpoint, std::function<void()> onLoaded,
                          std::function<void()> onFailed) {
        loadPopup(
            endpoint,
            [](const ScreenConnection::Answer& answer, const std::string& idCode) -> CardPopup* {
                const auto read = Reader::read(answer, idCode);
                return read ? Popup::create(*read) : nullptr;
            },
            std::move(onLoaded), std::move(onFailed));
    }
    // Initializes a freshly made `popup`: autoreleased on success, deleted and null otherwise.
    template <typename Popup>
    static Popup* initialized(Popup* popup) {
        if (!popup->init()) {
            delete popup;
            return nullptr;
        }
        popup->autorelease();
        return popup;
    }
    // The window every card popup opens: `title` (Chinese or English picture), named `name`,
    // the decoration and `kCardCount` cards, refreshed under `refreshKey` on `event`.
    struct Frame {
        const char* titleChinese;
        const char* titleEnglish;
        float windowHeight;
        const char* name;
        const char* event;
        const char* refreshKey;
    };
    bool initFrame(const Frame& frame);
    // The pictures around the cards.
    virtual void addDecoration() = 0;
    // Adds card `index` to the window.
    virtual void addCard(int index) = 0;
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
