/*
 * Checks that the save loop writes records whose fields all carry one generation number, and that
 * an interrupted save leaves either the old generation or the new one. runLoop() collects the
 * loop's status and report, cutWritesAfter() stops the disk writes at a chosen step, and
 * restarting the temporary store makes the next read start from what reached the disk.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/RecordSaveLoop.h"
#include "engine/platform/Settings.h"
#include "net/InfoUtils.h"
#include "net/PlayerRecord.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

using Step = engine::AtomicFileWriter::Step;

struct LoopRun {
    int status = 0;
    std::string output;
};

// Runs the loop for `saves` saves with its report in memory.
LoopRun runLoop(std::uint64_t saves) {
    // The stream fills in buffer and size, which are dependable only after fclose; the buffer is
    // then ours to free.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    LoopRun run;
    run.status = RecordSaveLoop::run(out, saves);
    std::fclose(out);
    run.output.assign(buffer, size);
    std::free(buffer);
    return run;
}

// Lets the next `steps` write steps of both stores run and stops every one after them, as a
// kill at that moment would (the settings flush's four steps first, then the record file's).
void cutWritesAfter(int steps) {
    // Both gates share one counter, so the limit spans the two stores. With 2 steps the calls see
    // 2, 1 and 0: two pass, the third and all later ones are refused.
    auto stepsLeft = std::make_shared<int>(steps);
    const auto gate = [stepsLeft](Step) { return (*stepsLeft)-- > 0; };
    engine::Settings::getInstance()->setWriteStepGate(gate);
    InfoUtils::getInstance()->setWriteStepGate(gate);
}

TEST(RecordSaveLoopTest, EverySaveStoresOneGenerationInAllItsFieldsAndTheNextRunGoesOn) {
    TemporaryPlayerStore disk;
    const LoopRun first = runLoop(3);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.output, "loaded 0\nsaved 1\nsaved 2\nsaved 3\n");

    disk.restart();
    EXPECT_EQ(RecordSaveLoop::generation(), 3u);
    EXPECT_EQ(PlayerRecord::getUserCoins(), 3.0);
    EXPECT_EQ(PlayerRecord::getUserStatusPoints(), 3u);
    EXPECT_EQ(runLoop(2).output, "loaded 3\nsaved 4\nsaved 5\n");
}

TEST(RecordSaveLoopTest, ASaveCutAtAnyStepLeavesTheOldOrTheNewGenerationWhole) {
    constexpr int kSteps = 8;
    // Steps 1 to 4 belong to the settings and 5 to 8 to the record file. A cut after 6 therefore
    // still loads generation 1, a cut after 7 loads 2.
    constexpr int kFirstStepAfterTheFileRename = 7;
    for (int cutAfter = 0; cutAfter <= kSteps; ++cutAfter) {
        SCOPED_TRACE("cut after step " + std::to_string(cutAfter));
        TemporaryPlayerStore disk;
        ASSERT_EQ(runLoop(1).status, 0);
        cutWritesAfter(cutAfter);
        runLoop(1);
        disk.restart();
        EXPECT_EQ(RecordSaveLoop::generation(), cutAfter >= kFirstStepAfterTheFileRename ? 2u : 1u);
    }
}

TEST(RecordSaveLoopTest, ATornRecordOrAFailedSaveEndsTheRunWithAnError) {
    TemporaryPlayerStore disk;
    cutWritesAfter(0);
    const LoopRun failed = runLoop(2);
    EXPECT_EQ(failed.status, 1);
    // Two saves were asked for, but the loop ends at the first failure and never reports a second.
    EXPECT_EQ(failed.output, "loaded 0\nsave 1 failed\n");

    disk.restart();
    // Changing the coins alone makes the fields disagree, so there is no single generation to
    // return. This save has to succeed, so the gate set above must not outlast the restart.
    ASSERT_TRUE(PlayerRecord::setUserCoins(5.0));
    EXPECT_EQ(RecordSaveLoop::generation(), std::nullopt);
    const LoopRun torn = runLoop(1);
    EXPECT_EQ(torn.status, 1);
    EXPECT_EQ(torn.output, "loaded a torn record\n");
}

}  // namespace
