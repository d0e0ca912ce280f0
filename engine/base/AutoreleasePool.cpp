/*
 * Keeps a stack of pools in which the last one constructed receives autoreleased objects. The main
 * pool is created on first use, before any other pool enters the stack.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Ref.h"

namespace engine {
namespace {

std::vector<AutoreleasePool*>& poolStack() {
    // First touched inside the main pool's constructor, so it is destroyed after that pool, whose
    // destructor still needs it.
    static std::vector<AutoreleasePool*> stack;
    return stack;
}

}  // namespace

AutoreleasePool::AutoreleasePool() {
    mainPool();  // the main pool must stay at the bottom of the stack
    poolStack().push_back(this);
}

AutoreleasePool::AutoreleasePool(MainPoolTag /*unused*/) {
    poolStack().push_back(this);
}

AutoreleasePool& AutoreleasePool::mainPool() {
    static AutoreleasePool pool{MainPoolTag{}};
    return pool;
}

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& stack = poolStack();
    // Pools must be destroyed in the reverse order of their construction.
    ENGINE_ASSERT(!stack.empty() && stack.back() == this);
    stack.pop_back();
}

AutoreleasePool& AutoreleasePool::current() {
    mainPool();
    return *poolStack().back();
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Ref*> releasing;
        // A release can run a destructor that autoreleases more objects; the swap keeps this
        // iteration valid while `objects_` grows, and the outer loop picks up the newcomers.
        releasing.swap(objects_);
        for (Ref* object : releasing) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
