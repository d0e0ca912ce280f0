/*
 * Shares numbered jobs among threads through one atomic counter, with the calling thread as worker
 * 0. A worker takes a new number as soon as it is free, so a long job does not hold up the rest.
 */
#include "tools/contentgen/ParallelRunner.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace contentgen {

ParallelRunner::ParallelRunner(unsigned threads) : threads_(std::max(1u, threads)) {}

std::vector<std::string> ParallelRunner::run(
    std::size_t count, const std::function<std::string(std::size_t, unsigned)>& job) const {
    std::vector<std::string> errors(count);
    std::atomic<std::size_t> next{0};
    const auto worker = [&](unsigned workerIndex) {
        for (std::size_t index = next++; index < count; index = next++) {
            // Each index is handed out once, so each slot has a single writer and needs no lock.
            errors[index] = job(index, workerIndex);
        }
    };
    std::vector<std::thread> pool;
    // With 8 threads and 3 jobs, 3 workers run, two of them on new threads.
    const unsigned used =
        static_cast<unsigned>(std::min<std::size_t>(threads_, std::max<std::size_t>(count, 1)));
    for (unsigned i = 1; i < used; ++i) {
        pool.emplace_back(worker, i);
    }
    worker(0);
    for (std::thread& thread : pool) {
        thread.join();
    }
    std::vector<std::string> failures;
    for (std::string& error : errors) {
        if (!error.empty()) {
            failures.push_back(std::move(error));
        }
    }
    return failures;
}

}  // namespace contentgen
