/*
 * Hands closures from other threads to the thread that drains them. Both drain and clear swap the
 * list out under the lock and let go of it before tasks run or are destroyed, so these may post
 * again without deadlock.
 */
#include "engine/director/MainThreadQueue.h"

#include <utility>

namespace engine {

void MainThreadQueue::post(Task task) {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<Task> running;
    {
        const std::lock_guard lock(mutex_);
        running.swap(tasks_);
    }
    for (Task& task : running) {
        task();
    }
}

void MainThreadQueue::clear() {
    std::vector<Task> dropped;
    {
        const std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
}

std::size_t MainThreadQueue::pendingCount() const {
    const std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
