#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/SqlRow.h"
#include "server/store/SqlValue.h"

namespace server {

// One database transaction as the services see it, the same for every backend. Statements use
// the portable SQL subset of docs/architecture.md with "?" placeholders bound in order. A
// failed statement marks the whole transaction failed: later statements do nothing and the
// store rolls it back.
class Transaction {
public:
    virtual ~Transaction() = default;

    // Runs one statement and returns the rows it yields (none for statements without rows).
    virtual std::vector<SqlRow> query(std::string_view sql,
                                      std::span<const SqlValue> parameters) = 0;
    // Runs one statement and returns how many rows it changed, or -1 when it failed.
    virtual std::int64_t execute(std::string_view sql, std::span<const SqlValue> parameters) = 0;
    virtual bool failed() const = 0;
    // Runs statements separated by semicolons, without parameters (the migrations); false when
    // one of them failed.
    virtual bool runScript(std::string_view script) = 0;
    // Runs an INSERT of one row into a table whose key is an "id" identity column and returns
    // that key, or nothing when it failed. The portable form appends RETURNING; a backend may
    // know a cheaper way.
    virtual std::optional<std::int64_t> insertWithId(std::string_view sql,
                                                     std::span<const SqlValue> parameters) {
        std::vector<SqlRow> rows = query(std::string(sql) + " RETURNING id", parameters);
        if (rows.empty()) {
            return std::nullopt;
        }
        return rows.front().integer(0);
    }

    std::vector<SqlRow> query(std::string_view sql,
                              std::initializer_list<SqlValue> parameters = {}) {
        return query(sql, std::span<const SqlValue>(parameters.begin(), parameters.size()));
    }
    std::int64_t execute(std::string_view sql, std::initializer_list<SqlValue> parameters = {}) {
        return execute(sql, std::span<const SqlValue>(parameters.begin(), parameters.size()));
    }
    std::optional<std::int64_t> insertWithId(std::string_view sql,
                                             std::initializer_list<SqlValue> parameters) {
        return insertWithId(sql, std::span<const SqlValue>(parameters.begin(), parameters.size()));
    }
    // The first row of a query, or nothing when it yields none.
    std::optional<SqlRow> queryOne(std::string_view sql,
                                   std::initializer_list<SqlValue> parameters = {}) {
        std::vector<SqlRow> rows = query(sql, parameters);
        if (rows.empty()) {
            return std::nullopt;
        }
        return std::move(rows.front());
    }
};

}  // namespace server
