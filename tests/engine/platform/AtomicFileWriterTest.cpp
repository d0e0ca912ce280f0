/*
 * Drives AtomicFileWriter against real files in a temporary directory and checks what is on disk
 * afterwards. The writer asks its step gate about a step before taking it, and a false answer
 * stops the write there, which stands in for a crash. The tests then compare the steps reached,
 * the returned success, the target's contents and whether the temporary file remains.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/AtomicFileWriter.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFileWriter;
using Step = AtomicFileWriter::Step;

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string contentsOf(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

struct Interruption {
    const char* label;
    Step stopBefore;
    // True only in the row after the rename: the new contents are already in place by then, so
    // stopping before the directory sync still counts as success.
    bool reportsSuccess;
    std::string targetAfter;
    bool temporaryLeft;
};

TEST(AtomicFileWriter, ACrashAtAnyStepLeavesEitherTheOldOrTheNewFile) {
    const std::vector<Interruption> table = {
        {"before writing", Step::WriteTemporary, false, "old", false},
        {"before syncing", Step::SyncTemporary, false, "old", true},
        {"between temporary file and rename", Step::Rename, false, "old", true},
        {"after the rename", Step::SyncDirectory, true, "new", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        TemporaryDirectory temp;
        std::string target = temp / "file";
        AtomicFileWriter writer;
        // This write comes before the gate is set, so it runs in full and leaves "old" for the
        // gated write to replace.
        ASSERT_TRUE(writer.write(target, "old"));

        std::vector<Step> reached;
        writer.setStepGate([&](Step step) {
            reached.push_back(step);
            return step != row.stopBefore;
        });
        EXPECT_EQ(writer.write(target, "new"), row.reportsSuccess);
        // The refused step must be the last one asked about: nothing further is attempted after a
        // refusal.
        EXPECT_EQ(reached.back(), row.stopBefore);
        EXPECT_EQ(contentsOf(target), row.targetAfter);
        EXPECT_EQ(fs::exists(AtomicFileWriter::temporaryPathFor(target)), row.temporaryLeft);
    }
}

TEST(AtomicFileWriter, AnUninterruptedWriteGoesThroughEveryStep) {
    TemporaryDirectory temp;
    AtomicFileWriter writer;
    std::vector<Step> reached;
    writer.setStepGate([&](Step step) {
        reached.push_back(step);
        return true;
    });
    ASSERT_TRUE(writer.write(temp / "file", std::string("a\0b", 3)));
    EXPECT_EQ(reached, (std::vector<Step>{Step::WriteTemporary, Step::SyncTemporary, Step::Rename,
                                          Step::SyncDirectory}));
    EXPECT_EQ(contentsOf(temp / "file"), std::string("a\0b", 3));
}

TEST(AtomicFileWriter, AFailedWriteReportsFailureAndLeavesNoTemporaryFile) {
    TemporaryDirectory temp;
    AtomicFileWriter writer;
    EXPECT_FALSE(writer.write(temp / "missing/folder/file", "x"));

    // Renaming onto a non-empty folder fails after the temporary file was written.
    std::string target = temp / "occupied";
    fs::create_directories(fs::path(target) / "child");
    EXPECT_FALSE(writer.write(target, "x"));
    EXPECT_FALSE(fs::exists(AtomicFileWriter::temporaryPathFor(target)));
}

}  // namespace
