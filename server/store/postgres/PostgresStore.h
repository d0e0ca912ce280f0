#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/ConnectionPool.h"
#include "server/store/Store.h"

namespace server {

class Logger;
class PostgresConnection;

// The PostgreSQL backend, for several server instances on one database. A pool of connections
// serves every thread; writes run SERIALIZABLE and are run again when the server aborts them
// for a concurrent transaction (SQLSTATE 40001 or 40P01), so that no interleaving of instances
// can overdraw a balance or pay a reward twice; reads run on a read-only snapshot.
class PostgresStore final : public Store {
public:
    ~PostgresStore() override;

    // Connects `connections` sessions to the database the location names and brings its schema
    // up to date; several instances may start at once. Null, with the reason in `error`, when
    // that fails.
    static std::unique_ptr<PostgresStore> open(const std::string& location, int connections,
                                               Logger& logger, std::string& error);

    // A transaction aborted for conflicts is run again until this much time has passed; a burst
    // of first logins that all insert next to each other in one index page can take that long.
    static constexpr std::chrono::milliseconds kRetryBudget{3000};

    bool read(const Work& work) override;
    bool write(const Work& work) override;
    int schemaVersion() override;
    std::string_view backendName() const override { return "postgresql"; }

private:
    explicit PostgresStore(Logger& logger);

    enum class Outcome { Committed, Failed, Conflict };

    bool migrate(std::string& error);
    Outcome run(PostgresConnection& connection, const char* begin, const Work& work);
    bool runWithRetries(const char* begin, const Work& work);
    static void backOff(int attempt);

    Logger& logger_;
    ConnectionPool<PostgresConnection> sessions_;
};

}  // namespace server
