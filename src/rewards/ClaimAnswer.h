#pragma once

#include <optional>
#include <string>

#include "net/AnswerObject.h"

// The answers of the claims ("reward", "vipdaily", "bankcash"): a claim counts only when its
// answer names the sender by a string "uid"; the coins arrive with the reloaded record. Pure.
class ClaimAnswer {
public:
    ClaimAnswer() = delete;

    static bool accepted(const std::optional<AnswerObject>& answer, const std::string& idCode);
};
