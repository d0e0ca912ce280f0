/*
 * Swaps a recording sink into the engine log for the object's lifetime and copies the lines of one
 * category aside under a mutex until take() empties them.
 */
#include "app/MissingResourceLog.h"

#include <utility>

MissingResourceLog::MissingResourceLog() {
    previous_ = engine::Log::setSink(
        [this](engine::LogLevel level, std::string_view category, std::string_view message) {
            if (category == engine::Log::kMissingCategory) {
                const std::lock_guard lock(mutex_);
                lines_.emplace_back(message);
            }
            if (previous_) {
                previous_(level, category, message);
            }
        });
}

MissingResourceLog::~MissingResourceLog() {
    // Puts back the sink found at construction, so nested instances must end in reverse order.
    engine::Log::setSink(std::move(previous_));
}

std::vector<std::string> MissingResourceLog::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
}
