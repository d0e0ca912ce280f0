/*
 * Counts references and deletes the object when the last one goes; `autorelease` leaves the count
 * alone and defers one release to the pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(referenceCount_ > 0);
    ++referenceCount_;
}

void Ref::release() {
    ENGINE_ASSERT(referenceCount_ > 0);
    if (--referenceCount_ == 0) {
        // Requires an object allocated with new; nothing may touch it afterwards.
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

}  // namespace engine
