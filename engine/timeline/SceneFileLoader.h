#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/timeline/SceneDescription.h"

namespace engine {

class Node;
class Timeline;

// Builds node trees and timelines from scene files (".csb", docs/formats.md). Each file is
// read and parsed once; its description stays cached (by full path) and every call builds a
// fresh tree or timeline from it. Missing and malformed files give null and one log line. Main
// thread only.
class SceneFileLoader {
public:
    // Nested scene files go at most this many files deep.
    static constexpr std::size_t kMaxNestedFiles = 8;

    static SceneFileLoader* getInstance();
    static void destroyInstance();

    // The root of a new tree (autoreleased), or null.
    Node* createNode(const std::string& file);
    // A new timeline over the file's key frames (autoreleased, not yet run), or null when the
    // file cannot be loaded or has no timeline.
    Timeline* createTimeline(const std::string& file);

    // The parsed file, from the cache when it was loaded before; null when it cannot be read.
    std::shared_ptr<const SceneDescription> getDescription(const std::string& file);
    bool isCached(const std::string& file) const;
    void removeFromCache(const std::string& file);
    void purgeCache() { cache_.clear(); }

    // Removes every touch and event listener bound to `node` and its descendants, and keeps
    // their controls from taking touches again, so that a loaded tree becomes decoration.
    static void removeAllListeners(Node* node);

private:
    SceneFileLoader() = default;

    std::unordered_map<std::string, std::shared_ptr<const SceneDescription>> cache_;
    // Full paths of the files being built, outermost first: catches a file that nests itself.
    std::vector<std::string> building_;
};

}  // namespace engine
