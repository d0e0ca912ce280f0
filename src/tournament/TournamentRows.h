#pragma once

#include <functional>

#include "tournament/History.h"
#include "tournament/Tournament.h"
#include "tournament/TournamentColumns.h"

namespace engine {
class Node;
class PushButton;
class TableView;
class TableViewCell;
}  // namespace engine

// Builds the rows of the tournament screen's two tables: one dark box per column, at the
// bottom of the cell. The cell must be empty (a reused cell is cleared first).
class TournamentRows {
public:
    static constexpr float kCellHeight = 143.0f;
    static constexpr const char* kBoxName = "Box%zu";
    static constexpr const char* kTimeBarName = "TimeBar";
    static constexpr const char* kTimeLabelName = "TimeLabel";
    static constexpr const char* kShareName = "ShareButton";
    static constexpr const char* kMaskName = "MaskSprite";
    static constexpr const char* kTimeFrame = "window-tour-timefg1.png";
    static constexpr const char* kLowTimeFrame = "window-tour-timefg2.png";

    using OpenGame = std::function<void(int gid)>;
    using Share = std::function<void(engine::PushButton& button)>;

    TournamentRows() = delete;

    // A row opens the game of its theme when a touch that began and ended in one of its boxes
    // did not drag the table.
    static void fillTournament(engine::TableViewCell& cell, const Tournament& tournament,
                               const TournamentColumns& columns, engine::TableView& table,
                               const OpenGame& openGame);
    // Shows the tournament's time left on a row built by fillTournament.
    static void updateTime(engine::TableViewCell& cell, const Tournament& tournament);
    // The share button carries the row as its tag.
    static void fillHistory(engine::TableViewCell& cell, const History& history, int row,
                            const TournamentColumns& columns, const Share& share);
    // The box of column `index` of a built row, or null.
    static engine::Node* box(const engine::TableViewCell& cell, std::size_t index);

private:
    static engine::Node* addBox(engine::TableViewCell& cell, const TournamentColumns& columns,
                                std::size_t index);
    static void addThemePicture(engine::Node& box, int gid);
    static void addIconAndLabel(engine::Node& box, const char* icon, const std::string& text,
                                float groupWidth);
    static void addTimeBar(engine::Node& box, const Tournament& tournament);
    static void listenForTaps(engine::TableViewCell& cell, engine::Node& box,
                              engine::TableView& table, int gid, const OpenGame& openGame);
};
