#pragma once

#include <string>
#include <utility>

#include "engine/base/Value.h"

// The owner of the game's string table: every text the player reads is looked up here by key.
// The table is the Chinese one on a Chinese device and the English one on every other, chosen
// once when the instance is made, so a change of the device language counts from the next
// start. Main thread only.
class LocalLanguage {
public:
    static constexpr const char* kChineseTable = "localized/zh/string.plist";
    static constexpr const char* kEnglishTable = "localized/en/string.plist";

    // Loads the table of the device language on first use; a missing or unreadable file gives
    // an empty table (and a warning).
    static LocalLanguage* getInstance();
    static void destroyInstance();

    // Whether the device language is Chinese, in any of its variants.
    static bool isChinese();

    // The text stored under `key`; the key itself (and one "missing" line) when the table has no
    // such entry.
    std::string localizedString(const std::string& key) const;
    // Whether the table holds `key`; asks without logging.
    bool hasString(const std::string& key) const { return table_.contains(key); }

private:
    explicit LocalLanguage(engine::ValueMap table) : table_(std::move(table)) {}

    engine::ValueMap table_;
};
