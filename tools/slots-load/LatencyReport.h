#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace tools {

// The figures of a load run: how many requests ended how, the rate, and latency percentiles.
class LatencyReport {
public:
    void addSpin(std::uint32_t micros) { latencies_.push_back(micros); }
    void addRefusal() { ++refusals_; }
    void addTransportFailure() { ++transportFailures_; }
    // Takes another client's figures.
    void merge(const LatencyReport& other);

    std::int64_t spins() const { return static_cast<std::int64_t>(latencies_.size()); }
    std::int64_t refusals() const { return refusals_; }
    std::int64_t transportFailures() const { return transportFailures_; }
    // The latency below which `fraction` of the spins answered, in microseconds; 0 without
    // spins. Sorts the samples on first use.
    std::uint32_t percentile(double fraction);

    void print(std::ostream& out, double seconds, int clients);

private:
    std::vector<std::uint32_t> latencies_;
    std::int64_t refusals_ = 0;
    std::int64_t transportFailures_ = 0;
    bool sorted_ = false;
};

}  // namespace tools
