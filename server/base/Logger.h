#pragma once

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

// One field of a log line; values are the server's own words and numbers, never secrets or
// texts a player typed.
struct LogField {
    std::string_view key;
    std::string value;
};

// Writes one line per event as "time=... level=... event=... key=value ...", so that log tools
// can split it without guessing. Thread-safe; the sink receives whole lines without newline.
class Logger {
public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(std::string_view line)>;

    explicit Logger(Sink sink = standardError(), Level minimum = Level::Info);

    void log(Level level, std::string_view event, std::initializer_list<LogField> fields = {});
    void info(std::string_view event, std::initializer_list<LogField> fields = {}) {
        log(Level::Info, event, fields);
    }
    void warning(std::string_view event, std::initializer_list<LogField> fields = {}) {
        log(Level::Warning, event, fields);
    }
    void error(std::string_view event, std::initializer_list<LogField> fields = {}) {
        log(Level::Error, event, fields);
    }
    bool enabled(Level level) const { return level >= minimum_; }

    static Sink standardError();
    // A logger that drops everything, for embedded servers and tests that want quiet.
    static Logger& silent();

private:
    static void appendValue(std::string& line, std::string_view value);

    Sink sink_;
    Level minimum_;
    std::mutex mutex_;
};

}  // namespace server
