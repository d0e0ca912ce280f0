#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "server/store/Store.h"

namespace server {

class Logger;

// Opens the store a location names: "sqlite:PATH" (a file, created when missing) or a
// "postgresql://USER@HOST:PORT/DATABASE" URL (libpq's syntax, password from ~/.pgpass or
// PGPASSWORD).
class StoreFactory {
public:
    // Null, with the reason in `error`, for an unknown scheme or a database that cannot be
    // opened or migrated. `connections` is the number of parallel readers (SQLite) or
    // pooled sessions (PostgreSQL) to prepare.
    static std::unique_ptr<Store> open(std::string_view location, int connections, Logger& logger,
                                       std::string& error);
};

}  // namespace server
