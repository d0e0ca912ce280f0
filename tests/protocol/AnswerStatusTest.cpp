/*
 * Checks that an answer counts as ok only when it is one complete JSON object whose status member
 * is exactly the string "ok".
 */
#include <gtest/gtest.h>

#include "protocol/AnswerStatus.h"

namespace protocol {
namespace {

TEST(AnswerStatusTest, OnlyTheExactStringOkCounts) {
    struct Case {
        std::string_view json;
        bool ok;
    };
    // The last two cases pass explicit lengths, 24 and 16, because a view made from the bare
    // literal would end at the zero byte. The first would then shrink to a plain ok answer of 15
    // characters and hide the trailing bytes.
    for (const Case& c : {
             Case{R"({"status":"ok"})", true},
             Case{R"({"coins":"5","status":"ok","list":[1,{"a":null}]})", true},
             Case{" {\n\"status\" : \"ok\"\t} ", true},
             Case{R"({"status":"fail"})", false},
             Case{R"({"status":"OK"})", false},
             Case{R"({"status":"ok "})", false},
             Case{R"({"status":"o"})", false},
             Case{R"({"status":1})", false},
             Case{R"({"status":true})", false},
             Case{R"({"status":["ok"]})", false},
             Case{R"({"Status":"ok"})", false},
             Case{R"({})", false},
             Case{R"(["ok"])", false},
             Case{R"("ok")", false},
             Case{"", false},
             Case{R"({"status":"ok")", false},
             Case{R"({"status":"ok"} trailing)", false},
             Case{std::string_view("{\"status\":\"ok\"}\0trailing", 24), false},
             Case{std::string_view("{\"status\":\"ok\"\0}", 16), false},
         }) {
        EXPECT_EQ(AnswerStatus::isOk(c.json), c.ok) << c.json;
    }
}

}  // namespace
}  // namespace protocol
