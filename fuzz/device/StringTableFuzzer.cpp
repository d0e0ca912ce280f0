// String tables come with content and downloads: loading any bytes as the table must never
// crash, and every text it holds must go through the printf-style formatting with any
// arguments without reading or writing out of bounds. The table is written to a temporary
// content folder of its own below TMPDIR, which libFuzzer cannot remove when it ends the run
// (scripts/fuzz points TMPDIR into its scratch folder).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "device/FormatArgument.h"
#include "device/LocalLanguage.h"
#include "device/LocalizedFormat.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace {

// The content folder for the whole run, made once.
class ContentFolder {
public:
    ContentFolder() {
        std::error_code error;
        path_ = std::filesystem::temp_directory_path(error) /
                ("slots-fuzz-strings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(tablePath().parent_path(), error);
        engine::FileUtils::getInstance()->setSearchPaths({path_.string() + "/"});
        engine::Device::setLanguageCodeOverride("en");
        engine::Log::setSink([](engine::LogLevel, std::string_view, std::string_view) {});
    }

    static ContentFolder& folder() {
        static ContentFolder instance;
        return instance;
    }

    std::filesystem::path tablePath() const { return path_ / LocalLanguage::kEnglishTable; }

private:
    std::filesystem::path path_;
};

// Argument lists the game passes, and the extremes of each kind.
const std::array<std::vector<FormatArgument>, 7>& argumentLists() {
    static const std::array<std::vector<FormatArgument>, 7> lists{{
        {},
        {std::numeric_limits<std::int64_t>::min()},
        {std::numeric_limits<std::uint64_t>::max()},
        {-std::numeric_limits<double>::max()},
        {std::string(300, 'x')},
        {12, "Lucky Seven"},
        {"Lucky Seven", 3u, 1234567.891, -5},
    }};
    return lists;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ContentFolder& folder = ContentFolder::folder();
    std::ofstream(folder.tablePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LocalLanguage::destroyInstance();
    const LocalLanguage* language = LocalLanguage::getInstance();
    const auto table =
        engine::FileUtils::getInstance()->getValueMapFromFile(LocalLanguage::kEnglishTable);
    for (const auto& [key, value] : table.value_or(engine::ValueMap())) {
        const std::string text = language->localizedString(key);
        for (const std::vector<FormatArgument>& arguments : argumentLists()) {
            LocalizedFormat::apply(text, arguments);
        }
    }
    LocalizedFormat::format("RedeemSuccess", {"Lucky Seven", 42});
    return 0;
}
