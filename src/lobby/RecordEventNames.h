#pragma once

// The names of the player record's broadcasts the lobby's views listen to, and the payloads
// they carry.
class RecordEventNames {
public:
    RecordEventNames() = delete;

    static constexpr const char* kCoinChange = "CoinChange";
    static constexpr const char* kExpChange = "ExpChange";
    static constexpr const char* kStatusLevelChange = "StatusLevelChange";
    static constexpr const char* kVIPInfoChange = "VIPInfoChange";
    static constexpr const char* kBankActivated = "BankActivated";
    // Fired by the slot game after each spin.
    static constexpr const char* kSpined = "Spined";

    // "ExpChange": the level rose in the same update / the experience rose.
    static constexpr const char* kLevelUpPayload = "2";
    static constexpr const char* kRosePayload = "1";
    // "CoinChange", "StatusLevelChange": a fall, or a plain refresh when empty.
    static constexpr const char* kFellPayload = "0";
};
