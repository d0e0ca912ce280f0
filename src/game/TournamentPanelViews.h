#pragma once

#include <string>
#include <vector>

#include "game/TournamentPanelInfo.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

// The still parts of the tournament panel's content (TournamentPanel keeps what moves: the
// countdown, the opening and the prize list's button). Each builder lays its part out from
// `top` down and returns where it ends.
class TournamentPanelViews {
public:
    TournamentPanelViews() = delete;

    static constexpr const char* kComingName = "Coming";
    static constexpr const char* kPoolName = "Pool";
    static constexpr const char* kPlayersName = "Players";
    static constexpr const char* kRankRowName = "RankRow%d";
    static constexpr const char* kPlaceName = "Place";
    static constexpr const char* kScoreName = "Score";
    static constexpr const char* kNameName = "Name";
    static constexpr const char* kPrizeName = "Prize";
    static constexpr const char* kPrizeRowName = "PrizeRow%d";
    static constexpr int kRankRows = 3;
    static constexpr int kPrizeRows = 10;
    // The prize list is wider than the panel and lies over the reels beside it.
    static constexpr float kPrizeListWidth = 330.0f;

    // The announcement of the next tournament over the whole content.
    static void addComing(engine::Node& content);
    // The prize pool with its coin and the number of players.
    static float addPoolAndPlayers(engine::Node& content, const TournamentPanelInfo& info,
                                   float top);
    // Three equal rows between `top` and `bottom`, the first entries of `ranks` in them.
    static void addRanks(engine::Node& content, const std::vector<TournamentRank>& ranks, float top,
                         float bottom);
    // The places and prizes, at most ten, in a list of `height`.
    static engine::Node* prizeList(const std::vector<TournamentPanelInfo::Prize>& prizes,
                                   float height);

private:
    static void fillRank(engine::Node& row, const TournamentRank& rank);
    // Shrinks `label` to `width` when it is wider.
    static void fitWidth(engine::Label& label, float width);
};
