/*
 * Checks how the queue turns samples of phase, finger and position into touch events that carry a
 * history for each finger. The tests push samples and then drain the queue. The fixture's drain
 * copies what each event says into plain records, so that whole sequences can be compared.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchQueue.h"

namespace {

using engine::EventTouch;
using engine::TouchPhase;
using engine::TouchQueue;
using engine::Vec2;

struct Delivered {
    TouchPhase phase;
    int id;
    Vec2 location;
    Vec2 previous;
    Vec2 start;
    // The defaulted comparison covers all fields, including one added later.
    bool operator==(const Delivered&) const = default;
};

class TouchQueueTest : public ::testing::Test {
protected:
    // Lets go of autoreleased objects at the end of each test, as no frame loop runs here to do
    // it.
    ~TouchQueueTest() override { engine::AutoreleasePool::current().drain(); }

    std::vector<Delivered> drain() {
        std::vector<Delivered> delivered;
        queue.drain([&](EventTouch& event) {
            const engine::Touch& touch = event.getTouch();
            delivered.push_back({event.getPhase(), touch.getId(), touch.getLocation(),
                                 touch.getPreviousLocation(), touch.getStartLocation()});
        });
        return delivered;
    }

    TouchQueue queue;
};

// Finger 1 goes from (10, 10) over (12, 14) to (20, 20). Its last event names (12, 14) as
// previous, although the end of finger 2 lies in between.
TEST_F(TouchQueueTest, EachFingerKeepsItsOwnHistory) {
    queue.push(TouchPhase::Began, 1, {10, 10});
    queue.push(TouchPhase::Began, 2, {50, 50});
    queue.push(TouchPhase::Moved, 1, {12, 14});
    queue.push(TouchPhase::Ended, 2, {55, 50});
    queue.push(TouchPhase::Moved, 1, {20, 20});
    EXPECT_EQ(drain(), (std::vector<Delivered>{
                           {TouchPhase::Began, 1, {10, 10}, {10, 10}, {10, 10}},
                           {TouchPhase::Began, 2, {50, 50}, {50, 50}, {50, 50}},
                           {TouchPhase::Moved, 1, {12, 14}, {10, 10}, {10, 10}},
                           {TouchPhase::Ended, 2, {55, 50}, {50, 50}, {50, 50}},
                           {TouchPhase::Moved, 1, {20, 20}, {12, 14}, {10, 10}},
                       }));
    EXPECT_EQ(queue.activeTouchCount(), 1u);
}

// The cancel carries the last known position, (10, 10), and comes before the new touch, whose
// history starts afresh at (30, 30).
TEST_F(TouchQueueTest, ABeganForAFingerStillDownCancelsItsOldTouch) {
    queue.push(TouchPhase::Began, 1, {10, 10});
    queue.push(TouchPhase::Began, 1, {30, 30});
    EXPECT_EQ(drain(), (std::vector<Delivered>{
                           {TouchPhase::Began, 1, {10, 10}, {10, 10}, {10, 10}},
                           {TouchPhase::Cancelled, 1, {10, 10}, {10, 10}, {10, 10}},
                           {TouchPhase::Began, 1, {30, 30}, {30, 30}, {30, 30}},
                       }));
}

TEST_F(TouchQueueTest, LaterPhasesOfAFingerThatIsNotDownAreDropped) {
    queue.push(TouchPhase::Moved, 3, {1, 1});
    queue.push(TouchPhase::Ended, 3, {1, 1});
    queue.push(TouchPhase::Cancelled, 3, {1, 1});
    EXPECT_TRUE(drain().empty());
    EXPECT_TRUE(queue.empty());
}

TEST_F(TouchQueueTest, SamplesPushedWhileDrainingWaitForTheNextDrain) {
    queue.push(TouchPhase::Began, 1, {0, 0});
    int calls = 0;
    queue.drain([&](EventTouch&) {
        ++calls;
        // The end pushed here must not be delivered by the drain that is running, so one call is
        // counted and the next drain finds one event.
        queue.push(TouchPhase::Ended, 1, {0, 0});
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(drain().size(), 1u);
}

}  // namespace
