#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace server {

// One statement parameter or result column: null, a 64-bit integer, a double or a text. Values
// from outside always travel as parameters, never inside the SQL text.
class SqlValue {
public:
    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int value) : value_(static_cast<std::int64_t>(value)) {}
    SqlValue(std::int64_t value) : value_(value) {}
    SqlValue(double value) : value_(value) {}
    SqlValue(std::string value) : value_(std::move(value)) {}
    SqlValue(std::string_view value) : value_(std::string(value)) {}
    SqlValue(const char* value) : value_(std::string(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    bool isReal() const { return std::holds_alternative<double>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }

    // The value as an integer; 0 for null and texts, truncated for doubles.
    std::int64_t integer() const;
    double real() const;
    // The value as text; "" for null, decimal for numbers.
    std::string text() const;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> value_;
};

}  // namespace server
