/*
 * Collects a reply's members in a RapidJSON document that begins with its status, and serializes
 * it on request; a replayed answer bypasses the document and returns its stored text. Keys and
 * strings are copied into the document's allocator, so the caller's views need not outlive the
 * call. Nested values use that allocator too and must be added to the same answer that built them.
 */
#include "server/http/Answer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace server {

Answer::Answer(bool ok) : ok_(ok) {
    // A new document is null, and members can only be added to an object.
    document_.SetObject();
    setString("status", ok ? "ok" : "fail");
}

Answer Answer::ok() {
    return Answer(true);
}

Answer Answer::fail(std::string_view reason) {
    Answer answer(false);
    answer.reason_ = reason;
    return answer;
}

Answer Answer::replay(std::string json) {
    Answer answer(true);
    answer.replayed_ = std::move(json);
    answer.reason_ = "replayed";
    return answer;
}

Answer& Answer::setString(std::string_view key, std::string_view value) {
    addString(document_, key, value);
    return *this;
}

Answer& Answer::setInteger(std::string_view key, std::int64_t value) {
    addInteger(document_, key, value);
    return *this;
}

Answer& Answer::setNumber(std::string_view key, double value) {
    // AddMember does not look for an existing key: setting one twice writes it twice.
    document_.AddMember(name(key), rapidjson::Value(value), document_.GetAllocator());
    return *this;
}

Answer& Answer::setValue(std::string_view key, rapidjson::Value&& value) {
    // RapidJSON moves the value in and leaves the caller's null.
    document_.AddMember(name(key), value, document_.GetAllocator());
    return *this;
}

void Answer::addString(rapidjson::Value& object, std::string_view key, std::string_view value) {
    object.AddMember(name(key), text(value), document_.GetAllocator());
}

void Answer::addInteger(rapidjson::Value& object, std::string_view key, std::int64_t value) {
    object.AddMember(name(key), rapidjson::Value(static_cast<int64_t>(value)),
                     document_.GetAllocator());
}

void Answer::append(rapidjson::Value& array, rapidjson::Value&& value) {
    array.PushBack(value, document_.GetAllocator());
}

std::string Answer::json() const {
    // Replaying an empty text falls through to the document, which holds just the "ok" status.
    if (!replayed_.empty()) {
        return replayed_;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document_.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

rapidjson::Value Answer::name(std::string_view key) {
    return text(key);
}

rapidjson::Value Answer::text(std::string_view value) {
    // Passing the allocator selects the copying constructor; without it the value would only point
    // at the caller's characters.
    return rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()),
                            document_.GetAllocator());
}

}  // namespace server
