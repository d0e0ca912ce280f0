/*
 * Caches each group in memory on first use, checks its file against the two digests in the
 * settings store, and writes changes back as a whole property list. Reads and writes reach a group
 * through group(), which loads it once and yields null until the device services are installed.
 * Setters alter the cached map and pass the group to saveOrDefer, which saves at once or, inside a
 * batch, leaves the write to the outermost endBatch. Two fields carry the state between saves:
 * durableDigest names the accepted file on disk, and inSync tells whether the cache matches it.
 */
#include "net/InfoUtils.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"
#include "net/CipherUtils.h"
#include "net/DeviceHooks.h"
#include "protocol/Md5.h"

namespace {

constexpr std::string_view kLogCategory = "store";

std::unique_ptr<InfoUtils>& instanceSlot() {
    static std::unique_ptr<InfoUtils> instance;
    return instance;
}

}  // namespace

InfoUtils* InfoUtils::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new InfoUtils());
    }
    return instance.get();
}

// Pointers and references obtained from the old instance dangle after this, and changes still
// waiting in an open batch are lost.
void InfoUtils::destroyInstance() {
    instanceSlot().reset();
}

const InfoUtils::Info& InfoUtils::getInfo(const std::string& group) {
    // Static because the caller receives a reference, which must outlive this call.
    static const Info kNoInfo;
    const Group* entry = this->group(group);
    return entry != nullptr ? entry->info : kNoInfo;
}

engine::Value InfoUtils::valueForKey(const std::string& group, std::string_view key) {
    const Group* stored = this->group(group);
    if (stored == nullptr) {
        return {};
    }
    const engine::ValueMap& values = stored->info.values;
    const auto entry = values.find(key);
    return entry != values.end() ? entry->second : engine::Value();
}

std::string InfoUtils::stringForKey(const std::string& group, std::string_view key) {
    const engine::Value value = valueForKey(group, key);
    if (value.getType() != engine::Value::Type::String) {
        return {};
    }
    return CipherUtils::decrypt(value.asString());
}

bool InfoUtils::setValueForKey(const std::string& group, std::string_view key,
                               engine::Value value) {
    Group* loaded = this->group(group);
    if (loaded == nullptr) {
        return false;
    }
    Group& entry = *loaded;
    engine::ValueMap& values = entry.info.values;
    const auto stored = values.find(key);
    // Removing a key that is absent also counts as no change. An unchanged value skips the save
    // only while the group is in sync, so setting the same value again after a failed save retries
    // it.
    const bool unchanged = stored != values.end() ? stored->second == value : value.isNull();
    if (unchanged && entry.inSync) {
        return true;
    }
    if (value.isNull()) {
        if (stored != values.end()) {
            values.erase(stored);
        }
    } else {
        values.insert_or_assign(std::string(key), std::move(value));
    }
    return saveOrDefer(entry);
}

bool InfoUtils::setStringForKey(const std::string& group, std::string_view key,
                                std::string_view text) {
    return setValueForKey(group, key, engine::Value(CipherUtils::encrypt(text)));
}

bool InfoUtils::clearFile(const std::string& group) {
    Group* entry = this->group(group);
    if (entry == nullptr) {
        return false;
    }
    entry->info.values.clear();
    return saveOrDefer(*entry);
}

bool InfoUtils::endBatch(bool actOnFailedSave) {
    // An end without an open batch is ignored, and an inner end only lowers the depth: from 2 to 1
    // it returns true with nothing saved yet.
    if (batchDepth_ == 0 || --batchDepth_ > 0) {
        return true;
    }
    bool saved = true;
    for (auto& [name, group] : groups_) {
        if (group.savePending) {
            group.savePending = false;
            // The save stands before the && so that one group's failure does not keep the later
            // groups from being saved.
            saved = save(group) && saved;
        }
    }
    // Moved to a local first, since an action may open a batch of its own and queue new actions
    // while this loop runs.
    std::vector<std::function<void()>> actions = std::move(actionsAfterBatch_);
    actionsAfterBatch_.clear();
    if (saved || actOnFailedSave) {
        for (const auto& action : actions) {
            action();
        }
    }
    return saved;
}

void InfoUtils::afterSave(std::function<void()> action) {
    if (batchDepth_ > 0) {
        actionsAfterBatch_.push_back(std::move(action));
    } else {
        action();
    }
}

InfoUtils::FileState InfoUtils::loadedFileState(const std::string& group) {
    const Group* entry = this->group(group);
    return entry != nullptr ? entry->loadedFileState : FileState::Absent;
}

InfoUtils::FileState InfoUtils::matchDigest(std::string_view digest, std::string_view savedDigest,
                                            std::string_view previousSavedDigest) {
    // The current digest is tested first, so a file that matches both reports MatchesDigest.
    if (digest == savedDigest) {
        return FileState::MatchesDigest;
    }
    return digest == previousSavedDigest ? FileState::MatchesPreviousDigest : FileState::Refused;
}

std::string InfoUtils::getInfoToken(const std::string& path) const {
    if (!deviceServicesInstalled()) {
        return {};
    }
    const auto bytes = engine::FileUtils::getInstance()->getStringFromFile(path);
    return bytes ? digestOf(*bytes, DeviceHooks::deviceUID()) : std::string();
}

std::string InfoUtils::digestOf(std::string_view fileBytes, std::string_view deviceUID) {
    return protocol::Md5::hexDigest({fileBytes, deviceUID});
}

std::string InfoUtils::fileNameFor(std::string_view group) {
    return tokenKeyFor(group) + ".plist";
}

std::string InfoUtils::tokenKeyFor(std::string_view group) {
    return "Info" + std::string(group);
}

std::string InfoUtils::previousTokenKeyFor(std::string_view group) {
    return tokenKeyFor(group) + std::string(kPreviousTokenSuffix);
}

bool InfoUtils::deviceServicesInstalled() {
    const bool installed = DeviceHooks::isInstalled();
#ifndef NDEBUG
    ENGINE_ASSERT(installed);
#endif
    if (!installed) {
        engine::Log::error(kLogCategory,
                           "the local store was used before the device services were installed; "
                           "nothing is read or written");
    }
    return installed;
}

InfoUtils::Group* InfoUtils::group(const std::string& name) {
    if (!deviceServicesInstalled()) {
        return nullptr;
    }
    auto entry = groups_.find(name);
    if (entry == groups_.end()) {
        // Map nodes stay put when other groups are inserted, so a returned Group pointer remains
        // valid until the instance is destroyed.
        entry = groups_.emplace(name, load(name)).first;
    }
    return &entry->second;
}

InfoUtils::Group InfoUtils::load(const std::string& name) {
    auto* files = engine::FileUtils::getInstance();
    Group group;
    group.info.filePath = files->getWritablePath() + fileNameFor(name);
    group.info.tokenKey = tokenKeyFor(name);
    group.previousTokenKey = previousTokenKeyFor(name);
    // A temporary file left by a cut save never replaced the file; the file is still whole.
    std::remove(engine::AtomicFileWriter::temporaryPathFor(group.info.filePath).c_str());

    const auto bytes = files->getStringFromFile(group.info.filePath);
    if (!bytes) {
        // Left out of sync with an empty durableDigest, so even removing an absent key from this
        // group goes on to a save.
        return group;
    }
    const auto* settings = engine::Settings::getInstance();
    const std::string digest = digestOf(*bytes, DeviceHooks::deviceUID());
    group.loadedFileState = matchDigest(digest, settings->getString(group.info.tokenKey),
                                        settings->getString(group.previousTokenKey));
    auto root =
        group.loadedFileState != FileState::Refused ? engine::Plist::parse(*bytes) : std::nullopt;
    if (!root || root->getType() != engine::Value::Type::Map) {
        // Also covers a file whose digest matched but whose content is not a dictionary. The empty
        // durableDigest keeps the next save from recording this file as the previous one.
        group.loadedFileState = FileState::Refused;
        return group;
    }
    group.info.values = std::move(root->asValueMap());
    // The digest of the bytes just read, whichever saved digest they matched, so the next save
    // names this very file as the previous one.
    group.durableDigest = digest;
    group.inSync = true;
    return group;
}

bool InfoUtils::saveOrDefer(Group& group) {
    if (batchDepth_ > 0) {
        // Clearing inSync makes a later set of the same value in this batch come here again
        // instead of returning early.
        group.inSync = false;
        group.savePending = true;
        return true;
    }
    return save(group);
}

bool InfoUtils::save(Group& group) {
    if (!deviceServicesInstalled()) {
        return false;
    }
    const std::string bytes = engine::Plist::serialize(group.info.values);
    const std::string digest = digestOf(bytes, DeviceHooks::deviceUID());
    // Cleared before any step that can fail, so each early return below leaves the group marked
    // for another save.
    group.inSync = false;
    // Reached, for example, when a batch changes a value and then restores it: the serialized
    // bytes and their digest come out as before, and nothing is written.
    if (digest == group.durableDigest) {
        group.inSync = true;  // the file on disk already holds exactly these bytes
        return true;
    }
    auto* settings = engine::Settings::getInstance();
    settings->setString(group.info.tokenKey, digest);
    // With no accepted file there is nothing to keep valid, and a leftover previous digest could
    // let an older file be accepted at a later load.
    if (group.durableDigest.empty()) {
        settings->remove(group.previousTokenKey);
    } else {
        settings->setString(group.previousTokenKey, group.durableDigest);
    }
    // The file on disk stays valid through its previous digest until the new one is in place.
    if (!settings->flush() || !writer_.write(group.info.filePath, bytes)) {
        return false;
    }
    // Advanced only after the write succeeds. With file A on disk, a failed write of B followed by
    // a successful save of C records C as current and A, not B, as previous.
    group.durableDigest = digest;
    group.inSync = true;
    return true;
}
