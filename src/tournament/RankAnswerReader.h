#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tournament/Rank.h"

class AnswerObject;

// Reads the answer of "loadRank" for the category `what` (0 level, 1 riches, 2 points, 3 top
// win). Nothing when the answer is missing, names another category or has no "list" array;
// list elements that are not objects are skipped.
class RankAnswerReader {
public:
    RankAnswerReader() = delete;

    static std::optional<std::vector<Rank>> read(const std::optional<AnswerObject>& answer,
                                                 int what);
    // "val" as the category prints it: the level unchanged, riches and top win with two
    // decimals, points to the nearest whole number.
    static std::string formatValue(int what, const std::string& value);
};
