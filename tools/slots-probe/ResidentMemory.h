#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace tools {

// Samples another process's resident memory (VmRSS) every few milliseconds on a thread of its
// own and keeps the highest value seen.
class ResidentMemory {
public:
    explicit ResidentMemory(int pid);
    ~ResidentMemory();
    ResidentMemory(const ResidentMemory&) = delete;
    ResidentMemory& operator=(const ResidentMemory&) = delete;

    // The process's resident memory now, in KiB; 0 when it cannot be read.
    static std::int64_t currentKib(int pid);
    std::int64_t peakKib() const { return peak_; }

private:
    const int pid_;
    std::atomic<bool> running_{true};
    std::atomic<std::int64_t> peak_{0};
    std::thread sampler_;
};

}  // namespace tools
