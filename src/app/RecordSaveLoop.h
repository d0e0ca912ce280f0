#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

// A load for the killed-client check (scripts/kill-client): saves the player record over and
// over through the record's setters. Save N stores N at once in the coins, experience, level,
// status points and join time (one batch, one durable save) and then prints "saved N"; the run
// starts from the generation of the record it loads and prints "loaded N" first. A run killed
// at any moment must leave a record of one generation: the last one printed or the next.
class RecordSaveLoop {
public:
    // The generation the loaded record holds: 0 for an empty record, nullopt when its fields
    // disagree (a torn record).
    static std::optional<std::uint64_t> generation();
    // Saves generation after generation, `saves` of them (for ever when nullopt, or until a
    // stop signal, seen between saves), reporting on `out`. The exit status: 1 for a torn
    // record at the start or a failed save.
    static int run(std::FILE* out, std::optional<std::uint64_t> saves);

private:
    static bool save(std::uint64_t generation);
};
