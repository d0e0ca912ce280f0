/*
 * Turns the global log into a list that a test can search, by installing a sink that appends to
 * it. Nested captures must end in reverse order, since each one puts back the sink it found.
 */
#include "engine/testing/LogCapture.h"

#include <algorithm>

namespace engine::testing {

LogCapture::LogCapture() : previousLevel_(Log::minimumLevel()) {
    previousSink_ =
        Log::setSink([this](LogLevel level, std::string_view category, std::string_view message) {
            // The views are copied into strings because the text behind them need not outlive the
            // call.
            lines_.push_back({level, std::string(category), std::string(message)});
        });
    Log::setMinimumLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
    Log::setSink(std::move(previousSink_));
    Log::setMinimumLevel(previousLevel_);
}

std::vector<std::string> LogCapture::missing() const {
    std::vector<std::string> messages;
    for (const Line& line : lines_) {
        if (line.category == Log::kMissingCategory) {
            messages.push_back(line.message);
        }
    }
    return messages;
}

bool LogCapture::contains(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&text](const Line& line) {
        return line.message.find(text) != std::string::npos;
    });
}

}  // namespace engine::testing
