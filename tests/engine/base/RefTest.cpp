/*
 * Checks reference counting through a live-instance counter: creation hands an object to the
 * current pool, draining gives up the pool's reference, and a RefPtr keeps its own. The counter is
 * shared by the tests, so each one has to bring it back to zero.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

// Counts live instances so that a test sees exactly when an object is deleted.
class Tracked : public engine::Ref {
public:
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    // createAutoreleased passes its arguments on to init, so passing false simulates a failed
    // creation.
    bool init(bool succeed = true) { return succeed; }
    static inline int alive = 0;
};

TEST(Autorelease, CreatedObjectLivesUntilThePoolDrains) {
    engine::AutoreleasePool pool;
    auto* object = engine::createAutoreleased<Tracked>();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(pool.contains(object));
    EXPECT_EQ(Tracked::alive, 1);
    pool.drain();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Autorelease, RetainedObjectSurvivesTheDrain) {
    engine::AutoreleasePool pool;
    engine::RefPtr<Tracked> kept = engine::createAutoreleased<Tracked>();
    pool.drain();
    EXPECT_EQ(Tracked::alive, 1);
    // The pool's reference is gone and the RefPtr's is the one left, so reset() below deletes the
    // object.
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Autorelease, FailedInitReturnsNullAndLeavesNothingBehind) {
    engine::AutoreleasePool pool;
    EXPECT_EQ(engine::createAutoreleased<Tracked>(false), nullptr);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(Autorelease, ObjectsAutoreleasedWhileDrainingAreReleasedInTheSameDrain) {
    // A destructor that autoreleases another object must not leave it for the next frame.
    class Chained : public Tracked {
    public:
        // The count goes from 1 to 2 here and back to 1 in the base destructor; the drain has to
        // pick up the late arrival to reach 0.
        ~Chained() override { engine::createAutoreleased<Tracked>(); }
    };
    engine::AutoreleasePool pool;
    engine::createAutoreleased<Chained>();
    pool.drain();
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(RefPtr, AssignmentRetainsTheNewObjectBeforeReleasingTheOld) {
    engine::AutoreleasePool pool;
    engine::RefPtr<Tracked> pointer = engine::createAutoreleased<Tracked>();
    pool.drain();
    Tracked* same = pointer.get();
    // The count is 1 at this point, so releasing first would drop it to 0 and delete the object
    // about to be stored.
    pointer = same;  // self-assignment through the raw pointer must not delete it
    EXPECT_EQ(Tracked::alive, 1);
    engine::RefPtr<Tracked> moved = std::move(pointer);
    EXPECT_FALSE(pointer);
    EXPECT_EQ(moved->referenceCount(), 1u);
    moved = nullptr;
    EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
