/*
 * Runs the store's transactions on SQLite with one writer connection, a pool of readers and a
 * checkpointer. write() queues its work and blocks; the write thread takes what is queued as a
 * group, runs each work in its own savepoint and commits them together, so many callers share one
 * commit. read() runs on the caller's thread with a leased reader. A second thread copies the WAL
 * back into the database file. Where writerMutex_ and checkpointRunMutex_ are both needed,
 * writerMutex_ is taken first; the reverse order could deadlock.
 */
#include "server/store/sqlite/SqliteStore.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "server/base/Logger.h"
#include "server/store/MigrationRunner.h"
#include "server/store/sqlite/SqliteConnection.h"
#include "server/store/sqlite/SqliteTransaction.h"

namespace server {
namespace {

std::optional<std::uint64_t> availableBytesIn(const std::string& folder) {
    std::error_code error;
    // The overload with an error code reports failure through it instead of throwing, so a failed
    // query becomes an empty result.
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error) {
        return std::nullopt;
    }
    return space.available;
}

}  // namespace

SqliteStore::SqliteStore(std::unique_ptr<SqliteConnection> writer, Logger& logger,
                         std::string folder, SqliteStoreLimits limits)
    : logger_(logger),
      writer_(std::move(writer)),
      folder_(std::move(folder)),
      limits_(std::move(limits)) {}

// The write thread leaves its loop only once the queue is empty, so writes queued before closing
// still run and their callers wake. Both threads use the members of this object and must be joined
// before these are destroyed.
SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(pendingMutex_);
        closing_ = true;
    }
    writesQueued_.notify_one();
    if (writeThread_.joinable()) {
        writeThread_.join();
    }
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointThread_.joinable()) {
        checkpointThread_.join();
    }
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, int readers, Logger& logger,
                                               std::string& error, SqliteStoreLimits limits) {
    // The writer goes first because it creates a missing file, which a read-only connection cannot
    // do.
    auto writer = SqliteConnection::open(path, SqliteConnection::Role::Writer, error);
    if (!writer) {
        return nullptr;
    }
    limits.walRestartFrames = std::max(limits.walRestartFrames, 2 * kCheckpointBacklogFrames);
    const std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::path(path)).parent_path();
    std::unique_ptr<SqliteStore> store(
        new SqliteStore(std::move(writer), logger, folder.string(), std::move(limits)));
    // Must start before migrate(), which goes through write() and would otherwise wait forever for
    // a thread to run its work.
    store->writeThread_ = std::thread([raw = store.get()] { raw->runWrites(); });
    if (!store->migrate(error)) {
        return nullptr;
    }
    for (int index = 0; index < std::max(readers, 1); ++index) {
        auto reader = SqliteConnection::open(path, SqliteConnection::Role::Reader, error);
        if (!reader) {
            return nullptr;
        }
        store->readers_.add(std::move(reader));
    }
    store->checkpointer_ =
        SqliteConnection::open(path, SqliteConnection::Role::Checkpointer, error);
    if (!store->checkpointer_) {
        return nullptr;
    }
    store->checkpointThread_ = std::thread([raw = store.get()] { raw->runCheckpoints(); });
    return store;
}

bool SqliteStore::migrate(std::string& error) {
    const MigrationRunner runner(SqlDialect::Sqlite, backendName(), logger_);
    std::string failure;
    if (write([&](Transaction& transaction) { return runner.apply(transaction, failure); })) {
        return true;
    }
    error = failure.empty() ? "migration failed" : failure;
    return false;
}

int SqliteStore::schemaVersion() {
    std::lock_guard lock(writerMutex_);
    if (!writer_->runScript(std::string(MigrationRunner::kVersionTable))) {
        return -1;
    }
    int version = -1;
    // Goes straight to the writer connection instead of the queue, hence the lock above. No
    // recorded migration gives 0, a failure -1.
    run(*writer_, "BEGIN", [&](Transaction& transaction) {
        auto row = transaction.queryOne("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        version = row ? static_cast<int>(row->integer(0)) : -1;
        return row.has_value();
    });
    return version;
}

bool SqliteStore::read(const Work& work) {
    const auto reader = readers_.lease();
    return run(*reader, "BEGIN", work);
}

bool SqliteStore::write(const Work& work) {
    const auto pending = std::make_shared<PendingWrite>();
    // A plain pointer is enough, as the caller stays blocked here until its work is done. The work
    // runs on the write thread, so it must not call write() itself: it would wait for its own
    // thread.
    pending->work = &work;
    {
        std::lock_guard lock(pendingMutex_);
        pendingWrites_.push_back(pending);
    }
    writesQueued_.notify_one();
    pending->done.wait(0);
    // An exception from the work was caught on the write thread and continues here, in the thread
    // that asked for the write.
    if (pending->exception) {
        std::rethrow_exception(pending->exception);
    }
    return pending->committed;
}

void SqliteStore::runWrites() {
    std::unique_lock lock(pendingMutex_);
    while (true) {
        writesQueued_.wait(lock, [this] { return closing_ || !pendingWrites_.empty(); });
        // Reached with an empty queue only when closing; while writes remain, the loop goes on in
        // spite of closing_.
        if (pendingWrites_.empty()) {
            return;
        }
        // Everything queued so far, as one group.
        const std::size_t size = std::min(pendingWrites_.size(), kMaxGroupedWrites);
        const PendingWrites group(pendingWrites_.begin(),
                                  pendingWrites_.begin() + static_cast<std::ptrdiff_t>(size));
        pendingWrites_.erase(pendingWrites_.begin(),
                             pendingWrites_.begin() + static_cast<std::ptrdiff_t>(size));
        // Callers can queue more writes while the group runs; these form the next group.
        lock.unlock();
        runGroup(group);
        for (const auto& write : group) {
            // Comes after runGroup(), so a caller learns its result only after the commit. The
            // group shares ownership of the write, which keeps it alive through notify_one() even
            // if the caller has already woken and returned.
            write->done = 1;
            write->done.notify_one();
        }
        lock.lock();
    }
}

void SqliteStore::runGroup(const PendingWrites& group) {
    std::lock_guard writer(writerMutex_);
    // An early return leaves `committed` unset for the whole group, so its callers get false.
    if (!diskKeepsReserve()) {
        return;
    }
    boundWal();
    if (!writer_->runStatement("BEGIN IMMEDIATE")) {
        logger_.error("store_begin_failed",
                      {{"backend", "sqlite"}, {"error", writer_->errorMessage()}});
        return;
    }
    std::vector<PendingWrite*> kept;
    kept.reserve(group.size());
    for (const auto& write : group) {
        if (runInSavepoint(*write)) {
            kept.push_back(write.get());
        }
        if (!writer_->isInTransaction()) {
            // A severe error (I/O, full disk) rolled the whole transaction back: what was kept
            // is gone, and the rest of the group starts a new one.
            kept.clear();
            if (!writer_->runStatement("BEGIN IMMEDIATE")) {
                return;
            }
        }
    }
    // Success is marked only now, because a failed commit undoes the savepoints already released
    // too.
    if (writer_->runStatement("COMMIT")) {
        for (PendingWrite* write : kept) {
            write->committed = true;
        }
        return;
    }
    logger_.error("store_commit_failed",
                  {{"backend", "sqlite"}, {"error", writer_->errorMessage()}});
    writer_->runStatement("ROLLBACK");
}

// Refuses a group before it writes anything. With a reserve of 100 bytes, 100 available bytes pass
// and 99 do not.
bool SqliteStore::diskKeepsReserve() {
    const std::optional<std::uint64_t> available =
        limits_.availableBytes ? limits_.availableBytes() : availableBytesIn(folder_);
    // A file system that cannot tell its free space is left to report a full disk itself.
    if (!available || *available >= limits_.diskReserveBytes) {
        return true;
    }
    if (const auto unlogged = diskReserveRefusals_.admit(LogThrottle::Clock::now())) {
        logger_.error("store_disk_reserve_reached",
                      {{"backend", "sqlite"},
                       {"available_bytes", std::to_string(*available)},
                       {"reserve_bytes", std::to_string(limits_.diskReserveBytes)},
                       {"unlogged_repeats", std::to_string(*unlogged)}});
    }
    return false;
}

void SqliteStore::boundWal() {
    if (writer_->walFrames() < 2 * limits_.walRestartFrames) {
        return;
    }
    {
        // Keeps the checkpoint thread from running its own checkpoint during the truncation. The
        // caller already holds writerMutex_.
        std::lock_guard checkpointRun(checkpointRunMutex_);
        if (writer_->truncateWal()) {
            return;
        }
    }
    // A reader still on an old snapshot holds the WAL; the next group tries again.
    if (const auto unlogged = walTruncateFailures_.admit(LogThrottle::Clock::now())) {
        logger_.warning("store_wal_truncate_failed",
                        {{"backend", "sqlite"},
                         {"wal_frames", std::to_string(writer_->walFrames())},
                         {"error", writer_->errorMessage()},
                         {"unlogged_repeats", std::to_string(*unlogged)}});
    }
}

bool SqliteStore::runInSavepoint(PendingWrite& write) {
    if (!writer_->runStatement("SAVEPOINT grouped_write")) {
        return false;
    }
    SqliteTransaction transaction(*writer_, logger_);
    bool keep = false;
    try {
        keep = (*write.work)(transaction) && !transaction.failed();
    } catch (...) {
        write.exception = std::current_exception();
    }
    // Undoes this work alone and leaves the earlier ones of the group in place. If SQLite has
    // already ended the transaction, there is no savepoint to return to.
    if (!keep && writer_->isInTransaction()) {
        writer_->runStatement("ROLLBACK TO grouped_write");
    }
    // ROLLBACK TO leaves the savepoint open, so RELEASE is needed for a rejected work as well.
    // That is why `keep` is tested last: tested earlier, it would skip the release.
    return writer_->isInTransaction() && writer_->runStatement("RELEASE grouped_write") && keep;
}

bool SqliteStore::run(SqliteConnection& connection, const char* begin, const Work& work) {
    if (!connection.runStatement(begin)) {
        logger_.error("store_begin_failed",
                      {{"backend", "sqlite"}, {"error", connection.errorMessage()}});
        return false;
    }
    SqliteTransaction transaction(connection, logger_);
    bool commit = false;
    try {
        commit = work(transaction) && !transaction.failed();
    } catch (...) {
        // A reader left inside its transaction would keep its old snapshot for good.
        connection.runStatement("ROLLBACK");
        throw;
    }
    if (commit && connection.runStatement("COMMIT")) {
        return true;
    }
    if (commit) {
        logger_.error("store_commit_failed",
                      {{"backend", "sqlite"}, {"error", connection.errorMessage()}});
    }
    // Reached when the work declined, a statement failed or COMMIT did; it ends the transaction so
    // that the connection can begin another.
    connection.runStatement("ROLLBACK");
    return false;
}

// Returns true when another pass should follow at once. Suppose walRestartFrames is 1000 and the
// backlog limit 200: with 1500 frames in the WAL and 1200 copied, 300 remain and the next pass
// runs without holding up writers. With 1400 copied, the last 100 are copied under the writer
// lock, so the WAL can start afresh.
bool SqliteStore::checkpoint() {
    const std::optional<int> copied = runCheckpoint();
    const int walFrames = writer_->walFrames();
    if (!copied || walFrames < limits_.walRestartFrames) {
        return false;
    }
    if (walFrames - *copied >= kCheckpointBacklogFrames) {
        return true;
    }
    // No write can append to the WAL while this last checkpoint copies the rest.
    std::lock_guard writer(writerMutex_);
    runCheckpoint();
    return false;
}

std::optional<int> SqliteStore::runCheckpoint() {
    // PASSIVE copies what no reader still needs and never waits for the writer.
    std::unique_lock checkpointRun(checkpointRunMutex_);
    const SqliteConnection::Checkpoint result = checkpointer_->checkpoint();
    // Released before the logging, which needs no protection from other checkpoints.
    checkpointRun.unlock();
    if (result.ran) {
        return result.copiedFrames;
    }
    // Another checkpoint in progress is no failure, so it is not logged; a later pass tries again.
    if (result.busy) {
        return std::nullopt;
    }
    if (const auto unlogged = checkpointFailures_.admit(LogThrottle::Clock::now())) {
        logger_.warning("store_checkpoint_failed",
                        {{"backend", "sqlite"},
                         {"error", checkpointer_->errorMessage()},
                         {"unlogged_repeats", std::to_string(*unlogged)}});
    }
    return std::nullopt;
}

void SqliteStore::runCheckpoints() {
    std::unique_lock lock(checkpointMutex_);
    bool behind = false;
    // A wait of 0 still tests stopping_, so a checkpointer that is behind can be stopped between
    // passes.
    while (!checkpointWake_.wait_for(lock,
                                     behind ? std::chrono::milliseconds(0) : kCheckpointInterval,
                                     [this] { return stopping_; })) {
        // The destructor needs this mutex to set stopping_, so it is not held during a checkpoint.
        lock.unlock();
        behind = checkpoint();
        lock.lock();
    }
}

}  // namespace server
