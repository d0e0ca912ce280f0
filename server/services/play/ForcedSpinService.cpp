/*
 * Checks a requested window of symbols against its theme and queues it once for each spin asked
 * for. All checks come before the first row is added, so a refused request queues nothing.
 */
#include "server/services/play/ForcedSpinService.h"

#include "server/math/WindowText.h"
#include "server/store/play/ForcedSpinRepository.h"

namespace server {

Outcome<int> ForcedSpinService::queue(Transaction& transaction, const ThemeCatalog& catalog,
                                      std::int64_t playerId, int gid, std::string_view symbols,
                                      int times, std::int64_t now) {
    const ThemeInfo* theme = catalog.find(gid);
    if (theme == nullptr) {
        return Outcome<int>::failure("unknown_theme");
    }
    const auto window = WindowText::parse(symbols, theme->elementCount);
    if (!window) {
        return Outcome<int>::failure("invalid_symbols");
    }
    if (times < 1 || times > kMostTimes) {
        return Outcome<int>::failure("invalid_times");
    }
    // Writes the parsed window back as text instead of storing the caller's string, so the queue
    // holds the form that WindowText itself produces.
    const std::string text = WindowText::format(*window);
    for (int spin = 0; spin < times; ++spin) {
        ForcedSpinRepository::add(transaction, playerId, gid, text, now);
    }
    return Outcome<int>::success(times);
}

}  // namespace server
