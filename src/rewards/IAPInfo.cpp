/*
 * Maps a VIP or bank type to fixed numbers through plain switches, with no state between calls.
 */
#include "rewards/IAPInfo.h"

long IAPInfo::vipEveryDayCoinNum(IAPVIPType type) {
    switch (type) {
        case IAPVIPType::Type1:
            return 500;
        case IAPVIPType::Type2:
            return 2000;
        case IAPVIPType::None:
            break;
    }
    // `None` ends here, and so does a value cast from outside the enum; both give 0.
    return 0;
}

double IAPInfo::vipTimeBonusShort(IAPVIPType type) {
    switch (type) {
        case IAPVIPType::Type1:
            return 0.25;
        case IAPVIPType::Type2:
            return 0.75;
        case IAPVIPType::None:
            break;
    }
    return 0.0;
}

long IAPInfo::bankDefaultStoredNum(IAPBankType type) {
    switch (type) {
        case IAPBankType::Type1:
            return 5000;
        case IAPBankType::Type2:
            return 15000;
        case IAPBankType::None:
            break;
    }
    return 0;
}

// Takes the raw number of the bank type: 0 and 2 give 0, while 1 gives 100, as does a negative
// value.
long IAPInfo::bankStoreCondition(int type) {
    switch (type) {
        case 0:
        case 2:
            return 0;
        default:
            return 100;
    }
}

// A `Type1` bank keeps 10 coins of a 1000-coin bet, a `Type2` bank 30.
double IAPInfo::bankStorePercent(IAPBankType type) {
    switch (type) {
        case IAPBankType::Type1:
            return 0.01;
        case IAPBankType::Type2:
            return 0.03;
        case IAPBankType::None:
            break;
    }
    return 0.0;
}
