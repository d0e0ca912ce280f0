/*
 * Picks and loads a string table when the instance is first asked for, then serves lookups from
 * memory, where a missing key is logged and returned as its own text.
 */
#include "device/LocalLanguage.h"

#include <memory>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace {

std::unique_ptr<LocalLanguage>& instance() {
    static std::unique_ptr<LocalLanguage> language;
    return language;
}

}  // namespace

LocalLanguage* LocalLanguage::getInstance() {
    if (!instance()) {
        const char* file = isChinese() ? kChineseTable : kEnglishTable;
        std::optional<engine::ValueMap> table =
            engine::FileUtils::getInstance()->getValueMapFromFile(file);
        if (!table) {
            engine::Log::warning("localization",
                                 std::string("string table cannot be read: ") + file);
        }
        // An empty table is kept like any other, so a file that failed to load is not tried again
        // until destroyInstance has run.
        instance().reset(new LocalLanguage(std::move(table).value_or(engine::ValueMap())));
    }
    return instance().get();
}

void LocalLanguage::destroyInstance() {
    // Pointers from getInstance dangle after this; the next call reads the device language again.
    instance().reset();
}

bool LocalLanguage::isChinese() {
    return engine::Device::getLanguageCode() == "zh";
}

std::string LocalLanguage::localizedString(const std::string& key) const {
    const auto found = table_.find(key);
    if (found == table_.end()) {
        engine::Log::missing(engine::MissingResource::StringKey, key);
        return key;
    }
    return found->second.asString();
}
