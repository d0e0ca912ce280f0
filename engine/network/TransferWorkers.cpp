/*
 * Each job gets a thread and a transfer of its own. Results return as closures that look at a
 * shared flag on the main thread just before running. Finished threads are reaped by the next
 * start, the rest by the shutdown.
 */
#include "engine/network/TransferWorkers.h"

#include <utility>

#include "engine/director/MainThreadQueue.h"

namespace engine {

void TransferWorkers::start(Job job) {
    if (!*alive_) {
        return;
    }
    joinFinished();
    auto worker = std::make_unique<Worker>();
    // This pointer stays valid after the move below: the list owns the worker through a
    // `unique_ptr`, and erases it only once its thread is joined.
    Worker* running = worker.get();
    worker->thread = std::thread([running, job = std::move(job)] {
        job(running->transfer);
        running->finished.store(true);
    });
    workers_.push_back(std::move(worker));
}

void TransferWorkers::post(std::function<void()> task) const {
    // The closure holds its own reference to the flag, so it can still be read after this object
    // is gone.
    mainThread_.post([alive = alive_, task = std::move(task)] {
        if (*alive) {
            task();
        }
    });
}

void TransferWorkers::shutDown() {
    *alive_ = false;
    // Every transfer is cancelled before the first join, so the threads wind down side by side.
    for (const auto& worker : workers_) {
        worker->transfer.cancel();
    }
    for (const auto& worker : workers_) {
        worker->thread.join();
    }
    workers_.clear();
}

void TransferWorkers::joinFinished() {
    for (auto worker = workers_.begin(); worker != workers_.end();) {
        if ((*worker)->finished.load()) {
            (*worker)->thread.join();
            worker = workers_.erase(worker);
        } else {
            ++worker;
        }
    }
}

}  // namespace engine
