#include "protocol/AnswerStatus.h"

#include <string>

#include <rapidjson/reader.h>

namespace protocol {

namespace {

// Follows the parse events without building a document: the root must be an object and its
// first member named "status" decides. The parse still checks the whole text.
class StatusHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, StatusHandler> {
public:
    bool isOk() const { return rootIsObject_ && statusIsOk_; }

    bool StartObject() {
        rootIsObject_ = rootIsObject_ || depth_ == 0;
        settleStatus(false);
        ++depth_;
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        return true;
    }
    bool StartArray() {
        settleStatus(false);
        ++depth_;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        --depth_;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        awaitingStatus_ = depth_ == 1 && !statusSeen_ && std::string_view(text, length) == "status";
        statusSeen_ = statusSeen_ || awaitingStatus_;
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        settleStatus(std::string_view(text, length) == AnswerStatus::kOk);
        return true;
    }
    bool Default() {
        settleStatus(false);
        return true;
    }

private:
    void settleStatus(bool ok) {
        if (awaitingStatus_) {
            statusIsOk_ = ok;
            awaitingStatus_ = false;
        }
    }

    int depth_ = 0;
    bool rootIsObject_ = false;
    bool statusSeen_ = false;
    bool awaitingStatus_ = false;
    bool statusIsOk_ = false;
};

}  // namespace

bool AnswerStatus::isOk(std::string_view json) {
    // A JSON text holds no raw zero byte, and the in-place parse of a copy (faster than a
    // bounded one) stops at the first: such a text is refused before it could end one early.
    if (json.find('\0') != std::string_view::npos) {
        return false;
    }
    std::string copy(json);
    rapidjson::InsituStringStream stream(copy.data());
    StatusHandler handler;
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag;
    return !reader.Parse<kFlags>(stream, handler).IsError() && handler.isOk();
}

}  // namespace protocol
