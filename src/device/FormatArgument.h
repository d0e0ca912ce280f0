#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

// One argument of a localized format: a signed or unsigned 64-bit integer, a double or a text.
// Integers of any width convert to the 64-bit kind of their signedness, so that every value
// reaches the formatter at a width the formatter chooses, never the caller.
class FormatArgument {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, double, std::string>;

    template <std::signed_integral T>
    FormatArgument(T value) : value_(static_cast<std::int64_t>(value)) {}
    template <std::unsigned_integral T>
    FormatArgument(T value) : value_(static_cast<std::uint64_t>(value)) {}
    FormatArgument(bool value) = delete;  // no conversion prints a truth value
    FormatArgument(double value) : value_(value) {}
    FormatArgument(std::string value) : value_(std::move(value)) {}
    FormatArgument(std::string_view value) : value_(std::string(value)) {}
    FormatArgument(const char* value) : value_(std::string(value)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};
