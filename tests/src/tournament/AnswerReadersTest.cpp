/*
 * Checks how the tournament, history and rank answers become the values their windows show. The
 * helpers parse a JSON text and hand its root to a reader; nullopt means the answer is refused,
 * and an empty list is a valid result. Malformed elements inside a good list are skipped, so one
 * bad entry does not cost the rest. No server takes part, but the language of the string tables
 * affects the rank names.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/AnswerDocument.h"
#include "net/CipherUtils.h"
#include "tests/support/LayerFixture.h"
#include "tournament/RankAnswerReader.h"
#include "tournament/TournamentAnswerReader.h"

namespace {

// The readers need the string tables (guest names), so they run in the fixture.
using AnswerReadersTest = LayerFixture;

// The parsed document lives only until this helper returns, so the result must not refer back into
// it. The same holds for the two helpers below.
std::optional<std::vector<Tournament>> tournaments(const std::string& json, unsigned level) {
    const AnswerDocument document(json);
    return TournamentAnswerReader::readTournaments(document.root(), level);
}

std::optional<std::vector<History>> history(const std::string& json) {
    const AnswerDocument document(json);
    return TournamentAnswerReader::readHistory(document.root());
}

// `what` is the category that was asked for, and the reader compares it with the one named in the
// answer.
std::optional<std::vector<Rank>> ranks(const std::string& json, int what) {
    const AnswerDocument document(json);
    return RankAnswerReader::read(document.root(), what);
}

std::string base64(const std::string& text) {
    return CipherUtils::base64Encrypt(text);
}

TEST_F(AnswerReadersTest, ATournamentIsListedOnlyForAThemeOpenAtThePlayersLevel) {
    struct Case {
        unsigned level;
        std::vector<int> listed;
    };
    // Theme 7 is not listed at any of the tested levels, and "x" is not an object. Theme 3 stands
    // after both, so listing it at level 10 shows that reading goes on past skipped elements.
    const std::string answer =
        R"({"list":[{"gid":"1","prize":"5000","count":"100","total":"3000","players":"3"},)"
        R"({"gid":"2","prize":"1","count":"1","total":"1","players":"1"},)"
        R"({"gid":"7","prize":"1","count":"1","total":"1","players":"1"},"x",)"
        R"({"gid":"3","prize":"1","count":"1","total":"1","players":"1"}]})";
    for (const Case& c : {Case{1, {1}}, Case{5, {1, 2}}, Case{10, {1, 2, 3}}}) {
        const auto list = tournaments(answer, c.level);
        ASSERT_TRUE(list.has_value());
        std::vector<int> gids;
        for (const Tournament& t : *list) {
            gids.push_back(t.gid);
        }
        EXPECT_EQ(gids, c.listed) << "level " << c.level;
    }
    // Taken as a copy, because the list it comes from is a temporary that is gone after this
    // statement.
    const Tournament first = tournaments(answer, 1)->front();
    EXPECT_EQ(first.prize, "5000");
    EXPECT_EQ(first.count, 100);
    EXPECT_EQ(first.total, 3000);
    EXPECT_EQ(first.players, "3");
}

TEST_F(AnswerReadersTest, AnAnswerWithoutAListIsAFailureAndAnEmptyListIsNot) {
    // The four texts cover a list of the wrong type, no list, a root that is not an object, and
    // text that does not parse.
    for (const char* json : {R"({"list":{}})", R"({})", "[1]", "broken"}) {
        EXPECT_FALSE(tournaments(json, 30).has_value()) << json;
        EXPECT_FALSE(history(json).has_value()) << json;
    }
    EXPECT_TRUE(tournaments(R"({"list":[]})", 1)->empty());
    EXPECT_TRUE(history(R"({"list":[]})")->empty());
    EXPECT_FALSE(TournamentAnswerReader::readHistory(std::nullopt).has_value());
}

TEST_F(AnswerReadersTest, HistoryPrizesAlwaysShowTwoDecimals) {
    struct Case {
        const char* sent;
        const char* shown;
    };
    // Rounding is to the nearest hundredth, so 1501.257 becomes 1501.26. Text without a number
    // counts as zero and still gets its decimals.
    for (const Case& c : {Case{"12.5", "12.50"}, Case{"7", "7.00"}, Case{"1501.257", "1501.26"},
                          Case{"", "0.00"}, Case{"many", "0.00"}}) {
        const auto list = history(std::string(R"({"list":[{"gid":"2","prize":")") + c.sent +
                                  R"(","place":"3","date":"1700000000"}]})");
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->front().prize, c.shown) << c.sent;
    }
    const History entry =
        history(R"({"list":[{"gid":"2","prize":"1","place":"3","date":"1700000000"}]})")->front();
    EXPECT_EQ(entry.gid, 2);
    EXPECT_EQ(entry.place, "3");
    EXPECT_EQ(entry.date, 1700000000);
}

TEST_F(AnswerReadersTest, RankValuesArePrintedByTheirCategory) {
    struct Case {
        int what;
        const char* sent;
        const char* shown;
    };
    // Category 0 passes the text through, even "x7". Categories 1 and 3 print two decimals, and
    // category 2 rounds to a whole number, so 99.6 becomes 100.
    for (const Case& c : {Case{0, "12", "12"}, Case{0, "x7", "x7"}, Case{1, "1234.5", "1234.50"},
                          Case{2, "99.6", "100"}, Case{2, "42", "42"}, Case{3, "7", "7.00"}}) {
        EXPECT_EQ(RankAnswerReader::formatValue(c.what, c.sent), c.shown)
            << "category " << c.what << " value " << c.sent;
    }
}

TEST_F(AnswerReadersTest, ARankAnswerForAnotherCategoryOrWithoutAListIsAFailure) {
    // The category must be present and match the request, otherwise one board could show another's
    // values.
    EXPECT_FALSE(ranks(R"({"what":"2","list":[]})", 1).has_value());
    EXPECT_FALSE(ranks(R"({"list":[]})", 1).has_value());
    EXPECT_FALSE(ranks(R"({"what":"1"})", 1).has_value());
    EXPECT_TRUE(ranks(R"({"what":"1","list":[]})", 1)->empty());
}

TEST_F(AnswerReadersTest, ARankReadsItsNameAndPictureAndMarksThePlayer) {
    // Name and picture address travel as base64 and the other members as plain text. The trailing
    // 3 is not an object and must be dropped, which leaves one rank.
    const std::string json = R"({"what":"1","list":[{"name":")" + base64("Ann Lee") +
                             R"(","ucode":"17","self":"1","image":")" +
                             base64("http://host/a.png") + R"(","val":"10"},3]})";
    const auto list = ranks(json, 1);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().name, "Ann Lee");
    EXPECT_EQ(list->front().image, "http://host/a.png");
    EXPECT_EQ(list->front().self, "1");
    EXPECT_EQ(list->front().value, "10.00");
}

TEST_F(AnswerReadersTest, AGuestIsNamedByTheGuestNameAndNumberInEitherLanguage) {
    struct Case {
        const char* language;
        const char* entry;
        const char* shown;
    };
    const Case cases[] = {
        {"en", R"({"name":"","ucode":"17","val":"1"})", "Guest 17"},
        {"en", R"({"ucode":"17","val":"1"})", "Guest 17"},
        {"en", R"({"name":"","ucode":"","val":"1"})", "Guest"},
        {"zh", R"({"name":"","ucode":"17","val":"1"})", "\u6e38\u5ba217"},
    };
    for (const Case& c : cases) {
        // The language has to be set first, since the guest name is filled in while the answer is
        // read.
        useLanguage(c.language);
        const auto list = ranks(std::string(R"({"what":"0","list":[)") + c.entry + "]}", 0);
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->front().name, c.shown) << c.language << " " << c.entry;
    }
}

}  // namespace
