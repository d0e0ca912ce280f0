#include <cstddef>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "net/AnswerDocument.h"

namespace {

// An "ok" answer whose member "deep" is `depth` arrays nested in each other.
std::string nestedAnswer(std::size_t depth) {
    return R"({"status":"ok","deep":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST(AnswerDocumentTest, AnAnswerNestedFarTooDeeplyHasNoRootAndLeavesTheStackAlone) {
    // About 200 KB: a recursive parse of it needs far more stack than a thread has.
    const AnswerDocument document(nestedAnswer(100'000));
    EXPECT_FALSE(document.root().has_value());
}

TEST(AnswerDocumentTest, NestingUpToTheBoundParsesAndOneLevelMoreDoesNot) {
    // The root object is the first level.
    const AnswerDocument atBound(nestedAnswer(AnswerDocument::kMaxDepth - 1));
    ASSERT_TRUE(atBound.root().has_value());
    EXPECT_EQ(atBound.root()->text("status"), "ok");
    EXPECT_TRUE(atBound.root()->isArray("deep"));

    const AnswerDocument beyond(nestedAnswer(AnswerDocument::kMaxDepth));
    EXPECT_FALSE(beyond.root().has_value());
}

TEST(AnswerDocumentTest, OnlyAWholeJsonObjectHasARoot) {
    for (const char* text : {"", "[]", "\"ok\"", "3", R"({"status":"ok")", R"({"status":"ok"} {})",
                             R"({"status":"ok",})", "{'a':1}"}) {
        EXPECT_FALSE(AnswerDocument(text).root().has_value()) << text;
    }
    const AnswerDocument document(R"({"status":"ok","name":"Lu\u00e9"})");
    ASSERT_TRUE(document.root().has_value());
    EXPECT_EQ(document.root()->text("name"), "Lu\xc3\xa9");
}

}  // namespace
