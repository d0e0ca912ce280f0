#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "tests/support/ScriptedAnswer.h"

// Answers set up before the requests are sent: a table by endpoint, and by the endpoint's call
// number, consulted as each request arrives. A request that no rule names waits for the test.
class AnswerScript {
public:
    // Every call to `endpoint` without a rule of its own call number gets `answer`.
    void onEvery(const std::string& endpoint, ScriptedAnswer answer);
    // The `callNumber`-th call to `endpoint` (1 for the first) gets `answer`.
    void onCall(const std::string& endpoint, int callNumber, ScriptedAnswer answer);
    void clear();

    // Counts the call and returns the answer the table gives it, if any; request `id` is then
    // taken as handled.
    std::optional<ScriptedAnswer> arrived(std::size_t id, const std::string& endpoint);
    // Whether the table handled request `id` (a "never" answer included).
    bool handled(std::size_t id) const { return handled_.contains(id); }

private:
    std::map<std::string, ScriptedAnswer> every_;
    std::map<std::pair<std::string, int>, ScriptedAnswer> byCall_;
    std::map<std::string, int> calls_;
    std::set<std::size_t> handled_;
};
