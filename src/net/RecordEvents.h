#pragma once

// The custom events the player record's changes broadcast; the top bar, the lobby and the popups
// listen to them by these names.
class RecordEvents {
public:
    // Payload "1" when the coins rose, "0" when they fell.
    static constexpr const char* kCoinChange = "CoinChange";
    // Payload "2" with a level-up, else "1" when the experience rose, "0" otherwise.
    static constexpr const char* kExpChange = "ExpChange";
    // Payload "1" when the status level rose, "0" when it fell.
    static constexpr const char* kStatusLevelChange = "StatusLevelChange";
    static constexpr const char* kVIPInfoChange = "VIPInfoChange";
    static constexpr const char* kBankActivated = "BankActivated";
    static constexpr const char* kLotteryPurchased = "LotteryPurchased";
    // A whole record load was applied.
    static constexpr const char* kInfoLoad = "InfoLoad";

    // The payloads of the rising and falling changes; an empty one is a plain refresh.
    static constexpr const char* kLevelUpPayload = "2";
    static constexpr const char* kRosePayload = "1";
    static constexpr const char* kFellPayload = "0";
};
