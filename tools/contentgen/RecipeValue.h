#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace contentgen {

// A JSON value of a recipe file, kept as a plain tree so that families and templates can copy
// it and substitute their variables before it is drawn or synthesized.
class RecipeValue {
public:
    using Array = std::vector<RecipeValue>;
    using Object = std::map<std::string, RecipeValue, std::less<>>;

    RecipeValue() = default;
    RecipeValue(bool value) : data_(value) {}
    RecipeValue(double value) : data_(value) {}
    RecipeValue(int value) : data_(static_cast<double>(value)) {}
    RecipeValue(std::string value) : data_(std::move(value)) {}
    RecipeValue(const char* value) : data_(std::string(value)) {}
    RecipeValue(Array value) : data_(std::move(value)) {}
    RecipeValue(Object value) : data_(std::move(value)) {}

    // The tree of a JSON text; nullopt with `error` set when it does not parse.
    static std::optional<RecipeValue> parse(const std::string& text, std::string& error);
    static std::optional<RecipeValue> parseFile(const std::string& path, std::string& error);

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool isBool() const { return std::holds_alternative<bool>(data_); }
    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool isArray() const { return std::holds_alternative<Array>(data_); }
    bool isObject() const { return std::holds_alternative<Object>(data_); }

    bool asBool() const { return std::get<bool>(data_); }
    double asNumber() const { return std::get<double>(data_); }
    const std::string& asString() const { return std::get<std::string>(data_); }
    const Array& asArray() const { return std::get<Array>(data_); }
    Array& asArray() { return std::get<Array>(data_); }
    const Object& asObject() const { return std::get<Object>(data_); }
    Object& asObject() { return std::get<Object>(data_); }

    // The member of an object, or null when this is no object or has no such member.
    const RecipeValue* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // Member accessors with a fallback for absent members.
    std::string stringOr(std::string_view key, const std::string& fallback) const;
    bool boolOr(std::string_view key, bool fallback) const;

    // Compact JSON text (used for stable hashing and error messages).
    std::string toJson() const;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> data_;
};

}  // namespace contentgen
