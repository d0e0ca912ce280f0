/*
 * Holds settings in a map and moves them to and from one property list file. load sets the path
 * and fills the map, set and remove change just the map and mark it dirty, and flush writes the
 * whole map if it is marked. load has to come before flush, which takes its path from there;
 * getInstance sees to that when it creates the store. Destroying the instance does not flush, so
 * unsaved changes are lost.
 */
#include "engine/platform/Settings.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::unique_ptr<Settings>& instanceSlot() {
    static std::unique_ptr<Settings> instance;
    return instance;
}

}  // namespace

Settings* Settings::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new Settings());
        instance->load(FileUtils::getInstance()->getWritablePath());
    }
    return instance.get();
}

void Settings::destroyInstance() {
    instanceSlot().reset();
}

void Settings::load(const std::string& directory) {
    filePath_ = (fs::path(directory) / kFileName).string();
    values_.clear();
    dirty_ = false;
    loadedCorruptFile_ = false;
    std::error_code error;
    // The error is ignored because usually there is no such file to remove.
    fs::remove(AtomicFileWriter::temporaryPathFor(filePath_), error);
    auto text = FileUtils::getInstance()->getStringFromFile(filePath_);
    if (!text) {
        return;
    }
    auto root = Plist::parse(*text);
    // A well-formed list whose root is an array or a scalar counts as corrupt too, since it has no
    // keys.
    if (!root || root->getType() != Value::Type::Map) {
        loadedCorruptFile_ = true;
        return;
    }
    values_ = std::move(root->asValueMap());
}

const Value* Settings::find(std::string_view key) const {
    auto entry = values_.find(key);
    return entry != values_.end() ? &entry->second : nullptr;
}

bool Settings::getBool(std::string_view key, bool defaultValue) const {
    const Value* value = find(key);
    return value != nullptr ? value->asBool() : defaultValue;
}

std::int64_t Settings::getInt(std::string_view key, std::int64_t defaultValue) const {
    const Value* value = find(key);
    return value != nullptr ? value->asInt() : defaultValue;
}

double Settings::getDouble(std::string_view key, double defaultValue) const {
    const Value* value = find(key);
    return value != nullptr ? value->asDouble() : defaultValue;
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = find(key);
    return value != nullptr ? value->asString() : std::string(defaultValue);
}

bool Settings::contains(std::string_view key) const {
    return find(key) != nullptr;
}

void Settings::set(std::string_view key, Value value) {
    auto entry = values_.find(key);
    if (entry == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (entry->second == value) {
        // Storing an equal value leaves the store unmarked, so it causes no write at the next
        // flush.
        return;
    } else {
        entry->second = std::move(value);
    }
    dirty_ = true;
}

void Settings::remove(std::string_view key) {
    auto entry = values_.find(key);
    if (entry != values_.end()) {
        values_.erase(entry);
        dirty_ = true;
    }
}

bool Settings::flush() {
    // A corrupt file stays untouched on disk until some setting really changes.
    if (!dirty_) {
        return true;
    }
    auto* files = FileUtils::getInstance();
    if (!files->createDirectory(fs::path(filePath_).parent_path().string())) {
        return false;
    }
    // The copy has to be made before the write, which replaces the file.
    if (loadedCorruptFile_) {
        std::error_code error;
        fs::copy_file(filePath_, filePath_ + ".corrupt", fs::copy_options::overwrite_existing,
                      error);
    }
    if (!writer_.write(filePath_, Plist::serialize(values_))) {
        return false;
    }
    // The flags are cleared only after a successful write, so a failed flush can be repeated.
    // Clearing the corrupt flag keeps a later flush from overwriting the saved copy with a good
    // file.
    dirty_ = false;
    loadedCorruptFile_ = false;
    return true;
}

}  // namespace engine
