#include "server/math/Random.h"

namespace server {

Random Random::fromDevice() {
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    return Random((high << 32) ^ low);
}

std::uint64_t Random::below(std::uint64_t bound) {
    // Rejects the top partial block of the 64-bit range so every residue is equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t value = engine_();
    while (value >= limit) {
        value = engine_();
    }
    return value % bound;
}

}  // namespace server
