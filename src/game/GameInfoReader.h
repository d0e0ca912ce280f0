#pragma once

#include <optional>

#include "game/GameInfo.h"
#include "ui/ScreenConnection.h"

// Reads the answer of "loadGameInfo" for theme `gid`. Nothing for a failed answer, a missing
// member, another theme, or a theme the reels and lines cannot show: fewer than four symbols
// (the last three are the wild, the scatter and the bonus symbol) or lines outside the table.
class GameInfoReader {
public:
    static constexpr int kMinElements = 4;
    static constexpr int kMaxLines = 243;

    GameInfoReader() = delete;

    static std::optional<GameInfo> read(const ScreenConnection::Answer& answer, int gid);
};
