#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

// Collects the engine log's missing-resource lines while installed (and still passes every
// line to the sink it replaced), so that a headless run can say what each step lacked.
class MissingResourceLog {
public:
    MissingResourceLog();
    ~MissingResourceLog();
    MissingResourceLog(const MissingResourceLog&) = delete;
    MissingResourceLog& operator=(const MissingResourceLog&) = delete;

    // The lines collected since the last call, oldest first.
    std::vector<std::string> take();

private:
    engine::Log::Sink previous_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};
