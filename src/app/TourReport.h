#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a tour did, written as DIR/tour.json.
struct TourReport {
    struct Step {
        std::string name;
        std::string png;
        std::vector<std::string> missing;
        bool ok = false;
    };
    struct FrameTimes {
        double median = 0;
        double p99 = 0;
        double max = 0;
    };

    std::string language;
    std::vector<Step> steps;
    std::size_t requests = 0;
    std::size_t failedRequests = 0;
    std::string coins;
    FrameTimes frameMs;
    std::size_t drawCallsMax = 0;

    // The median, 99th percentile (nearest rank) and maximum of `milliseconds`.
    static FrameTimes summarize(std::vector<double> milliseconds);
    std::size_t missingCount() const;
    bool allOk() const;
    std::string toJson() const;
};
