#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/store/SqlValue.h"

namespace server {

// One result row, its columns in the order of the SELECT list.
class SqlRow {
public:
    SqlRow() = default;
    explicit SqlRow(std::vector<SqlValue> columns) : columns_(std::move(columns)) {}

    std::size_t size() const { return columns_.size(); }
    // Column accessors; a column past the end reads as null.
    const SqlValue& at(std::size_t column) const;
    std::int64_t integer(std::size_t column) const { return at(column).integer(); }
    double real(std::size_t column) const { return at(column).real(); }
    std::string text(std::size_t column) const { return at(column).text(); }
    bool isNull(std::size_t column) const { return at(column).isNull(); }

private:
    std::vector<SqlValue> columns_;
};

}  // namespace server
