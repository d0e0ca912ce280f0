/*
 * Reads typed members out of one JSON object. The getters look the name up first and then check
 * the JSON type, so an absent member and one of the wrong type look the same to the caller. Nested
 * objects are views into the same document, while text is copied out.
 */
#include "net/AnswerObject.h"

#include <rapidjson/rapidjson.h>

std::optional<std::string> AnswerObject::text(std::string_view name) const {
    const std::optional<std::string_view> view = stringView(name);
    return view ? std::optional<std::string>(*view) : std::nullopt;
}

std::optional<AnswerObject> AnswerObject::object(std::string_view name) const {
    const rapidjson::Value* value = member(name);
    return value != nullptr && value->IsObject() ? std::optional<AnswerObject>(AnswerObject(*value))
                                                 : std::nullopt;
}

std::optional<double> AnswerObject::real(std::string_view name) const {
    const rapidjson::Value* value = member(name);
    // Integers are converted as well, and those beyond 2^53 may be rounded.
    return value != nullptr && value->IsNumber() ? std::optional<double>(value->GetDouble())
                                                 : std::nullopt;
}

std::optional<double> AnswerObject::fraction(std::string_view name) const {
    const rapidjson::Value* value = member(name);
    // RapidJSON also stores an integer too large for 64 bits as a double, so such a value passes
    // here.
    return value != nullptr && value->IsDouble() ? std::optional<double>(value->GetDouble())
                                                 : std::nullopt;
}

bool AnswerObject::isArray(std::string_view name) const {
    const rapidjson::Value* value = member(name);
    return value != nullptr && value->IsArray();
}

std::vector<AnswerObject> AnswerObject::objectsOf(std::string_view name) const {
    std::vector<AnswerObject> objects;
    const rapidjson::Value* value = member(name);
    if (value == nullptr || !value->IsArray()) {
        // The same result as for an array without objects; isArray tells the two apart.
        return objects;
    }
    for (const rapidjson::Value& element : value->GetArray()) {
        if (element.IsObject()) {
            objects.emplace_back(element);
        }
    }
    return objects;
}

const rapidjson::Value* AnswerObject::member(std::string_view name) const {
    // Refers to the name without copying it, and passes the length because a string_view need not
    // end in a zero byte.
    const rapidjson::Value key(
        rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size())));
    const auto found = object_->FindMember(key);
    return found != object_->MemberEnd() ? &found->value : nullptr;
}

std::optional<std::string_view> AnswerObject::stringView(std::string_view name) const {
    const rapidjson::Value* value = member(name);
    if (value == nullptr || !value->IsString()) {
        return std::nullopt;
    }
    return std::string_view(value->GetString(), value->GetStringLength());
}
