/*
 * Pins the VIP and bank figures that IAPInfo returns for its types, with None giving zero wherever
 * it is checked.
 */
#include <gtest/gtest.h>

#include "rewards/IAPInfo.h"

namespace {

TEST(IAPInfoTest, VIPBenefitsByType) {
    EXPECT_EQ(IAPInfo::vipEveryDayCoinNum(IAPVIPType::None), 0);
    EXPECT_EQ(IAPInfo::vipEveryDayCoinNum(IAPVIPType::Type1), 500);
    EXPECT_EQ(IAPInfo::vipEveryDayCoinNum(IAPVIPType::Type2), 2000);
    EXPECT_DOUBLE_EQ(IAPInfo::vipTimeBonusShort(IAPVIPType::None), 0.0);
    EXPECT_DOUBLE_EQ(IAPInfo::vipTimeBonusShort(IAPVIPType::Type1), 0.25);
    EXPECT_DOUBLE_EQ(IAPInfo::vipTimeBonusShort(IAPVIPType::Type2), 0.75);
}

TEST(IAPInfoTest, BankRulesByType) {
    EXPECT_EQ(IAPInfo::bankDefaultStoredNum(IAPBankType::None), 0);
    EXPECT_EQ(IAPInfo::bankDefaultStoredNum(IAPBankType::Type1), 5000);
    EXPECT_EQ(IAPInfo::bankDefaultStoredNum(IAPBankType::Type2), 15000);
    EXPECT_DOUBLE_EQ(IAPInfo::bankStorePercent(IAPBankType::Type1), 0.01);
    EXPECT_DOUBLE_EQ(IAPInfo::bankStorePercent(IAPBankType::Type2), 0.03);
    // Indexed by type number: 0 and 2 have a condition of 0, while 1, 3 and 4 need 100. This
    // lookup takes a plain int, unlike the enum-typed ones above.
    const long conditions[] = {0, 100, 0, 100, 100};
    for (int type = 0; type < 5; ++type) {
        EXPECT_EQ(IAPInfo::bankStoreCondition(type), conditions[type]) << "type " << type;
    }
}

}  // namespace
