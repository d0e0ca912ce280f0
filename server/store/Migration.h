#pragma once

#include <span>
#include <string>
#include <string_view>

namespace server {

enum class SqlDialect { Sqlite, PostgreSql };

// One ordered schema step, compiled into the program from store/migrations/NNN_name.sql.
struct Migration {
    int version;
    std::string_view name;
    std::string_view script;

    // The script with its portable tokens replaced for a backend: "{{identity}}" becomes the
    // backend's auto-numbered 64-bit primary key column type.
    std::string scriptFor(SqlDialect dialect) const;

    // Every embedded migration in ascending version order (generated at build time).
    static std::span<const Migration> all();
};

}  // namespace server
