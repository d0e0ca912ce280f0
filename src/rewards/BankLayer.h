#pragma once

#include <functional>
#include <string>

#include "rewards/BankInfoReader.h"
#include "rewards/CardPopup.h"

// The piggy-bank popup: one card per bank type with its rules and balance and, for an active
// bank, a button that withdraws the whole balance ("bankcash"). Always built from a fresh
// "loadBank" answer; every change rebuilds it through `refresh()`.
class BankLayer : public CardPopup {
public:
    static constexpr const char* kName = "BankLayer";
    static constexpr const char* kRefreshKey = "BankAutoRefresh";

    // Asks "loadBank"; on success runs `onLoaded` (may be empty) and adds a new popup to the
    // running scene, otherwise shows "LoadInfoFailed" and runs `onFailed` (may be empty).
    static void load(std::function<void()> onLoaded = {}, std::function<void()> onFailed = {});
    static BankLayer* create(const BankBalances& balances);

    bool init() override;

private:
    explicit BankLayer(BankBalances balances);

    void addCard(int index) override;
    void addBalance(engine::Node& panel, int type);
    void addRules(engine::Node& panel, int type);
    void addCashButton(engine::Node& card, int index);
    void addDecoration() override;
    void reload(std::function<void()> onLoaded, std::function<void()> onFailed) override;
    void cardButtonPressed(engine::Control& button) override;

    BankBalances balances_;
};
