#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::testing {

// Captures every log line while it lives (also Debug ones) and restores the previous sink and
// level when it goes.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string category;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    // The messages of the "missing" lines, in order.
    std::vector<std::string> missing() const;
    // Whether any line's message contains `text`.
    bool contains(const std::string& text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previousSink_;
    LogLevel previousLevel_;
};

}  // namespace engine::testing
