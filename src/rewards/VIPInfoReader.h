#pragma once

#include <optional>
#include <string>

#include "net/AnswerObject.h"
#include "rewards/VIPInfo.h"

// Reads the answer of "loadVIP": nothing unless it carries the sender's "uid" and an "info"
// array; elements that are not objects or lack a decimal "type" are skipped, a missing or
// malformed time counts as 0, and a repeated type overwrites the earlier one. Pure.
class VIPInfoReader {
public:
    VIPInfoReader() = delete;

    static std::optional<VIPInfos> read(const std::optional<AnswerObject>& answer,
                                        const std::string& idCode);
};
