/*
 * Captures what Logger writes through a callback and checks the layout of a line and the filter by
 * level.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/base/Logger.h"

namespace server {
namespace {

TEST(LoggerTest, WritesOneLineOfFieldsAndQuotesWhatCouldBreakIt) {
    std::vector<std::string> lines;
    Logger logger([&](std::string_view line) { lines.emplace_back(line); });
    logger.info("request", {{"endpoint", "login"},
                            {"reason", "two words"},
                            {"remote", "a\nlevel=error \"x\""},
                            {"empty", ""}});
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.rfind("time=", 0), 0u);
    // A plain word stays bare, while a space, a newline, a quote or an empty value brings quotes.
    // With the newline written as \x0a and inner quotes escaped, a value cannot pass for a field
    // or line of its own.
    EXPECT_NE(line.find(" level=info event=request endpoint=login reason=\"two words\" "
                        "remote=\"a\\x0alevel=error \\\"x\\\"\" empty=\"\""),
              std::string::npos)
        << line;
}

TEST(LoggerTest, DropsLinesBelowItsLevel) {
    int written = 0;
    Logger logger([&](std::string_view) { ++written; }, Logger::Level::Warning);
    logger.info("quiet");
    logger.warning("loud");
    logger.error("louder");
    EXPECT_EQ(written, 2);
}

}  // namespace
}  // namespace server
