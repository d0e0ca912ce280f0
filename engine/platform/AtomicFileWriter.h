#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file's contents so that a crash at any moment leaves either the old file or the
// new one: write "<target>.tmp", fsync it, rename it over the target, fsync the directory.
// One writer per target at a time; the temporary name is fixed so a leftover can be found.
class AtomicFileWriter {
public:
    enum class Step { WriteTemporary, SyncTemporary, Rename, SyncDirectory };
    // Asked before each step; false stops the write right there, leaving the disk as a crash
    // at that point would (tests use it to cut a save short).
    using StepGate = std::function<bool(Step)>;

    static std::string temporaryPathFor(const std::string& target);

    // True once the new contents are in place under the target name.
    bool write(const std::string& target, std::string_view bytes) const;

    void setStepGate(StepGate gate) { gate_ = std::move(gate); }

private:
    bool proceed(Step step) const { return !gate_ || gate_(step); }

    StepGate gate_;
};

}  // namespace engine
