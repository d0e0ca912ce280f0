/*
 * Builds each log line in a local string and takes the mutex only to hand it to the sink, so
 * threads format in parallel but write one at a time. Values that hold anything beyond a small
 * plain set of characters are quoted and escaped, which keeps an event on one line.
 */
#include "server/base/Logger.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace server {
namespace {

std::string_view levelName(Logger::Level level) {
    switch (level) {
        case Logger::Level::Debug:
            return "debug";
        case Logger::Level::Info:
            return "info";
        case Logger::Level::Warning:
            return "warning";
        case Logger::Level::Error:
            return "error";
    }
    return "info";
}

std::string utcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm parts{};
    // gmtime_r fills the caller's struct; gmtime would share one static buffer between threads.
    gmtime_r(&seconds, &parts);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    return text;
}

bool isPlainCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == ':' || c == '/' || c == '+' || c == '@';
}

}  // namespace

Logger::Logger(Sink sink, Level minimum) : sink_(std::move(sink)), minimum_(minimum) {}

void Logger::log(Level level, std::string_view event, std::initializer_list<LogField> fields) {
    // Calling an empty std::function throws, so this check is what lets silent() work with no
    // sink.
    if (!enabled(level) || !sink_) {
        return;
    }
    std::string line = "time=" + utcTimestamp();
    line += " level=";
    line += levelName(level);
    line += " event=";
    appendValue(line, event);
    for (const LogField& field : fields) {
        line += ' ';
        // Keys are written unescaped, so callers must pass plain names without spaces or "=".
        line += field.key;
        line += '=';
        appendValue(line, field.value);
    }
    // The mutex is not recursive: a sink must not log to the same logger.
    std::lock_guard lock(mutex_);
    sink_(line);
}

void Logger::appendValue(std::string& line, std::string_view value) {
    // An empty value counts as not plain and is written as "", so the key still has a visible
    // value.
    bool plain = !value.empty();
    for (char c : value) {
        plain = plain && isPlainCharacter(c);
    }
    if (plain) {
        line += value;
        return;
    }
    line += '"';
    for (char c : value) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned they go through unchanged, which keeps UTF-8 text readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            // A newline becomes \x0a.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    line += '"';
}

Logger::Sink Logger::standardError() {
    return [](std::string_view line) {
        // A string_view need not end in NUL, so the precision bounds the read.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    };
}

Logger& Logger::silent() {
    static Logger logger(Sink{}, Level::Error);
    return logger;
}

}  // namespace server
