#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "game/TournamentPanelInfo.h"
#include "ui/ScreenConnection.h"

namespace engine {
class Label;
class Node;
class ProgressTimer;
}  // namespace engine

// The slot machine's side panel at its left edge: the theme's running tournament (time left,
// prize pool, players, the first three places and, on request, the prizes by place), or the
// announcement of the next one when none runs. The panel is the side button's picture; its
// content hangs to its left and opening slides it in. The game scene feeds it the answers of
// its "loadTournamentRank" poll.
class TournamentPanel : public engine::Sprite {
public:
    static constexpr const char* kName = "TournamentPanel";
    static constexpr const char* kSideButtonName = "SideButton";
    static constexpr const char* kArrowName = "arrow";
    static constexpr const char* kContentName = "boxcont";
    static constexpr const char* kTimeStripName = "TimeStrip";
    static constexpr const char* kTimeBarName = "TimeBar";
    static constexpr const char* kTimeLabelName = "TimeLabel";
    static constexpr const char* kTimeCountKey = "TimeCount";
    static constexpr const char* kMoreButtonName = "MoreButton";
    static constexpr const char* kMoreLabelName = "prizes";
    static constexpr const char* kPrizeListName = "prizeslist";
    static constexpr float kContentWidth = 170.0f;

    // `playAreaHeight`: the height between the top and the bottom bar, which the content spans.
    static TournamentPanel* create(float playAreaHeight);

    // Takes a poll answer and rebuilds the panel; a failed answer changes nothing.
    void apply(const ScreenConnection::Answer& answer);
    // `open` true (the side button) opens or closes the panel; false rebuilds an open panel in
    // place, or opens a closed one by itself the first time a tournament runs on this visit.
    void showTournament(bool open);
    void sideBtnTouchUpInside();
    // Shows or hides the prize list.
    void moreBtnTouchUpInside();

    bool isOpen() const { return content_ != nullptr; }
    const TournamentPanelInfo& getInfo() const { return info_; }

private:
    explicit TournamentPanel(float playAreaHeight)
        : contentHeight_(playAreaHeight + kContentExtraHeight) {}
    bool initPanel();
    void buildSideButton();
    void close();
    void openContent(bool prizeListShown);
    void buildTimeBar(engine::Node& content);
    void buildMoreButton(engine::Node& content, float top);
    // One second of the countdown; the last one shows the announcement.
    void countDown();
    void showTimeLeft();
    void showPrizeList();

    // The content reaches a little under both bars.
    static constexpr float kContentExtraHeight = 10.0f;
    float contentHeight_;
    TournamentPanelInfo info_;
    // The panel opened by itself once on this visit.
    bool tournamentShown = false;
    engine::Node* arrow_ = nullptr;
    // The parts of the open panel's content; null while it is closed.
    engine::Node* content_ = nullptr;
    engine::ProgressTimer* timeBar_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    engine::Label* moreLabel_ = nullptr;
    std::string timeBarFrame_;
};
