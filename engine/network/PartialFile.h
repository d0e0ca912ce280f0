#pragma once

#include <string>
#include <string_view>

namespace engine {

// A file being downloaded: written under a unique temporary name next to its target and
// renamed into place only by `commit`, so the target is either absent, the old file or the
// whole new one. Dropped without a commit, the temporary file is removed.
class PartialFile {
public:
    explicit PartialFile(std::string targetPath);
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile();

    // False when the temporary file could not be created (e.g. the folder is missing).
    bool isOpen() const { return descriptor_ >= 0; }
    bool append(std::string_view bytes);
    // Syncs the bytes to disk and renames the file over the target; true when it is in place.
    bool commit();

private:
    void discard();

    std::string targetPath_;
    std::string temporaryPath_;
    int descriptor_ = -1;
};

}  // namespace engine
