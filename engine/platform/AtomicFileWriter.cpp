/*
 * Saves bytes by filling a temporary file beside the target and renaming it over the target,
 * asking the gate before each stage. A failed write, sync, close or rename deletes the temporary
 * file, while a refusal by the gate leaves the disk untouched from that point. Once the rename has
 * succeeded the answer is true, whatever becomes of the directory sync.
 */
#include "engine/platform/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// `write` may accept fewer bytes than offered, so the view shrinks by what was taken: of 10 bytes
// with 4 accepted, the last 6 go into the next round. EINTR means that nothing was written yet, so
// the same bytes are offered again.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Sole owner of a descriptor. Closing resets it to -1, so the destructor does nothing after an
// explicit close; a second close could hit an unrelated file that has since received the same
// number.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    // Reports the close error too: on some file systems a failed write only shows up here.
    bool close() {
        if (descriptor_ < 0) {
            return true;
        }
        int result = ::close(descriptor_);
        descriptor_ = -1;
        return result == 0;
    }

private:
    int descriptor_;
};

// Makes the rename itself durable; file systems that cannot sync a directory are accepted,
// since the new contents are already in place by then.
void syncDirectoryOf(const std::string& target) {
    std::filesystem::path directory = std::filesystem::path(target).parent_path();
    // A bare name such as "save.dat" has no parent part; its folder is the working directory.
    if (directory.empty()) {
        directory = ".";
    }
    FileDescriptor descriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.valid()) {
        ::fsync(descriptor.get());
    }
}

}  // namespace

std::string AtomicFileWriter::temporaryPathFor(const std::string& target) {
    return target + ".tmp";
}

bool AtomicFileWriter::write(const std::string& target, std::string_view bytes) const {
    const std::string temporary = temporaryPathFor(target);
    if (!proceed(Step::WriteTemporary)) {
        return false;
    }
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid()) {
        return false;
    }
    bool written = writeAll(file.get(), bytes);
    if (written && !proceed(Step::SyncTemporary)) {
        return false;
    }
    // The bytes must reach the disk before the rename, or a power loss could leave the target name
    // on incomplete contents.
    written = written && ::fsync(file.get()) == 0;
    // `close` stands on the left so that it runs after a failed write too; `&&` would skip it the
    // other way round.
    written = file.close() && written;
    if (!written) {
        std::remove(temporary.c_str());
        return false;
    }
    if (!proceed(Step::Rename)) {
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    if (proceed(Step::SyncDirectory)) {
        syncDirectoryOf(target);
    }
    return true;
}

}  // namespace engine
