#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Control.h"
#include "engine/ui/TableViewDataSource.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/TournamentCountdowns.h"
#include "ui/ScreenConnection.h"

namespace engine {
class Layer;
class PushButton;
class Sprite;
class TableView;
}  // namespace engine

// The lobby: the top bar, the scrolling list of the six themes (locked ones grey, running
// tournaments with a countdown badge), and the bottom bar with tournaments, rank board,
// invitations and the bonus button. Polls "loadTournament" every 10 s while it is registered.
class MenuScene : public engine::Scene, public engine::TableViewDataSource {
public:
    static constexpr const char* kTopLayerName = CommonTopLayer::kName;
    static constexpr const char* kThemeListName = "ThemeList";
    static constexpr const char* kBottomBarName = "BottomBar";
    static constexpr const char* kTournamentButtonName = "TournamentButton";
    static constexpr const char* kRankButtonName = "RankButton";
    static constexpr const char* kInviteButtonName = "InviteButton";
    static constexpr const char* kBonusButtonName = "BonusButton";
    static constexpr const char* kThemeClipName = "Clip";
    static constexpr const char* kThemeContainerName = "Container";
    static constexpr const char* kBadgeName = "Badge";
    static constexpr const char* kBadgeDigitsName = "Digits";
    static constexpr const char* kMaskSpriteName = "MaskSprite";
    static constexpr const char* kPollKey = "LoadTournament";
    static constexpr const char* kBadgeKey = "TimeCount";
    static constexpr float kPollSeconds = 10.0f;
    static constexpr float kBottomBarHeight = 125.0f;
    // The height the top bar takes at the top of the lobby.
    static constexpr float kTopBarHeight = CommonTopLayer::kBarHeight;
    static constexpr float kCellWidth = 380.0f;
    static constexpr float kCoinPackageRise = 311.5f;

    static MenuScene* create();
    bool init() override;
    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // Reloads the player record (its events rebuild the lobby's views).
    static void loadinfo();
    // Releases the lobby's sheets and sound; the game scene calls it when it starts.
    static void clearCache();
    // The name of theme `theme`'s picture in its cell ("Theme3").
    static std::string themeNodeName(int theme);
    // The path of theme `theme`'s picture below the theme list ("Clip/Container/Cell3/Theme3").
    static std::string themeCellPath(int theme);
    // Opens theme `theme` through the loading scene.
    static void openTheme(int theme);

    // Rebuilds the theme cells at the same scroll offset.
    void refresh();
    void mTableViewScrollTo(const engine::Vec2& offset);

    std::size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, std::size_t idx) override;

    void tournamentBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void rankBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void inviteBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void bonusBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

    // One step of the tournament poll.
    void autoLoadTournament();

    const TournamentCountdowns& getTournamentCountdowns() const { return countdowns_; }
    engine::PushButton* getBonusButton() const { return bonusButton_; }
    engine::TableView* getTableView() const { return tableView_; }

private:
    MenuScene() = default;

    // The top bar, which carries the list and the bottom bar.
    engine::Layer* createTopLayer();
    void addThemeList(engine::Layer& host);
    void addBottomBar(engine::Layer& host);
    engine::PushButton* addBottomButton(engine::Node& bar, const char* name,
                                        const engine::Size& size, const engine::Vec2& centre,
                                        const char* picture, const char* pressedFrame,
                                        void (MenuScene::*handler)(engine::Ref*,
                                                                   engine::Control::EventType));
    void listenToRecord();
    void refreshBonusButton();
    void collectTimeBonus();
    void timeBonusCollected();
    void tickBadges();
    void addBadge(engine::Sprite& picture, int theme);
    void addOpenListener(engine::Sprite& picture, int theme);
    void addLockedListener(engine::Sprite& picture, int theme);
    // Whether a touch began inside `picture` and inside the list's visible rectangle.
    bool touchesTheme(const engine::Sprite& picture, const engine::Vec2& location) const;
    static void dispatchInfoLoad();

    ScreenConnection connection_{this};
    std::vector<int> themes_;
    TournamentCountdowns countdowns_;
    engine::TableView* tableView_ = nullptr;
    engine::PushButton* bonusButton_ = nullptr;
};
