/*
 * Checks the answer as a whole first, then takes its elements one by one into a map keyed by type.
 */
#include "rewards/VIPInfoReader.h"

#include <cstdint>

std::optional<VIPInfos> VIPInfoReader::read(const std::optional<AnswerObject>& answer,
                                            const std::string& idCode) {
    if (!answer || answer->text("uid") != idCode || !answer->isArray("info")) {
        return std::nullopt;
    }
    VIPInfos infos;
    for (const AnswerObject& element : answer->objectsOf("info")) {
        if (const std::optional<int> type = element.number<int>("type")) {
            infos.insert_or_assign(*type,
                                   VIPInfo{element.numberOr<std::int64_t>("expiration", 0),
                                           element.numberOr<std::int64_t>("dailyreward", 0)});
        }
    }
    // An "info" array without usable elements gives an empty map, which differs from the nullopt
    // of a rejected answer.
    return infos;
}
