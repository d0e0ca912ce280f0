#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace server {

// The JSON answer of one request: "status" "ok" with the endpoint's members, or "status" "fail"
// alone. A failure's reason goes to the operator's log only, so every refusal looks the same to
// the peer.
class Answer {
public:
    static Answer ok();
    static Answer fail(std::string_view reason);
    // The stored text of an earlier answer, sent again unchanged.
    static Answer replay(std::string json);

    bool isOk() const { return ok_; }
    const std::string& reason() const { return reason_; }

    // Marks a code the client tried that named nothing (a gift or invitation code), which
    // counts against the client address's guesses.
    Answer& markGuess() {
        guess_ = true;
        return *this;
    }
    bool isGuess() const { return guess_; }
    // Marks a write no player vouches for, which counts against the address's budget of them.
    Answer& markAnonymousWrite() {
        anonymousWrite_ = true;
        return *this;
    }
    bool wroteAnonymously() const { return anonymousWrite_; }

    Answer& setString(std::string_view key, std::string_view text);
    Answer& setInteger(std::string_view key, std::int64_t value);
    Answer& setNumber(std::string_view key, double value);
    // Adds an array or object built with `makeObject` / `makeArray` and the add helpers.
    Answer& setValue(std::string_view key, rapidjson::Value&& value);

    rapidjson::Value makeObject() { return rapidjson::Value(rapidjson::kObjectType); }
    rapidjson::Value makeArray() { return rapidjson::Value(rapidjson::kArrayType); }
    void addString(rapidjson::Value& object, std::string_view key, std::string_view text);
    void addInteger(rapidjson::Value& object, std::string_view key, std::int64_t value);
    void append(rapidjson::Value& array, rapidjson::Value&& value);

    // The compact JSON text sent to the peer.
    std::string json() const;

private:
    explicit Answer(bool ok);
    rapidjson::Value name(std::string_view key);
    rapidjson::Value text(std::string_view value);

    bool ok_;
    bool guess_ = false;
    bool anonymousWrite_ = false;
    std::string reason_;
    std::string replayed_;
    rapidjson::Document document_;
};

}  // namespace server
