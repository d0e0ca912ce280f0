#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace server {

// How far SqliteStore lets its files grow. The defaults keep the WAL under 64 MB under any
// sustained load and stop writing while the disk is close to full.
struct SqliteStoreLimits {
    // WAL frames (4 KB pages) from which the background checkpointer works to restart the WAL
    // from its beginning; at twice as many the writer itself truncates the WAL before the next
    // write (a pause of a checkpoint and its fsyncs).
    int walRestartFrames = 6144;
    // Free bytes the disk must keep: below them writes are refused before they begin, so that
    // a full disk never fails a commit halfway and the space freed later is not refilled at once.
    std::uint64_t diskReserveBytes = std::uint64_t{128} << 20;
    // The free bytes of the database's file system; empty for the operating system's figure.
    std::function<std::optional<std::uint64_t>()> availableBytes;
};

}  // namespace server
