#pragma once

#include <string>

// The benefits page's table: what each status level multiplies or adds, by benefit row 1..6
// and status column 1..6. Display text only; no rule of the client applies these values.
class StatusBenefits {
public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 6;

    StatusBenefits() = delete;

    // "" outside the table.
    static std::string text(int row, int column);
};
