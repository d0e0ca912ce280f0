#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/store/Store.h"

namespace server {

class Logger;
class SqliteConnection;

// The SQLite backend: one file in WAL mode with synchronous NORMAL. Writes go through a single
// writer connection, one transaction at a time, each begun with BEGIN IMMEDIATE, so writers
// queue in the process instead of polling SQLite's busy handler; reads run in parallel on a
// pool of read-only connections, each on its own snapshot. A background thread checkpoints the
// WAL into the database file, so that no request pays for it.
class SqliteStore final : public Store {
public:
    ~SqliteStore() override;

    // Opens (or creates) the database file and brings its schema up to date with the embedded
    // migrations. Null, with the reason in `error`, when that fails.
    static std::unique_ptr<SqliteStore> open(const std::string& path, int readers, Logger& logger,
                                             std::string& error);

    // How often the checkpointer copies the committed WAL pages back into the database file.
    static constexpr std::chrono::milliseconds kCheckpointInterval{250};

    bool read(const Work& work) override;
    bool write(const Work& work) override;
    int schemaVersion() override;
    std::string_view backendName() const override { return "sqlite"; }

private:
    SqliteStore(std::unique_ptr<SqliteConnection> writer, Logger& logger);

    bool migrate(std::string& error);
    bool run(SqliteConnection& connection, const char* begin, const Work& work);
    SqliteConnection* acquireReader();
    void releaseReader(SqliteConnection* reader);
    bool checkpoint();
    void runCheckpoints();

    Logger& logger_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex writerMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
    std::vector<SqliteConnection*> idleReaders_;
    std::mutex readerMutex_;
    std::condition_variable readerAvailable_;
    std::unique_ptr<SqliteConnection> checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointThread_;
};

}  // namespace server
