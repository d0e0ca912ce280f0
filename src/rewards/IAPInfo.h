#pragma once

// The VIP types a player may hold.
enum class IAPVIPType { None = 0, Type1 = 1, Type2 = 2 };
// The bank types a player may own.
enum class IAPBankType { None = 0, Type1 = 1, Type2 = 2 };

// The fixed benefit tables of the VIP cards and the rules of the banks, as the popups show them;
// the server applies the same rules. Pure.
class IAPInfo {
public:
    IAPInfo() = delete;

    // Coins of one daily VIP claim.
    static long vipEveryDayCoinNum(IAPVIPType type);
    // The share by which the lobby's time bonus interval is shortened.
    static double vipTimeBonusShort(IAPVIPType type);
    // The balance a new bank starts with.
    static long bankDefaultStoredNum(IAPBankType type);
    // The smallest bet that feeds the bank (0: every bet); 100 for any value above type 2.
    static long bankStoreCondition(int type);
    // The share of a bet the bank keeps.
    static double bankStorePercent(IAPBankType type);
};
