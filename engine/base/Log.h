#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The kinds of resource a loader can fail to find. Every miss is logged through
// `Log::missing`, so that a run can count what its screens lacked.
enum class MissingResource {
    SceneFile,
    NodePath,
    SpriteFrame,
    SpriteSheet,
    Texture,
    Sound,
    StringKey,
    ParticleFile,
};

// The engine's log: one line per event, with a level and a category, written to a replaceable
// sink (stderr by default; tests capture it). Main thread or worker threads alike: the sink is
// called under a lock.
class Log {
public:
    using Sink =
        std::function<void(LogLevel level, std::string_view category, std::string_view message)>;

    // The category of the lines written by `missing`.
    static constexpr std::string_view kMissingCategory = "missing";

    Log() = delete;

    static void write(LogLevel level, std::string_view category, std::string_view message);
    static void debug(std::string_view category, std::string_view message);
    static void info(std::string_view category, std::string_view message);
    static void warning(std::string_view category, std::string_view message);
    static void error(std::string_view category, std::string_view message);
    // One warning line in the "missing" category: "<kind>: <name>", e.g. "sprite frame: a.png".
    static void missing(MissingResource kind, std::string_view name);

    // Installs `sink` and returns the one it replaces; an empty sink restores the default.
    static Sink setSink(Sink sink);
    // Lines below `level` are dropped before they reach the sink (default: Info).
    static void setMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();

    static std::string_view levelName(LogLevel level);
    static std::string_view kindName(MissingResource kind);
};

}  // namespace engine
