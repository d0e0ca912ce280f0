#pragma once

#include <cstdint>
#include <vector>

// Numbers as sequences of bits, least significant first.
class BitSequence {
public:
    BitSequence() = delete;

    // The bits of `value` up to its highest set bit: 0 gives an empty sequence, 6 gives
    // (false, true, true).
    static std::vector<bool> formatToBinary(std::uint32_t value);
    // The number the bits spell, modulo 2^32 as a two's-complement int: the inverse of
    // formatToBinary, where values above 2147483647 come back negative.
    static int formatToNum(const std::vector<bool>& bits);
};
