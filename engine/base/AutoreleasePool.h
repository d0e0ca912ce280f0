#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by `Ref::autorelease()` until the Director drains the pool at
// the end of each frame. Pools nest: a scoped pool collects what is autoreleased while it is the
// innermost one, and drains when it goes out of scope.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // The innermost pool; a process-wide pool exists for the main thread from the first use.
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every held reference, including those autoreleased while draining.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    struct MainPoolTag {};
    explicit AutoreleasePool(MainPoolTag);
    static AutoreleasePool& mainPool();

    std::vector<Ref*> objects_;
};

}  // namespace engine
