/*
 * Writes one number into five fields of the player record per save, so that a later load can tell
 * by their agreement whether the save was stored whole. run() starts from the number it finds,
 * then counts up, saving and reporting until the limit, a stop signal or a failure.
 */
#include "app/RecordSaveLoop.h"

#include "app/StopSignals.h"
#include "net/PlayerRecord.h"
#include "net/RecordSaveBatch.h"

std::optional<std::uint64_t> RecordSaveLoop::generation() {
    // Experience is the reference for the other four fields, so five zeros agree and count as
    // generation 0.
    const std::uint64_t exp = PlayerRecord::getUserExp();
    const bool agree = PlayerRecord::getUserCoins() == static_cast<double>(exp) &&
                       PlayerRecord::getUserLevel() == exp &&
                       PlayerRecord::getUserStatusPoints() == exp &&
                       PlayerRecord::getJoinTime() == static_cast<std::int64_t>(exp);
    return agree ? std::optional<std::uint64_t>(exp) : std::nullopt;
}

int RecordSaveLoop::run(std::FILE* out, std::optional<std::uint64_t> saves) {
    const std::optional<std::uint64_t> loaded = generation();
    if (!loaded) {
        std::fprintf(out, "loaded a torn record\n");
        return 1;
    }
    std::fprintf(out, "loaded %llu\n", static_cast<unsigned long long>(*loaded));
    std::fflush(out);
    for (std::uint64_t next = *loaded + 1;
         (!saves || next <= *loaded + *saves) && !StopSignals::requested(); ++next) {
        if (!save(next)) {
            std::fprintf(out, "save %llu failed\n", static_cast<unsigned long long>(next));
            return 1;
        }
        // Printed only once the save is on disk, so that a kill never outruns the report.
        std::fprintf(out, "saved %llu\n", static_cast<unsigned long long>(next));
        std::fflush(out);
    }
    return 0;
}

bool RecordSaveLoop::save(std::uint64_t generation) {
    // Opened before the first setter, so that commit() stores the five changes together.
    RecordSaveBatch batch;
    PlayerRecord::setUserCoins(static_cast<double>(generation));
    PlayerRecord::setUserExp(generation, false);
    PlayerRecord::setUserLevel(static_cast<unsigned>(generation));
    PlayerRecord::setUserStatusPoints(static_cast<unsigned long>(generation));
    PlayerRecord::setJoinTime(static_cast<std::int64_t>(generation));
    return batch.commit();
}
