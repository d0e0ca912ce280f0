#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/AtomicFileWriter.h"

// The encrypted local store of the player record. Each group lives in the property-list file
// "Info<group>.plist" of the writable directory, a dictionary whose values are cipher texts,
// guarded by a digest (MD5 of the file's bytes followed by the device identifier) kept in the
// settings store under "Info<group>". A file whose digest does not match - edited, copied from
// another device, saved without its digest - reads as empty. Every change is written through
// at once; the cache is the truth for the process. Main thread only.
//
// The digest binds the store to the device identifier, so the device services (DeviceHooks)
// must be installed before the store's first use: without them the record would read as
// foreign (blank) and the next save would overwrite it. Such a use is a programmer error
// (asserted in debug builds); the store then reads nothing, writes nothing, reports failure and
// logs it.
//
// A save must survive a crash at any moment, yet the file and its digest live in two stores
// that cannot be replaced together. So the digest of the file that is whole on disk stays
// valid until the new file is: a save first flushes the settings store with the new digest
// under "Info<group>" and the digest of the file on disk under "Info<group>.previous", and only
// then replaces the file (atomically: temporary file, sync, rename, sync of the folder). A load
// accepts a file matching either digest. Whatever step a crash cuts, the disk holds the old
// file with a settings store that names it (as current or previous) or the new file with the
// new settings store: the record loads with the old or the new values, never blank.
class InfoUtils {
public:
    static constexpr std::string_view kPlayerGroup = "Player";
    static constexpr std::string_view kPreviousTokenSuffix = ".previous";

    // How a group's file stood when it was loaded: none, accepted through the digest of the
    // last save or through that of the save before it (a later save was cut short), or
    // refused (digest of neither, or not a dictionary) and read as empty.
    enum class FileState { Absent, MatchesDigest, MatchesPreviousDigest, Refused };

    struct Info {
        std::string filePath;
        // The settings key of the file's digest.
        std::string tokenKey;
        // Cipher texts by storage key.
        engine::ValueMap values;
    };

    static InfoUtils* getInstance();
    // Frees the instance and its cache; the next use loads the files again.
    static void destroyInstance();

    // The group's entry, loaded on first use; an empty entry before the device services exist.
    const Info& getInfo(const std::string& group);
    // The stored value, or the null value when absent.
    engine::Value valueForKey(const std::string& group, std::string_view key);
    // The stored value decrypted; "" when absent, empty or not a cipher text.
    std::string stringForKey(const std::string& group, std::string_view key);
    // Stores the value (a null value removes the key) and saves the group; true when the file
    // was written.
    bool setValueForKey(const std::string& group, std::string_view key, engine::Value value);
    // Stores the cipher text of `text` ("" for an empty text).
    bool setStringForKey(const std::string& group, std::string_view key, std::string_view text);
    // Removes every entry of the group and saves it.
    bool clearFile(const std::string& group);
    // While a batch is open, changes stay in the cache and each changed group is saved once when
    // the outermost batch ends (RecordSaveBatch). Returns whether every save succeeded.
    void beginBatch() { ++batchDepth_; }
    // The actions waiting for the saves run after them, also after a failed save when
    // `actOnFailedSave` (a group that failed saves again at its next change).
    bool endBatch(bool actOnFailedSave = false);
    // Runs `action` once the change just made is on disk: at once outside a batch, after the
    // batch's saves inside one (and, unless the batch says otherwise, never when they fail).
    void afterSave(std::function<void()> action);

    // How the group's file stood at its load (loading it now if needed); Absent before the
    // device services are installed.
    FileState loadedFileState(const std::string& group);
    // Which of the two saved digests a file's digest matches; Refused for neither.
    static FileState matchDigest(std::string_view digest, std::string_view savedDigest,
                                 std::string_view previousSavedDigest);

    // The digest of the file at `path` on this device; "" when it cannot be read.
    std::string getInfoToken(const std::string& path) const;
    // MD5 of the file's bytes followed by the device identifier, lowercase hexadecimal.
    static std::string digestOf(std::string_view fileBytes, std::string_view deviceUID);
    // "Info<group>.plist" and "Info<group>": the group's file name and digest key.
    static std::string fileNameFor(std::string_view group);
    static std::string tokenKeyFor(std::string_view group);
    static std::string previousTokenKeyFor(std::string_view group);

    // Lets tests stop a save of the file between two of its steps, as a crash would.
    void setWriteStepGate(engine::AtomicFileWriter::StepGate gate) {
        writer_.setStepGate(std::move(gate));
    }

private:
    struct Group {
        Info info;
        std::string previousTokenKey;
        // The digest of the file known to be whole on disk; "" when no file was accepted.
        std::string durableDigest;
        // The file on disk holds exactly the cached values (loaded or saved, not changed since).
        bool inSync = false;
        FileState loadedFileState = FileState::Absent;
        // Changed inside the open batch.
        bool savePending = false;
    };

    InfoUtils() = default;

    // Whether the device services are installed; reports the programmer error when not.
    static bool deviceServicesInstalled();
    // The group, loaded on first use; null before the device services are installed.
    Group* group(const std::string& name);
    static Group load(const std::string& name);
    bool save(Group& group);
    // Saves at once, or marks the group for the end of the open batch.
    bool saveOrDefer(Group& group);

    std::map<std::string, Group, std::less<>> groups_;
    engine::AtomicFileWriter writer_;
    int batchDepth_ = 0;
    std::vector<std::function<void()>> actionsAfterBatch_;
};
