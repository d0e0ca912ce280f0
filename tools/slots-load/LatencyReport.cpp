/*
 * Collects spin latencies in microseconds and counts of failed requests, and prints them as a
 * table. Percentiles are picked from the sorted samples without interpolation, so with samples
 * present each one is a latency that was measured.
 */
#include "tools/slots-load/LatencyReport.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace tools {

// Appending breaks any earlier order, so the flag is cleared and the next percentile sorts again.
void LatencyReport::merge(const LatencyReport& other) {
    latencies_.insert(latencies_.end(), other.latencies_.begin(), other.latencies_.end());
    refusals_ += other.refusals_;
    transportFailures_ += other.transportFailures_;
    sorted_ = false;
}

std::uint32_t LatencyReport::percentile(double fraction) {
    if (latencies_.empty()) {
        return 0;
    }
    if (!sorted_) {
        std::sort(latencies_.begin(), latencies_.end());
        sorted_ = true;
    }
    // Nearest rank, counted from 1: for 5 samples and 0.50, ceil(2.5) is 3, which picks index 2,
    // the middle one. The clamp raises rank 0, from a fraction of 0, to the smallest sample.
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(latencies_.size())));
    return latencies_[std::clamp<std::size_t>(rank, 1, latencies_.size()) - 1];
}

void LatencyReport::print(std::ostream& out, double seconds, int clients) {
    const auto milliseconds = [this](double fraction) {
        return static_cast<double>(percentile(fraction)) / 1000.0;
    };
    out << std::fixed << std::setprecision(3);
    out << "clients            " << clients << '\n'
        << "seconds            " << seconds << '\n'
        << "spins              " << spins() << '\n'
        << "refused            " << refusals_ << '\n'
        << "transport failures " << transportFailures_ << '\n'
        << "spins per second   " << std::setprecision(0) << static_cast<double>(spins()) / seconds
        << std::setprecision(3) << '\n'
        << "latency p50 ms     " << milliseconds(0.50) << '\n'
        << "latency p90 ms     " << milliseconds(0.90) << '\n'
        << "latency p99 ms     " << milliseconds(0.99) << '\n'
        << "latency p99.9 ms   " << milliseconds(0.999) << '\n'
        << "latency max ms     " << milliseconds(1.0) << '\n';
}

}  // namespace tools
