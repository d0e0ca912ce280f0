#pragma once

#include <map>
#include <optional>
#include <string>

#include "net/AnswerObject.h"

// The balances of the player's active banks by bank type; a type is active exactly when listed.
using BankBalances = std::map<int, double>;

// Reads the answer of "loadBank": nothing unless it carries the sender's "uid" and an "info"
// array; elements that are not objects, or lack a decimal "type", are skipped, a missing or
// malformed "balance" counts as 0, and a repeated type overwrites the earlier one. Pure.
class BankInfoReader {
public:
    BankInfoReader() = delete;

    static std::optional<BankBalances> read(const std::optional<AnswerObject>& answer,
                                            const std::string& idCode);
};
