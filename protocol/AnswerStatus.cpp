#include "protocol/AnswerStatus.h"

#include <rapidjson/document.h>

namespace protocol {

bool AnswerStatus::isOk(std::string_view json) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    const auto status = document.FindMember("status");
    return status != document.MemberEnd() && status->value.IsString() &&
           std::string_view(status->value.GetString(), status->value.GetStringLength()) == kOk;
}

}  // namespace protocol
