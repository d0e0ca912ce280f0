#pragma once

#include <atomic>
#include <cstdint>

#include "server/services/RandomSource.h"

namespace server {

// Outcomes that repeat from run to run: the n-th outcome drawn (counting from 0) comes from a
// generator seeded with seed + n, whichever worker thread draws it, so that a client sending
// its requests one after another sees the same outcomes every time (the headless tour).
class SeededRandomSource final : public RandomSource {
public:
    explicit SeededRandomSource(std::uint64_t seed) : nextSeed_(seed) {}

    Random& next() override;

private:
    std::atomic<std::uint64_t> nextSeed_;
};

}  // namespace server
