#pragma once

#include <cstdint>
#include <random>

namespace server {

// The source of every outcome of the math model: a 64-bit Mersenne Twister whose sequence the
// C++ standard fixes, with our own unbiased bounded draw (the standard distributions differ
// between libraries), so a seeded run gives the same outcomes on every platform. Not thread-safe:
// use one per thread.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    // A generator seeded from the operating system's entropy, for production play.
    static Random fromDevice();

    // A uniform integer in [0, bound); bound must be greater than 0.
    std::uint64_t below(std::uint64_t bound);

    std::uint64_t next() { return engine_(); }

private:
    std::mt19937_64 engine_;
};

}  // namespace server
