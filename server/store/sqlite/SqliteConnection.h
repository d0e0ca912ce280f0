#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One SQLite database handle with its cache of prepared statements. Used by one thread at a
// time (the store hands connections out), so it is opened without SQLite's own mutex.
class SqliteConnection {
public:
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // The writer runs every write transaction (WAL, synchronous NORMAL, no automatic
    // checkpoints); readers are read-only; the checkpointer only copies the WAL back into the
    // database file, away from the requests.
    enum class Role { Writer, Reader, Checkpointer };

    // Opens the file (the writer creates it when missing) with the busy timeout, foreign keys
    // and the pragmas of its role.
    static std::unique_ptr<SqliteConnection> open(const std::string& path, Role role,
                                                  std::string& error);

    // The cached statement for this SQL text, prepared on first use; null when it does not
    // compile. The caller resets it after use.
    sqlite3_stmt* prepare(std::string_view sql);
    // Runs a script of our own (pragmas, transaction control, migrations); never outside input.
    bool runScript(const std::string& script);
    // Runs one statement of our own without parameters, prepared once and kept (transaction
    // control that runs with every write: parsing it each time would cost several times more).
    bool runStatement(std::string_view sql);
    // One checkpoint: whether it ran (another checkpoint may be running) and how far it got.
    // When it copied every frame, the next write starts the WAL from its beginning.
    struct Checkpoint {
        bool ran = false;
        bool busy = false;
        // Frames copied into the database file since the WAL last started afresh.
        int copiedFrames = 0;
    };
    // Copies the WAL's committed pages into the database file without waiting for anyone.
    Checkpoint checkpoint();
    // Frames in the WAL after the latest commit of the writer connection; safe to read from
    // any thread.
    int walFrames() const { return walFrames_.load(std::memory_order_relaxed); }

    // The rowid of the latest successful INSERT on this connection.
    std::int64_t lastInsertRowid() const;
    // Whether a transaction is open (SQLite ends one by itself after some severe errors).
    bool isInTransaction() const;
    std::string errorMessage() const;

private:
    explicit SqliteConnection(sqlite3* database) : database_(database) {}

    static constexpr int kBusyTimeoutMilliseconds = 5000;

    static int noteWalFrames(void* connection, sqlite3* database, const char* name, int frames);

    sqlite3* database_;
    std::atomic<int> walFrames_ = 0;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace server
