/*
 * Filters log lines by level and passes the rest to one shared sink. The level helpers and
 * `missing` all go through `write`, which checks the minimum level and then calls the sink under
 * the mutex.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace engine {
namespace {

void standardErrorSink(LogLevel level, std::string_view category, std::string_view message) {
    const std::string_view name = Log::levelName(level);
    // A string_view need not end in a null character, so each one is printed with an explicit
    // length, which printf takes as an int.
    std::fprintf(stderr, "[%.*s] %.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(category.size()), category.data(),
                 static_cast<int>(message.size()), message.data());
}

// The mutex guards `sink`; `minimum` is atomic so that it can be read and changed without the
// lock.
struct LogState {
    std::mutex mutex;
    Log::Sink sink = standardErrorSink;
    std::atomic<LogLevel> minimum = LogLevel::Info;
};

LogState& state() {
    // Created on first use, so logging also works while other files' static objects are being
    // initialised.
    static LogState instance;
    return instance;
}

}  // namespace

void Log::write(LogLevel level, std::string_view category, std::string_view message) {
    LogState& log = state();
    // Relies on the enumerators being declared in rising severity: with a minimum of Warning,
    // Debug and Info return here without taking the lock.
    if (level < log.minimum.load()) {
        return;
    }
    // Held during the call so that sinks never run concurrently. The mutex is not recursive, so a
    // sink must not log or call `setSink` itself.
    std::lock_guard lock(log.mutex);
    log.sink(level, category, message);
}

void Log::debug(std::string_view category, std::string_view message) {
    write(LogLevel::Debug, category, message);
}

void Log::info(std::string_view category, std::string_view message) {
    write(LogLevel::Info, category, message);
}

void Log::warning(std::string_view category, std::string_view message) {
    write(LogLevel::Warning, category, message);
}

void Log::error(std::string_view category, std::string_view message) {
    write(LogLevel::Error, category, message);
}

// Written as a warning, so a minimum level of Error hides these lines too.
void Log::missing(MissingResource kind, std::string_view name) {
    std::string message(kindName(kind));
    message.append(": ").append(name);
    write(LogLevel::Warning, kMissingCategory, message);
}

Log::Sink Log::setSink(Sink sink) {
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    // The lock waits for a running sink call to finish, so once this returns the old sink is no
    // longer in use by the log and the caller can keep it to restore later.
    Sink previous = std::move(log.sink);
    log.sink = sink ? std::move(sink) : Sink(standardErrorSink);
    return previous;
}

void Log::setMinimumLevel(LogLevel level) {
    state().minimum.store(level);
}

LogLevel Log::minimumLevel() {
    return state().minimum.load();
}

std::string_view Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

std::string_view Log::kindName(MissingResource kind) {
    switch (kind) {
        case MissingResource::SceneFile:
            return "scene file";
        case MissingResource::NodePath:
            return "node path";
        case MissingResource::SpriteFrame:
            return "sprite frame";
        case MissingResource::SpriteSheet:
            return "sprite sheet";
        case MissingResource::Texture:
            return "texture";
        case MissingResource::Sound:
            return "sound";
        case MissingResource::StringKey:
            return "string key";
        case MissingResource::ParticleFile:
            return "particle file";
    }
    return "?";
}

}  // namespace engine
