#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/base/LogThrottle.h"
#include "server/store/ConnectionPool.h"
#include "server/store/Store.h"
#include "server/store/sqlite/SqliteStoreLimits.h"

namespace server {

class Logger;
class SqliteConnection;

// The SQLite backend: one file in WAL mode with synchronous NORMAL. Writes go through a single
// writer connection, so writers queue in the process instead of polling SQLite's busy handler.
// Writes that queue up meanwhile commit together (group commit): a writing thread of the store
// runs them one after another in one transaction, each inside its own savepoint, so that one
// that fails is undone alone, and a commit's page writes and locks are shared by the whole
// group. That thread takes the next group as soon as one commits; handing the writer from one
// request's thread to the next left it idle until that thread was scheduled, which on a busy
// machine took longer than the group itself.
// Reads run in parallel on a pool of read-only connections, each on its own snapshot. A
// background thread checkpoints the WAL into the database file, so that requests rarely pay for
// it; only the WAL's restart from its beginning needs a moment without writes (see below).
class SqliteStore final : public Store {
public:
    ~SqliteStore() override;

    // Opens (or creates) the database file and brings its schema up to date with the embedded
    // migrations. Null, with the reason in `error`, when that fails.
    static std::unique_ptr<SqliteStore> open(const std::string& path, int readers, Logger& logger,
                                             std::string& error, SqliteStoreLimits limits = {});

    // How often the checkpointer copies the committed WAL pages back into the database file.
    static constexpr std::chrono::milliseconds kCheckpointInterval{250};
    // Writes that commit together at most; a bound on how long the last of a group waits.
    static constexpr std::size_t kMaxGroupedWrites = 64;
    // A checkpointer running beside a busy writer never reaches the WAL's end, and a WAL that is
    // never checkpointed to its end never starts afresh: it would grow without bound. Once the
    // WAL holds `walRestartFrames`, the background checkpointer runs back to back; when it is
    // within kCheckpointBacklogFrames of the writer it holds the writes back for a last
    // checkpoint of the rest (a few milliseconds, mostly its two fsyncs) and the next write
    // restarts the WAL. Should it never catch up, the writer truncates the WAL itself once it
    // holds twice `walRestartFrames`, before its next group: the WAL's file never exceeds that
    // and one group's pages.
    static constexpr int kCheckpointBacklogFrames = 512;
    // A failure that repeats (checkpoints, a disk below its reserve) is logged once this often.
    static constexpr std::chrono::seconds kRepeatedFailureLogInterval{10};

    bool read(const Work& work) override;
    bool write(const Work& work) override;
    int schemaVersion() override;
    std::string_view backendName() const override { return "sqlite"; }

private:
    // A write waiting for the group that runs it. Shared by the caller and the writing thread,
    // which wakes the caller after letting go of every lock, so that a woken caller never
    // waits for the writer again (waking under the queue's lock cost the writer a second
    // wake-up per write) and the writer's last touch cannot outlive the caller's wait.
    struct PendingWrite {
        const Work* work = nullptr;
        bool committed = false;
        std::exception_ptr exception;
        std::atomic<int> done = 0;
    };
    using PendingWrites = std::vector<std::shared_ptr<PendingWrite>>;

    SqliteStore(std::unique_ptr<SqliteConnection> writer, Logger& logger, std::string folder,
                SqliteStoreLimits limits);

    bool migrate(std::string& error);
    bool run(SqliteConnection& connection, const char* begin, const Work& work);
    // The writing thread: runs the queued writes in groups until the store closes.
    void runWrites();
    // Runs the writes in one transaction, each in a savepoint, and commits the ones that
    // succeeded; sets each one's outcome.
    void runGroup(const PendingWrites& group);
    // Runs one write inside a savepoint of the open transaction; true when it is kept.
    bool runInSavepoint(PendingWrite& write);
    // Whether the disk keeps its reserve; logs the refusal (once per interval) when it does not.
    bool diskKeepsReserve();
    // Truncates the WAL when it holds twice the restart length; with the writer held.
    void boundWal();
    // One background checkpoint, and the pause that lets the WAL restart when it is due; true
    // while it is far behind the writer and should run again at once.
    bool checkpoint();
    // Frames copied since the WAL started afresh, or nothing when it could not run.
    std::optional<int> runCheckpoint();
    void runCheckpoints();

    Logger& logger_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex writerMutex_;
    // Writes not taken into a group yet, oldest first; each caller sleeps until its group ran.
    std::deque<std::shared_ptr<PendingWrite>> pendingWrites_;
    std::mutex pendingMutex_;
    std::condition_variable writesQueued_;
    bool closing_ = false;
    std::thread writeThread_;
    ConnectionPool<SqliteConnection> readers_;
    std::unique_ptr<SqliteConnection> checkpointer_;
    // SQLite refuses a checkpoint at once while another runs: the writer's truncation waits
    // for the background one here. Taken after writerMutex_ when both are held.
    std::mutex checkpointRunMutex_;
    const std::string folder_;
    const SqliteStoreLimits limits_;
    LogThrottle checkpointFailures_{kRepeatedFailureLogInterval};
    LogThrottle walTruncateFailures_{kRepeatedFailureLogInterval};
    LogThrottle diskReserveRefusals_{kRepeatedFailureLogInterval};
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointThread_;
};

}  // namespace server
