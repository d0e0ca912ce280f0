#pragma once

#include <string>
#include <string_view>

#include "server/store/Migration.h"

namespace server {

class Logger;
class Transaction;

// Brings a database to the newest schema in one transaction, the same way on every backend:
// the table of applied versions, a refusal of a database newer than this program, then each
// missing migration in order with its row.
class MigrationRunner {
public:
    MigrationRunner(SqlDialect dialect, std::string_view backendName, Logger& logger)
        : dialect_(dialect), backendName_(backendName), logger_(logger) {}

    // Applies what is missing in the transaction; false, with the reason in `error`, when the
    // database is newer or a step failed (the caller's store then rolls everything back).
    bool apply(Transaction& transaction, std::string& error) const;

    // The applied versions' table, created by the runner when it is missing.
    static constexpr std::string_view kVersionTable =
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
        "name TEXT NOT NULL, applied_at BIGINT NOT NULL)";

private:
    SqlDialect dialect_;
    std::string_view backendName_;
    Logger& logger_;
};

}  // namespace server
