#pragma once

#include <cstdint>

namespace engine {

// Intrusive reference count of every engine object. A new object has a count of one, owned by
// its creator; `T::create(...)` hands that count to the autorelease pool.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when the last one goes.
    void release();
    // Hands one reference to the current autorelease pool, which releases it when drained.
    Ref* autorelease();

    std::uint32_t referenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    std::uint32_t referenceCount_ = 1;
};

// Creates a T with `init(args...)`, autoreleased; null when init fails. The engine's factories
// (`Node::create()` and the like) are written with it.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    auto* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
