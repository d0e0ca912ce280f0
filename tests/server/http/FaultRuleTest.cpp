/*
 * Pins down the text form of fault rules, an endpoint and a kind with optional parameter and
 * trigger, as FaultRule::parse reads it and text() writes it. Accepted texts are checked field by
 * field and then sent through both again; refused texts must yield no rule and a non-empty error.
 * The last case checks which endpoints a parsed rule covers.
 */
#include <gtest/gtest.h>

#include "server/http/FaultRule.h"

namespace server {
namespace {

TEST(FaultRuleTest, ReadsEveryKindWithItsParameterAndTrigger) {
    // Expected values include the defaults: a bare delay gives 2000, hang 30000, stale-lt 61 and
    // http-error 500, while an absent trigger gives every 1 and chance 1.0.
    const struct {
        const char* text;
        FaultKind kind;
        std::int64_t amount;
        std::int64_t every;
        double chance;
        // What text() writes can differ from the input: default amounts are spelled out, and a
        // trigger equal to its default is dropped, so stale-lt:chance=1:3600 becomes
        // stale-lt:3600.
        const char* written;
    } cases[] = {
        {"spin:delay", FaultKind::Delay, 2000, 1, 1.0, "spin:delay:2000"},
        {"spin:delay:250:every=3", FaultKind::Delay, 250, 3, 1.0, "spin:delay:250:every=3"},
        {"*:hang", FaultKind::Hang, 30000, 1, 1.0, "*:hang:30000"},
        {"login:close:chance=0.25", FaultKind::Close, 0, 1, 0.25, "login:close:chance=0.250000"},
        {"handshake:stale-lt", FaultKind::StaleLt, 61, 1, 1.0, "handshake:stale-lt:61"},
        {"handshake:stale-lt:chance=1:3600", FaultKind::StaleLt, 3600, 1, 1.0,
         "handshake:stale-lt:3600"},
        {"handshake:foreign-did", FaultKind::ForeignDid, 0, 1, 1.0, "handshake:foreign-did"},
        {"bonus:fail", FaultKind::Fail, 0, 1, 1.0, "bonus:fail"},
        {"spin:http-error", FaultKind::HttpError, 500, 1, 1.0, "spin:http-error:500"},
        {"spin:http-error:503:every=2", FaultKind::HttpError, 503, 2, 1.0,
         "spin:http-error:503:every=2"},
        {"loadinfo:foreign-uid", FaultKind::ForeignUid, 0, 1, 1.0, "loadinfo:foreign-uid"},
        {"spin:lost:every=2", FaultKind::Lost, 0, 2, 1.0, "spin:lost:every=2"},
        {"spin:garbage", FaultKind::Garbage, 0, 1, 1.0, "spin:garbage:base64"},
    };
    for (const auto& entry : cases) {
        std::string error;
        const auto rule = FaultRule::parse(entry.text, error);
        ASSERT_TRUE(rule) << entry.text << ": " << error;
        EXPECT_EQ(rule->kind, entry.kind) << entry.text;
        EXPECT_EQ(rule->amount, entry.amount) << entry.text;
        EXPECT_EQ(rule->every, entry.every) << entry.text;
        EXPECT_EQ(rule->chance, entry.chance) << entry.text;
        EXPECT_EQ(rule->text(), entry.written);
        // The written form must be stable: parsing it again and writing that rule gives the same
        // text.
        const auto again = FaultRule::parse(rule->text(), error);
        ASSERT_TRUE(again) << rule->text();
        EXPECT_EQ(again->text(), rule->text());
    }
    // The garbage parameter is a word, so it is read into its own field and amount stays 0.
    std::string error;
    EXPECT_EQ(FaultRule::parse("spin:garbage:json", error)->garbage, GarbageForm::NotJson);
    EXPECT_EQ(FaultRule::parse("spin:garbage:length", error)->garbage, GarbageForm::BlockLength);
}

TEST(FaultRuleTest, RefusesWhatWouldNotBeTheFaultAsked) {
    // Covers missing parts, bad endpoint characters, repeated settings, parameters on kinds that
    // take none, and numbers just outside a range, such as stale-lt 60 beside the default 61.
    for (const char* text : {"",
                             "spin",
                             "spin:",
                             "spin:explode",
                             ":fail",
                             "sp-in:fail",
                             "slots/spin:fail",
                             "spin:fail:5",
                             "spin:close:every=2:every=3",
                             "spin:delay:1:2",
                             "spin:delay:0",
                             "spin:delay:120001",
                             "spin:hang:-5",
                             "spin:stale-lt:60",
                             "spin:garbage:xml",
                             "spin:http-error:200",
                             "spin:http-error:600",
                             "spin:foreign-uid:5",
                             "spin:fail:every=0",
                             "spin:fail:every=x",
                             "spin:fail:chance=0",
                             "spin:fail:chance=1.5",
                             "spin:fail:chance=",
                             "spin:delay:5:every=2:extra"}) {
        // A fresh string for each text, so that a message left by an earlier one cannot satisfy
        // the check.
        std::string error;
        EXPECT_FALSE(FaultRule::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(FaultRuleTest, AWildcardAppliesToEveryEndpoint) {
    std::string error;
    EXPECT_TRUE(FaultRule::parse("*:fail", error)->appliesTo("spin"));
    EXPECT_TRUE(FaultRule::parse("spin:fail", error)->appliesTo("spin"));
    // "spins" begins with "spin", so matching by prefix would fail here.
    EXPECT_FALSE(FaultRule::parse("spin:fail", error)->appliesTo("spins"));
}

}  // namespace
}  // namespace server
