/*
 * Builds Answer objects in the three ways the tests need, as a success, a failure and a replay,
 * and compares their JSON text exactly, including the order of members.
 */
#include <gtest/gtest.h>

#include "server/http/Answer.h"

namespace server {
namespace {

TEST(AnswerTest, MembersKeepTheJsonTypesTheClientReads) {
    Answer answer = Answer::ok();
    rapidjson::Value player = answer.makeObject();
    answer.addString(player, "lv", "3");
    answer.addInteger(player, "result", 7);
    rapidjson::Value players = answer.makeArray();
    // The array takes over the player, so its members have to be added before this line.
    answer.append(players, std::move(player));
    answer.setString("uid", "AB\"C\n")
        .setInteger("gid", 2)
        .setNumber("prize", 100)
        .setNumber("half", 0.5)
        .setValue("player", std::move(players));
    // setNumber keeps a decimal point even for a whole value, 100 becoming 100.0, while setInteger
    // writes a bare 7 or 2 and "3" stays a string.
    EXPECT_EQ(answer.json(), R"({"status":"ok","uid":"AB\"C\n","gid":2,"prize":100.0,"half":0.5,)"
                             R"("player":[{"lv":"3","result":7}]})");
}

TEST(AnswerTest, AFailureCarriesItsReasonOnlyOutsideTheJson) {
    const Answer answer = Answer::fail("unknown_player");
    EXPECT_FALSE(answer.isOk());
    EXPECT_EQ(answer.reason(), "unknown_player");
    EXPECT_EQ(answer.json(), R"({"status":"fail"})");
}

TEST(AnswerTest, AReplayIsTheStoredTextUnchanged) {
    const Answer answer = Answer::replay(R"({"status":"ok","uid":"X"})");
    EXPECT_TRUE(answer.isOk());
    EXPECT_EQ(answer.reason(), "replayed");
    EXPECT_EQ(answer.json(), R"({"status":"ok","uid":"X"})");
}

}  // namespace
}  // namespace server
