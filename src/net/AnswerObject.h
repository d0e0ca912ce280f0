#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include <rapidjson/document.h>

// A read-only view of one JSON object of a server answer. A member is read only when it is
// present with the type asked for; callers fall back to their default otherwise. Numbers travel
// as decimal strings, so the numeric readers parse the whole string and refuse anything else.
// The view must not outlive the document it looks into.
class AnswerObject {
public:
    // `object` must be a JSON object.
    explicit AnswerObject(const rapidjson::Value& object) : object_(&object) {}

    // The member's text when it is a JSON string.
    std::optional<std::string> text(std::string_view name) const;
    // A string member holding a whole base-10 number of the type (a finite one for floating
    // point); nothing for any other text, a value out of the type's range or another type.
    template <typename Number>
    std::optional<Number> number(std::string_view name) const;
    // The member when it is a JSON object.
    std::optional<AnswerObject> object(std::string_view name) const;
    bool isArray(std::string_view name) const;
    // The elements of an array member that are JSON objects, in order; the others are skipped.
    std::vector<AnswerObject> objectsOf(std::string_view name) const;

private:
    const rapidjson::Value* member(std::string_view name) const;
    std::optional<std::string_view> stringView(std::string_view name) const;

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
