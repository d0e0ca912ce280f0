#pragma once

#include <cstdio>

// Shows the local player record as the game loads it (through InfoUtils, so exactly the
// record a start would see): a line "digest: ..." with how the file stood (holds, holds
// through the previous digest, refused, no file), then one line "field: value" per stored
// entry, decrypted (the storage key for entries without a field name).
class RecordPrinter {
public:
    static void print(std::FILE* out);
};
