#include "rewards/ClaimAnswer.h"

bool ClaimAnswer::accepted(const std::optional<AnswerObject>& answer, const std::string& idCode) {
    return answer && answer->text("uid") == idCode;
}
