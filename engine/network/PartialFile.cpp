/*
 * Writes to a uniquely named file beside the target and renames it into place on commit. Staying
 * in the same folder lets the rename replace the target in one step. Without a successful commit,
 * discard removes the temporary file.
 */
#include "engine/network/PartialFile.h"

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace engine {

PartialFile::PartialFile(std::string targetPath) : targetPath_(std::move(targetPath)) {
    std::string pattern = targetPath_ + ".part-XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor_ >= 0) {
        temporaryPath_ = name.data();
    }
}

PartialFile::~PartialFile() {
    discard();
}

bool PartialFile::append(std::string_view bytes) {
    while (isOpen() && !bytes.empty()) {
        // A write may be partial: if 4 of 10 bytes are taken, the loop goes on with the other 6.
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return isOpen();
}

bool PartialFile::commit() {
    if (!isOpen()) {
        return false;
    }
    // Synced before the rename, so the target's name does not come to stand for data still
    // unwritten.
    const bool synced = ::fsync(descriptor_) == 0;
    const bool closed = ::close(std::exchange(descriptor_, -1)) == 0;
    if (!synced || !closed || std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
        discard();
        return false;
    }
    temporaryPath_.clear();
    return true;
}

void PartialFile::discard() {
    if (descriptor_ >= 0) {
        ::close(std::exchange(descriptor_, -1));
    }
    if (!temporaryPath_.empty()) {
        std::remove(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

}  // namespace engine
