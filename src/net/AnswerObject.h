#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

// A read-only view of one JSON object of a server answer. A member is read only when it is
// present with the type asked for; callers fall back to their default otherwise (the `...Or`
// forms take that default). Numbers travel as decimal strings by convention, so `number` parses
// the whole string and refuses anything else; `integer` and `real` read JSON numbers. The view
// must not outlive the document it looks into.
class AnswerObject {
public:
    // `object` must be a JSON object.
    explicit AnswerObject(const rapidjson::Value& object) : object_(&object) {}

    // The member's text when it is a JSON string.
    std::optional<std::string> text(std::string_view name) const;
    std::string textOr(std::string_view name, std::string fallback) const {
        return text(name).value_or(std::move(fallback));
    }
    // A string member holding a whole base-10 number of the type (a finite one for floating
    // point); nothing for any other text, a value out of the type's range or another type.
    template <typename Number>
    std::optional<Number> number(std::string_view name) const;
    template <typename Number>
    Number numberOr(std::string_view name, Number fallback) const {
        return number<Number>(name).value_or(fallback);
    }
    // A JSON integer member that fits the type; a fraction, a string or an out-of-range value
    // gives nothing.
    template <typename Integer = std::int64_t>
    std::optional<Integer> integer(std::string_view name) const;
    template <typename Integer>
    Integer integerOr(std::string_view name, Integer fallback) const {
        return integer<Integer>(name).value_or(fallback);
    }
    // A JSON number member (integer or not) as a double.
    std::optional<double> real(std::string_view name) const;
    double realOr(std::string_view name, double fallback) const {
        return real(name).value_or(fallback);
    }
    // A JSON number member written with a fraction or exponent ("12.0", "1e3"); an integer
    // written as one ("12") gives nothing, as the game reads amounts sent in floating point only.
    std::optional<double> fraction(std::string_view name) const;
    // The elements of an array member that are JSON integers fitting the type, in order; the
    // others are skipped. Empty when the member is absent or no array.
    template <typename Integer = std::int64_t>
    std::vector<Integer> integersOf(std::string_view name) const;
    // An array member whose every element is a JSON integer that fits the type; nothing when
    // one element is anything else, so a half-read list never passes for a whole one.
    template <typename Integer = std::int64_t>
    std::optional<std::vector<Integer>> integers(std::string_view name) const;
    // The member when it is a JSON object.
    std::optional<AnswerObject> object(std::string_view name) const;
    bool isArray(std::string_view name) const;
    // The elements of an array member that are JSON objects, in order; the others are skipped.
    std::vector<AnswerObject> objectsOf(std::string_view name) const;

private:
    const rapidjson::Value* member(std::string_view name) const;
    std::optional<std::string_view> stringView(std::string_view name) const;
    template <typename Integer>
    static std::optional<Integer> integerValue(const rapidjson::Value& value);

    const rapidjson::Value* object_;
};

template <typename Number>
std::optional<Number> AnswerObject::number(std::string_view name) const {
    static_assert(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>);
    const std::optional<std::string_view> digits = stringView(name);
    if (!digits || digits->empty()) {
        return std::nullopt;
    }
    Number value{};
    const char* end = digits->data() + digits->size();
    const auto [stop, error] = std::from_chars(digits->data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

template <typename Integer>
std::optional<Integer> AnswerObject::integer(std::string_view name) const {
    const rapidjson::Value* value = member(name);
    return value != nullptr ? integerValue<Integer>(*value) : std::nullopt;
}

template <typename Integer>
std::optional<std::vector<Integer>> AnswerObject::integers(std::string_view name) const {
    const rapidjson::Value* value = member(name);
    if (value == nullptr || !value->IsArray()) {
        return std::nullopt;
    }
    std::vector<Integer> numbers;
    numbers.reserve(value->Size());
    for (const rapidjson::Value& element : value->GetArray()) {
        const std::optional<Integer> number = integerValue<Integer>(element);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

template <typename Integer>
std::vector<Integer> AnswerObject::integersOf(std::string_view name) const {
    std::vector<Integer> numbers;
    const rapidjson::Value* value = member(name);
    if (value == nullptr || !value->IsArray()) {
        return numbers;
    }
    for (const rapidjson::Value& element : value->GetArray()) {
        if (const std::optional<Integer> number = integerValue<Integer>(element)) {
            numbers.push_back(*number);
        }
    }
    return numbers;
}

template <typename Integer>
std::optional<Integer> AnswerObject::integerValue(const rapidjson::Value& value) {
    static_assert(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>);
    if (value.IsInt64() && std::in_range<Integer>(value.GetInt64())) {
        return static_cast<Integer>(value.GetInt64());
    }
    if (value.IsUint64() && std::in_range<Integer>(value.GetUint64())) {
        return static_cast<Integer>(value.GetUint64());
    }
    return std::nullopt;
}
