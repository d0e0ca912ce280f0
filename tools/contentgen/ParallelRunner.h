#pragma once

#include <functional>
#include <string>
#include <vector>

namespace contentgen {

// Runs independent jobs on a fixed number of threads. Each job returns "" or an error; the
// errors come back in job order, so the report is the same however the threads interleave.
class ParallelRunner {
public:
    explicit ParallelRunner(unsigned threads);
    std::vector<std::string> run(
        std::size_t count, const std::function<std::string(std::size_t, unsigned)>& job) const;
    unsigned threads() const { return threads_; }

private:
    unsigned threads_;
};

}  // namespace contentgen
