/*
 * Checks which custom events the harness's recorder keeps, and in what order. Events go through
 * the director's dispatcher, and the recorder notes them between start() and stop(), either all of
 * them or just the names passed to start(). The tests compare the resulting lists as a whole, so
 * an extra, missing or swapped entry fails.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/testing/EventRecorder.h"
#include "engine/testing/Harness.h"

namespace {

using Record = engine::testing::EventRecorder::Record;

class EventRecorderTest : public ::testing::Test {
protected:
    engine::EventDispatcher& dispatcher() { return harness.director().getEventDispatcher(); }

    engine::testing::Harness harness;
    // Bound to the harness's own recorder, so harness has to be declared first.
    engine::testing::EventRecorder& recorder = harness.events();
};

TEST_F(EventRecorderTest, RecordsEveryEventInOrderOnceStarted) {
    dispatcher().dispatchCustomEvent("Before");
    recorder.start();
    dispatcher().dispatchCustomEvent("CoinChange", "1500");
    dispatcher().dispatchCustomEvent("InfoLoad");
    // An event sent without data is recorded with an empty string.
    EXPECT_EQ(recorder.records(), (std::vector<Record>{{"CoinChange", "1500"}, {"InfoLoad", ""}}));
}

TEST_F(EventRecorderTest, RecordsOnlyTheChosenNamesUntilStopped) {
    recorder.start({"ExpChange", "CoinChange"});
    dispatcher().dispatchCustomEvent("ExpChange", "2");
    dispatcher().dispatchCustomEvent("InfoLoad");
    dispatcher().dispatchCustomEvent("CoinChange");
    recorder.stop();
    dispatcher().dispatchCustomEvent("ExpChange", "0");
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"ExpChange", "CoinChange"}));
    EXPECT_FALSE(recorder.isRecording());
}

TEST_F(EventRecorderTest, ANestedDispatchIsRecordedAfterTheEventThatCausedIt) {
    // The listener dispatches CoinChange while InfoLoad is still being delivered. The recorder
    // must therefore note InfoLoad before this listener runs, or the two names would come out
    // reversed.
    dispatcher().addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create(
            "InfoLoad",
            [this](engine::EventCustom&) { dispatcher().dispatchCustomEvent("CoinChange"); }),
        1);
    recorder.start();
    dispatcher().dispatchCustomEvent("InfoLoad");
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"InfoLoad", "CoinChange"}));
}

}  // namespace
