/*
 * Picks the scripted answer for a request as it arrives, trying the rule for that call number
 * before the rule for the whole endpoint.
 */
#include "tests/support/AnswerScript.h"

void AnswerScript::onEvery(const std::string& endpoint, ScriptedAnswer answer) {
    every_.insert_or_assign(endpoint, std::move(answer));
}

void AnswerScript::onCall(const std::string& endpoint, int callNumber, ScriptedAnswer answer) {
    byCall_.insert_or_assign({endpoint, callNumber}, std::move(answer));
}

// Only the rules go; call counts and handled ids stay, so numbering continues from the calls
// already made.
void AnswerScript::clear() {
    every_.clear();
    byCall_.clear();
}

std::optional<ScriptedAnswer> AnswerScript::arrived(std::size_t id, const std::string& endpoint) {
    const int callNumber = ++calls_[endpoint];
    std::optional<ScriptedAnswer> answer;
    if (const auto found = byCall_.find({endpoint, callNumber}); found != byCall_.end()) {
        answer = found->second;
    } else if (const auto every = every_.find(endpoint); every != every_.end()) {
        answer = every->second;
    }
    if (answer) {
        handled_.insert(id);
    }
    return answer;
}
