#pragma once

#include <functional>
#include <string>

#include "engine/ui/Control.h"
#include "rewards/BankInfoReader.h"
#include "rewards/PopupReload.h"
#include "ui/PopupLayer.h"
#include "ui/ScreenConnection.h"

// The piggy-bank popup: one card per bank type with its rules and balance and, for an active
// bank, a button that withdraws the whole balance ("bankcash"). Always built from a fresh
// "loadBank" answer; every change rebuilds it through `refresh()`.
class BankLayer : public PopupLayer {
public:
    static constexpr const char* kName = "BankLayer";
    static constexpr const char* kRefreshKey = "BankAutoRefresh";
    static constexpr int kCardCount = 2;

    // Asks "loadBank"; on success runs `onLoaded` (may be empty) and adds a new popup to the
    // running scene, otherwise shows "LoadInfoFailed" and runs `onFailed` (may be empty).
    static void load(std::function<void()> onLoaded = {}, std::function<void()> onFailed = {});
    static BankLayer* create(const BankBalances& balances);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Replaces this popup by a freshly loaded one, unless a reload is under way already.
    void refresh();
    // The cash buttons' down, cancel, up-outside and up-inside events.
    void getBtnTouchUpInside(engine::Control* sender, engine::Control::EventType event);
    bool isRefreshing() const { return reload_.refreshing(); }

    // The card node of a bank type's card (index 0 or 1), named "Card<index>".
    static std::string cardName(int index);

private:
    explicit BankLayer(BankBalances balances);

    void addCard(int index);
    void addBalance(engine::Node& panel, int type);
    void addRules(engine::Node& panel, int type);
    void addCashButton(engine::Node& card, int index);
    void addDecoration();
    void listenForActivation();
    void cash(engine::Control& button);

    BankBalances balances_;
    PopupReload reload_;
    ScreenConnection connection_{this};
};
