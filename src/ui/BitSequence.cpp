#include "ui/BitSequence.h"

#include <cstddef>

namespace {

constexpr std::size_t kIntBits = 32;

}  // namespace

std::vector<bool> BitSequence::formatToBinary(std::uint32_t value) {
    std::vector<bool> bits;
    for (; value != 0; value >>= 1) {
        bits.push_back((value & 1u) != 0);
    }
    return bits;
}

int BitSequence::formatToNum(const std::vector<bool>& bits) {
    std::uint32_t value = 0;
    // Bits from position 32 on add multiples of 2^32, which leave the result unchanged.
    for (std::size_t position = 0; position < bits.size() && position < kIntBits; ++position) {
        if (bits[position]) {
            value |= std::uint32_t{1} << position;
        }
    }
    return static_cast<int>(value);
}
