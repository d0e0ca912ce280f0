#pragma once

#include <array>
#include <functional>
#include <string>

#include "rewards/CardPopup.h"
#include "rewards/ClaimCountdown.h"
#include "rewards/VIPCardState.h"
#include "rewards/VIPInfo.h"

namespace engine {
class Label;
}  // namespace engine

// The VIP popup: one card per VIP type with its benefits, the days left while it is active and
// the daily VIP coins ("vipdaily") once per 24 hours. Always built from a fresh "loadVIP"
// answer; every change rebuilds it through `refresh()`.
class VIPLayer : public CardPopup {
public:
    static constexpr const char* kName = "VIPLayer";
    static constexpr const char* kRefreshKey = "VIPAutoRefresh";
    static constexpr const char* kCountdownKey = "TimeCount";

    // Asks "loadVIP"; on success runs `onLoaded` (may be empty) and adds a new popup to the
    // running scene, otherwise shows "LoadInfoFailed" and runs `onFailed` (may be empty).
    static void load(std::function<void()> onLoaded = {}, std::function<void()> onFailed = {});
    static VIPLayer* create(const VIPInfos& vipInfos);

    bool init() override;

private:
    explicit VIPLayer(VIPInfos vipInfos);

    void addCard(int index) override;
    // Adds the picture below `top` and returns its node.
    engine::Node* addPicture(engine::Node& card, int index, float top);
    void addBadge(engine::Node& card, int index, const VIPCardState& state);
    void addDailyRow(engine::Node& card, int index, float rowY, const VIPCardState& state);
    void addCountdown(engine::Node& card, int index, float rowY, std::int64_t remaining);
    void addBenefits(engine::Node& card, int type);
    void addDecoration() override;
    void reload(std::function<void()> onLoaded, std::function<void()> onFailed) override;
    void cardButtonPressed(engine::Control& button) override;

    VIPInfos vipInfos_;
    std::array<ClaimCountdown, kCardCount> countdowns_{ClaimCountdown(0), ClaimCountdown(0)};
};
