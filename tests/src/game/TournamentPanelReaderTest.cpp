/*
 * Checks the values a tournament panel shows and how an answer from the server updates them. The
 * reader writes into an existing TournamentPanelInfo, so one object is passed through several
 * answers to see what each changes.
 */
#include <utility>

#include <gtest/gtest.h>

#include "game/TournamentPanelReader.h"
#include "net/AnswerDocument.h"

namespace {

TEST(TournamentPanelInfoTest, TheProgressIsTheShareLeftAndZeroWithoutALength) {
    struct Case {
        int seconds;
        int total;
        float percent;
        bool nearEnd;
    };
    // The share is limited to 100, as for 120 of 100 seconds. A total of 0 gives 0 percent and
    // counts as near the end, even with 30 seconds left.
    const Case cases[] = {{10, 100, 10.0f, true}, {50, 100, 50.0f, false},   {30, 0, 0.0f, true},
                          {0, 0, 0.0f, true},     {120, 100, 100.0f, false}, {0, 100, 0.0f, true}};
    for (const Case& c : cases) {
        TournamentPanelInfo info;
        info.seconds = c.seconds;
        info.total = c.total;
        EXPECT_FLOAT_EQ(info.progressPercent(), c.percent) << c.seconds << "/" << c.total;
        EXPECT_EQ(info.isNearEnd(), c.nearEnd) << c.seconds << "/" << c.total;
    }
}

TEST(TournamentPanelInfoTest, AmountsAreWholeFromOneThousandOnElseTwoDecimals) {
    // The limit of 1000 belongs to the whole amounts, which are rounded: 1234.56 becomes 1235.
    const std::pair<long double, const char*> cases[] = {
        {999.5L, "999.50"}, {1000.0L, "1000"}, {1234.56L, "1235"}, {0.0L, "0.00"}};
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(TournamentPanelInfo::amountText(amount), text);
    }
}

TEST(TournamentPanelReaderTest, MissingMembersKeepTheLastValues) {
    TournamentPanelInfo info;
    const AnswerDocument full(
        R"({"status":"ok","prize":"999.5","count":"10","total":"100","players":"7",)"
        R"("ranks":[{"ranking":"1","score":"1500","name":"","ucode":"123","self":"1"}],)"
        R"("prizes":[{"ranking":"1","prize":"500.25"},{"ranking":"2-3","prize":"100"}]})");
    ASSERT_TRUE(TournamentPanelReader::apply(full.root(), info));
    EXPECT_EQ(info.seconds, 10);
    EXPECT_EQ(info.total, 100);
    EXPECT_EQ(info.players, 7);
    EXPECT_DOUBLE_EQ(static_cast<double>(info.prize), 999.5);
    ASSERT_EQ(info.ranks.size(), 1u);
    EXPECT_EQ(info.ranks[0].ranking, 1);
    EXPECT_EQ(info.ranks[0].self, "1");
    EXPECT_NE(info.ranks[0].name.find("123"), std::string::npos);
    ASSERT_EQ(info.prizes.size(), 2u);
    EXPECT_EQ(info.prizes[1].ranking, "2-3");

    const AnswerDocument partial(R"({"status":"ok","count":"5","ranks":[]})");
    ASSERT_TRUE(TournamentPanelReader::apply(partial.root(), info));
    // The count of 5 comes without a total and is not taken over, so the seconds stay at 10.
    EXPECT_EQ(info.seconds, 10);
    // An empty list that is present clears the ranks, while the absent prizes keep their two
    // entries.
    EXPECT_TRUE(info.ranks.empty());
    EXPECT_EQ(info.prizes.size(), 2u);
    EXPECT_FALSE(TournamentPanelReader::apply(std::nullopt, info));
}

}  // namespace
