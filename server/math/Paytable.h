#pragma once

#include <array>
#include <vector>

namespace server {

// The printed pay values of the ordinary symbols, in bets per line, by symbol (numbered from 0
// as on the wire) and count of a kind. The last row also serves every higher symbol.
class Paytable {
public:
    // Pays for 0 to 5 of a kind; only 2 to 5 are ever non-zero.
    using Row = std::array<int, 6>;

    Paytable() = default;
    explicit Paytable(std::vector<Row> rows) : rows_(std::move(rows)) {}

    int pay(int symbol, int count) const;
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const Row& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }

private:
    std::vector<Row> rows_;
};

}  // namespace server
