#pragma once

#include <optional>

#include "game/TournamentPanelInfo.h"
#include "net/AnswerObject.h"

// Reads "loadTournamentRank" into the panel's data. Members that are missing leave their
// values as they were, so a broken answer keeps the last picture.
class TournamentPanelReader {
public:
    TournamentPanelReader() = delete;

    // Applies `answer` onto `info`; false (nothing changed) for a failed answer.
    static bool apply(const std::optional<AnswerObject>& answer, TournamentPanelInfo& info);

private:
    static TournamentRank readRank(const AnswerObject& element);
};
