#include "tools/slots-probe/ResidentMemory.h"

#include <chrono>
#include <fstream>
#include <string>

namespace tools {
namespace {

constexpr std::chrono::milliseconds kSampleInterval{5};

}  // namespace

ResidentMemory::ResidentMemory(int pid) : pid_(pid) {
    peak_ = currentKib(pid_);
    sampler_ = std::thread([this] {
        while (running_) {
            const std::int64_t now = currentKib(pid_);
            if (now > peak_) {
                peak_ = now;
            }
            std::this_thread::sleep_for(kSampleInterval);
        }
    });
}

ResidentMemory::~ResidentMemory() {
    running_ = false;
    sampler_.join();
}

std::int64_t ResidentMemory::currentKib(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            std::int64_t kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

}  // namespace tools
