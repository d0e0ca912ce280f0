/*
 * Holds one reference on an intrusively counted object for as long as the pointer refers to it.
 * Each path that takes over a raw pointer or copies another RefPtr retains the object, while moves
 * hand the existing reference over without touching the count.
 */
#pragma once

#include <utility>

namespace engine {

// Strong, retaining pointer to a Ref-derived object, for members that keep an object alive.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): null converts implicitly
    // Adds a reference of its own; one the caller already holds must still be given up separately.
    RefPtr(T* object) : object_(object) { retainObject(); }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& other) : object_(other.object_) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) { return *this = other.object_; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    // Retains the new object before releasing the old one, whose destruction might otherwise drop
    // the last reference to the new one. Assigning the object already held changes nothing.
    RefPtr& operator=(T* object) {
        if (object != object_) {
            T* old = object_;
            object_ = object;
            retainObject();
            if (old) {
                old->release();
            }
        }
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() { *this = nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }

private:
    void retainObject() {
        if (object_) {
            object_->retain();
        }
    }
    void releaseObject() {
        if (object_) {
            // Cleared before the release, so a destructor that reaches back to this pointer finds
            // null.
            std::exchange(object_, nullptr)->release();
        }
    }

    T* object_ = nullptr;
};

}  // namespace engine
