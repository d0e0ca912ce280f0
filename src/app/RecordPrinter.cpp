/*
 * Prints the player group of the InfoUtils store to a stream: the state of its file as a phrase,
 * then a line per entry.
 */
#include "app/RecordPrinter.h"

#include <string>
#include <string_view>

#include "net/InfoUtils.h"
#include "net/PlayerRecordKeys.h"

namespace {

const char* digestText(InfoUtils::FileState state) {
    switch (state) {
        case InfoUtils::FileState::Absent:
            return "no file";
        case InfoUtils::FileState::MatchesDigest:
            return "holds";
        case InfoUtils::FileState::MatchesPreviousDigest:
            return "holds through the previous digest";
        case InfoUtils::FileState::Refused:
            return "refused";
    }
    // Reached only by a value outside the enumerators, which then reads as a refusal.
    return "refused";
}

}  // namespace

void RecordPrinter::print(std::FILE* out) {
    InfoUtils& store = *InfoUtils::getInstance();
    const std::string group(InfoUtils::kPlayerGroup);
    std::fprintf(out, "digest: %s\n", digestText(store.loadedFileState(group)));
    for (const auto& [key, value] : store.getInfo(group).values) {
        const std::string_view name = PlayerRecordKeys::fieldName(key);
        // The temporary string adds the terminator a string_view may lack and lives until the
        // fprintf call has returned.
        std::fprintf(out, "%s: %s\n", name.empty() ? key.c_str() : std::string(name).c_str(),
                     store.stringForKey(group, key).c_str());
    }
}
