/*
 * Accepts the record only when its members are present and in range, so callers test nothing but
 * the optional.
 */
#include "game/GameInfoReader.h"

std::optional<GameInfo> GameInfoReader::read(const ScreenConnection::Answer& answer, int gid) {
    if (!answer) {
        return std::nullopt;
    }
    const AnswerObject& object = *answer;
    const std::optional<int> answeredGid = object.integer<int>("gid");
    const std::optional<int> elemnum = object.number<int>("elemnum");
    const std::optional<int> maxline = object.number<int>("maxline");
    const std::optional<std::string> betitems = object.text("betitems");
    // "plv" must be there as text or as a number, but its value is not kept: GameInfo has no place
    // for it.
    const bool hasLevel = object.text("plv").has_value() || object.real("plv").has_value();
    if (!answeredGid || *answeredGid != gid || !elemnum || !maxline || !betitems || !hasLevel) {
        return std::nullopt;
    }
    if (*elemnum < kMinElements || *maxline < 1 || *maxline > kMaxLines) {
        return std::nullopt;
    }
    return GameInfo{gid, *elemnum, *maxline, *betitems};
}
