// The local player store as a device may hold it after an edit, a copy from another device or a
// cut save: loading any bytes of "InfoPlayer.plist" with any digest in the settings store must
// never crash, and a record that loads must save and load again unchanged.
//
// The first byte of the input picks the digest under "InfoPlayer" (bits 0-1: 0 the file's own,
// 1 the file's own as the previous one, 2 the text up to the first newline, which the file
// then follows) and whether the loaded record is changed and saved (bit 7); the rest is the
// file. The store lives in a writable directory of its own below TMPDIR, which libFuzzer
// cannot remove when it ends the run (scripts/fuzz points TMPDIR into its scratch folder).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "net/DeviceHooks.h"
#include "net/InfoUtils.h"

namespace {

constexpr std::string_view kDeviceUID = "fuzz-device";
constexpr std::uint8_t kSaveFlag = 0x80;
const std::string kGroup(InfoUtils::kPlayerGroup);

enum class DigestSource { FileAsCurrent, FileAsPrevious, FromInput };

// The writable directory for the whole run, made once.
class StoreDirectory {
public:
    StoreDirectory() {
        std::error_code error;
        path_ = std::filesystem::temp_directory_path(error) /
                ("slots-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_, error);
        engine::FileUtils::getInstance()->setWritablePath(path_.string() + "/");
        DeviceHooks::install({[] { return std::string(kDeviceUID); }, nullptr, nullptr});
        engine::Log::setSink([](engine::LogLevel, std::string_view, std::string_view) {});
    }

    static StoreDirectory& directory() {
        static StoreDirectory instance;
        return instance;
    }

    std::string recordPath() const { return (path_ / InfoUtils::fileNameFor(kGroup)).string(); }

private:
    std::filesystem::path path_;
};

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void storeDigest(DigestSource source, std::string_view file, std::string_view digestText) {
    auto* settings = engine::Settings::getInstance();
    const std::string own = InfoUtils::digestOf(file, kDeviceUID);
    settings->remove(InfoUtils::tokenKeyFor(kGroup));
    settings->remove(InfoUtils::previousTokenKeyFor(kGroup));
    switch (source) {
        case DigestSource::FileAsCurrent:
            settings->setString(InfoUtils::tokenKeyFor(kGroup), own);
            break;
        case DigestSource::FileAsPrevious:
            settings->setString(InfoUtils::previousTokenKeyFor(kGroup), own);
            break;
        case DigestSource::FromInput:
            settings->setString(InfoUtils::tokenKeyFor(kGroup), digestText);
            break;
    }
}

// Reads every value as the record does, then changes one and checks that a fresh load of the
// saved file gives the same record.
void readAndSave(bool save) {
    auto* store = InfoUtils::getInstance();
    const engine::ValueMap values = store->getInfo(kGroup).values;
    for (const auto& [key, value] : values) {
        store->stringForKey(kGroup, key);
    }
    if (!save || !store->setStringForKey(kGroup, "fuzz", "saved")) {
        return;
    }
    const engine::ValueMap saved = store->getInfo(kGroup).values;
    InfoUtils::destroyInstance();
    if (InfoUtils::getInstance()->getInfo(kGroup).values != saved ||
        InfoUtils::getInstance()->stringForKey(kGroup, "fuzz") != "saved") {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const StoreDirectory& directory = StoreDirectory::directory();
    const auto source = static_cast<DigestSource>((data[0] & 0x03) % 3);
    std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view digestText;
    if (source == DigestSource::FromInput) {
        const std::size_t newline = file.find('\n');
        digestText = file.substr(0, newline);
        file = newline == std::string_view::npos ? std::string_view() : file.substr(newline + 1);
    }
    InfoUtils::destroyInstance();
    writeFile(directory.recordPath(), file);
    storeDigest(source, file, digestText);
    readAndSave((data[0] & kSaveFlag) != 0);
    return 0;
}
