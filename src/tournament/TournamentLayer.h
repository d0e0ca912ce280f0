#pragma once

#include <functional>
#include <vector>

#include "engine/base/Size.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Control.h"
#include "engine/ui/TableViewDataSource.h"
#include "lobby/PageTabBar.h"
#include "tournament/History.h"
#include "tournament/TournamentColumns.h"
#include "tournament/TournamentCountdown.h"
#include "ui/ScreenConnection.h"

class CommonTopLayer;

// The full-screen tournament screen with one page for its life: the running tournaments (page
// 0: pool, players, time left counted down every second, refreshed every 10 s, a row opens its
// theme's game), the player's results (page 1, each with a share button) or the introduction
// (page 2). The tabs at the bottom replace the layer by the other page once its data arrived.
class TournamentLayer : public engine::Layer, public engine::TableViewDataSource {
public:
    enum Page { Tournaments = 0, Histories = 1, Introduction = 2 };

    static constexpr const char* kName = "TournamentLayer";
    static constexpr const char* kContentName = "Content";
    static constexpr const char* kTableName = "table";
    static constexpr const char* kEmptyName = "Empty";
    static constexpr const char* kTabName = "Tab%d";
    static constexpr const char* kRefreshKey = "LoadTournament";
    static constexpr const char* kCountKey = "TimeCount";
    static constexpr float kRefreshSeconds = 10.0f;
    static constexpr float kBottomHeight = PageTabBar::kHeight;

    // Opens `page` on the running scene: the introduction at once, the others once their list
    // arrived ("LoadInfoFailed" when it does not) while the scene of the call still runs;
    // `onLoaded` runs just before.
    static void load(int page, std::function<void()> onLoaded);
    // The lobby's tournament button: the running tournaments.
    static void open() { load(Tournaments, nullptr); }

    static TournamentLayer* createTournament(std::vector<Tournament> tournaments);
    static TournamentLayer* createHistory(std::vector<History> history);
    static TournamentLayer* createInfo();

    using engine::Layer::init;
    bool init(Page page);
    void onEnter() override;
    void onExit() override;

    // Rebuilds the page from the lists, keeping the table's scroll position.
    void refresh();
    void autoLoadTournament();

    std::size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, std::size_t idx) override;

    void funcBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);
    void shareBtnTouchUpInside(engine::Ref* sender, engine::Control::EventType event);

    Page getPage() const { return page_; }
    const std::vector<Tournament>& getTournaments() const { return countdown_.tournaments(); }
    const std::vector<History>& getHistory() const { return history_; }

private:
    using Show = std::function<void(TournamentLayer* layer)>;

    static protocol::ParameterMap listParameters();
    // The handler of the list of `page`: hands the built layer to `show`, or shows
    // "LoadInfoFailed".
    static ScreenConnection::Handler answerTo(int page, Show show);
    // Stands in for the game scene until it is on this branch (through the loading scene).
    static void openGame(int gid);

    void addBottomBar();
    void addEmptyPage(const engine::Size& size);
    void addHeadings(const engine::Size& size);
    void countDown();
    void scheduleAutoLoad();
    // Replaces this layer in its parent by `next`: the new page first, this one last.
    void replaceBy(TournamentLayer* next);

    Page page_ = Tournaments;
    TournamentCountdown countdown_;
    std::vector<History> history_;
    std::size_t rowCount_ = 0;
    TournamentColumns columns_;
    CommonTopLayer* topBar_ = nullptr;
    engine::Node* content_ = nullptr;
    ScreenConnection connection_{this};
};
