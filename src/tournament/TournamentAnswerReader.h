#pragma once

#include <optional>
#include <vector>

#include "tournament/History.h"
#include "tournament/Tournament.h"

class AnswerObject;

// Reads the answers of "loadTournament" and "loadTHistory". Nothing when the answer is missing
// or has no "list" array; elements that are not objects are skipped, absent members read as
// their defaults.
class TournamentAnswerReader {
public:
    TournamentAnswerReader() = delete;

    // Only the tournaments of themes open at the player's `level`.
    static std::optional<std::vector<Tournament>> readTournaments(
        const std::optional<AnswerObject>& answer, unsigned level);
    static std::optional<std::vector<History>> readHistory(
        const std::optional<AnswerObject>& answer);
    // "%.2Lf" of a decimal text; "0.00" for one that is no number.
    static std::string formatPrize(const std::string& decimal);
};
