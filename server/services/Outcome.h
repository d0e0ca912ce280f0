#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace server {

// The result of a service call: a value, or the reason it failed (a text for the operator's log,
// such as "unknown_player"). The outcome owns its reason, so one composed at run time or taken
// from another outcome outlives its source.
template <typename T>
class Outcome {
public:
    static Outcome success(T value) { return Outcome(std::move(value), {}); }
    static Outcome failure(std::string_view reason) { return Outcome(std::nullopt, reason); }

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const std::string& reason() const { return reason_; }

private:
    Outcome(std::optional<T> value, std::string_view reason)
        : value_(std::move(value)), reason_(reason) {}

    std::optional<T> value_;
    std::string reason_;
};

}  // namespace server
