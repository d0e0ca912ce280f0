#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
// Ordered by key: files written from a map come out the same every time (stable digests and
// diffs, the key order property-list tools write), and lookups accept string views.
using ValueMap = std::map<std::string, Value, std::less<>>;

// A property-list value: null, bool, 64-bit integer, double, string, vector or map. Copies are
// deep, moves are cheap (containers live behind one pointer) and leave the source null.
class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

    Value() = default;
    Value(bool value) : data_(value) {}
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Value(T value)
        : data_(static_cast<std::int64_t>(value)) {}
    Value(double value) : data_(value) {}
    Value(float value) : data_(static_cast<double>(value)) {}
    Value(const char* value) : data_(std::string(value)) {}
    Value(std::string_view value) : data_(std::string(value)) {}
    Value(std::string value) : data_(std::move(value)) {}
    Value(ValueVector value);
    Value(ValueMap value);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Scalar conversions: numbers convert to each other (doubles truncate toward zero and
    // saturate), texts are parsed ("12", "1.5", "true"/"yes"/"false"/"no"), anything that does
    // not convert gives false, 0 or "". Containers convert to nothing.
    bool asBool() const;
    std::int64_t asInt() const;
    double asDouble() const;
    // Bools as "true"/"false", numbers in their shortest exact decimal form.
    std::string asString() const;

    // The contained vector or map, or an empty one when the value holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access; a null value becomes an empty container first. Asking a scalar for a
    // container is a programmer error.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // Same type and equal contents, deep.
    friend bool operator==(const Value& left, const Value& right);

private:
    using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                              std::unique_ptr<ValueVector>, std::unique_ptr<ValueMap>>;

    static Data copyOf(const Data& data);

    Data data_;
};

}  // namespace engine
