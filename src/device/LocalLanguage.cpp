#include "device/LocalLanguage.h"

#include <memory>
#include <utility>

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
        engine::ValueMap table =
            engine::FileUtils::getInstance()->getValueMapFromFile(file).value_or(
                engine::ValueMap());
        instance().reset(new LocalLanguage(std::move(table)));
    }
    return instance().get();
}

void LocalLanguage::destroyInstance() {
    instance().reset();
}

bool LocalLanguage::isChinese() {
    return engine::Device::getLanguageCode() == "zh";
}

std::string LocalLanguage::localizedString(const std::string& key) const {
    const auto found = table_.find(key);
    return found != table_.end() ? found->second.asString() : key;
}
