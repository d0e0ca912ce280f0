/*
 * Looks up ready-made display strings in a fixed table by benefit row and status column.
 */
#include "lobby/StatusBenefits.h"

namespace {

constexpr const char* kTable[StatusBenefits::kRows][StatusBenefits::kColumns] = {
    {"x1", "x2", "x3", "x4", "x5", "x6"},
    {"x1", "x1.5", "x2.5", "x4", "x7", "x10"},
    {"x1", "x1.5", "x2", "x4", "x6", "x8"},
    {"x1", "x2", "x4", "x7", "x10", "x20"},
    {"+0%", "+10%", "+20%", "+30%", "+50%", "+75%"},
    {"+10%", "+15%", "+30%", "+50%", "+75%", "+100%"},
};

}  // namespace

std::string StatusBenefits::text(int row, int column) {
    // Rows and columns count from 1 while the array counts from 0, so text(2, 3) reads
    // kTable[1][2], "x2.5". The bounds are checked before the subtraction.
    if (row < 1 || row > kRows || column < 1 || column > kColumns) {
        return {};
    }
    return kTable[row - 1][column - 1];
}
