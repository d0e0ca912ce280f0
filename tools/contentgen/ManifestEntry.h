#pragma once

#include <string>

namespace contentgen {

// One produced item: a file of the content root (path relative to it) or a sprite frame
// (its name, with the sheet that holds it).
struct ManifestEntry {
    std::string path;
    std::string kind;
    std::string sheet;
    // Scene files: the last frame of their timeline, -1 without one.
    int lastFrame = -1;

    bool operator<(const ManifestEntry& other) const {
        return kind != other.kind ? kind < other.kind : path < other.path;
    }
};

}  // namespace contentgen
