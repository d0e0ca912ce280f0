#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/ManifestEntry.h"

namespace contentgen {

// The list of everything produced, written sorted as JSON for the tests and for review.
class Manifest {
public:
    void add(ManifestEntry entry) { entries_.push_back(std::move(entry)); }
    void add(const std::vector<ManifestEntry>& entries);
    std::size_t size() const { return entries_.size(); }
    std::string toJson() const;

private:
    std::vector<ManifestEntry> entries_;
};

}  // namespace contentgen
