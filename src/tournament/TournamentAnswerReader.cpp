/*
 * Turns the "list" of a tournament or history answer into plain records, in the order received.
 * Both readers share the check that tells an unusable answer (nothing) from an empty list (an
 * empty vector). Running tournaments are filtered by theme, while history keeps every entry,
 * whatever its theme.
 */
#include "tournament/TournamentAnswerReader.h"

#include <cstdio>
#include <cstdlib>

#include "game/Theme.h"
#include "net/AnswerObject.h"

namespace {

constexpr const char* kList = "list";

bool hasList(const std::optional<AnswerObject>& answer) {
    return answer.has_value() && answer->isArray(kList);
}

}  // namespace

std::optional<std::vector<Tournament>> TournamentAnswerReader::readTournaments(
    const std::optional<AnswerObject>& answer, unsigned level) {
    if (!hasList(answer)) {
        return std::nullopt;
    }
    std::vector<Tournament> tournaments;
    for (const AnswerObject& element : answer->objectsOf(kList)) {
        Tournament tournament;
        tournament.gid = element.numberOr<int>("gid", 0);
        // The upper bound is exclusive. The range is tested before `isOpened`, so that call only
        // sees numbers of existing themes.
        const bool namesTheme = tournament.gid >= Theme::kFirstTheme &&
                                tournament.gid < Theme::kFirstTheme + Theme::kThemeCount;
        if (!namesTheme || !Theme::isOpened(tournament.gid, static_cast<int>(level))) {
            // A dropped tournament leaves no gap, so the result can be shorter than the list, or
            // empty, without being a failure.
            continue;
        }
        tournament.prize = element.textOr("prize", "");
        tournament.count = element.numberOr<long>("count", 0);
        tournament.total = element.numberOr<long>("total", 0);
        tournament.players = element.textOr("players", "");
        tournaments.push_back(std::move(tournament));
    }
    return tournaments;
}

std::optional<std::vector<History>> TournamentAnswerReader::readHistory(
    const std::optional<AnswerObject>& answer) {
    if (!hasList(answer)) {
        return std::nullopt;
    }
    std::vector<History> history;
    for (const AnswerObject& element : answer->objectsOf(kList)) {
        History entry;
        entry.gid = element.numberOr<int>("gid", 0);
        // Formatted here, once, so later users take the text as it is; an absent prize becomes
        // "0.00".
        entry.prize = formatPrize(element.textOr("prize", ""));
        entry.place = element.textOr("place", "");
        entry.date = element.numberOr<long>("date", 0);
        history.push_back(std::move(entry));
    }
    return history;
}

std::string TournamentAnswerReader::formatPrize(const std::string& decimal) {
    const long double value = std::strtold(decimal.c_str(), nullptr);
    char text[64];
    // "1234.5" gives "1234.50". Parsing stops at the first character that does not belong to the
    // number, so "12abc" gives "12.00". Output beyond 63 characters is cut.
    std::snprintf(text, sizeof text, "%.2Lf", value);
    return text;
}
