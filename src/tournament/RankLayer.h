#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Control.h"
#include "engine/ui/TableViewDataSource.h"
#include "lobby/PageTabBar.h"
#include "tournament/Rank.h"
#include "ui/ScreenConnection.h"

class CommonTopLayer;

// The full-screen leaderboard of one category (0 level, 1 riches, 2 points, 3 top win), two
// entries a row with the place, the round picture, the name (gold for the player's own) and
// the value. A tab replaces the board by the other category's once its list arrived; the
// answer acts only while this board is still shown.
class RankLayer : public engine::Layer, public engine::TableViewDataSource {
public:
    static constexpr const char* kName = "RankLayer";
    static constexpr const char* kTableName = "table";
    static constexpr const char* kTabName = "Tab%d";
    static constexpr const char* kEntryName = "Entry%d";
    static constexpr const char* kBadgeName = "Badge";
    static constexpr const char* kPlaceName = "Place";
    static constexpr const char* kAvatarName = "Avatar";
    static constexpr const char* kNameName = "Name";
    static constexpr const char* kValueName = "Value";
    static constexpr float kCellHeight = 125.0f;
    static constexpr float kBottomHeight = PageTabBar::kHeight;

    // Opens the board of `what` on the running scene once its list arrived ("LoadInfoFailed"
    // when it does not) while the scene of the call still runs; `onLoaded` runs just before.
    static void load(int what, std::function<void()> onLoaded);
    // The lobby's rank button: the level board.
    static void open() { load(0, nullptr); }
    static RankLayer* create(int what, std::vector<Rank> ranks);

    using engine::Layer::init;
    bool init(int what, std::vector<Rank> ranks);
    void onEnter() override;
    void onExit() override;

    std::size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, std::size_t idx) override;

    void rankBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

    int getCategory() const { return category_; }
    const std::vector<Rank>& getRanks() const { return ranks_; }

private:
    using Show = std::function<void(RankLayer* layer)>;

    static constexpr const char* kEndpoint = "loadRank";

    static protocol::ParameterMap boardParameters(int what);
    // The handler of the board of `what`: hands the built layer to `show`, or shows
    // "LoadInfoFailed".
    static ScreenConnection::Handler answerTo(int what, Show show);
    void addBottomBar();
    void addEntry(engine::Node& cell, std::size_t index, int side);

    int category_ = 0;
    std::vector<Rank> ranks_;
    std::size_t rowCount_ = 0;
    CommonTopLayer* topBar_ = nullptr;
    ScreenConnection connection_{this};
};
