#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Value.h"
#include "engine/platform/AtomicFileWriter.h"

namespace engine {

// The program's key-value settings store: typed values by key, kept in memory and saved by
// `flush` to one file, "Settings.xml" in the writable directory. The file is an XML property
// list whose root dictionary maps each key to a <true/>/<false/>, <integer>, <real> or
// <string> (docs/formats.md, "Settings store"). Main thread only.
class Settings {
public:
    static constexpr const char* kFileName = "Settings.xml";

    // Loads from the writable directory of FileUtils on first use.
    static Settings* getInstance();
    static void destroyInstance();

    // Points the store at `directory` and loads its file, dropping unsaved changes. A missing
    // or corrupt file loads as empty; a leftover temporary file of an interrupted flush is
    // removed, since the file it was meant to replace is still whole.
    void load(const std::string& directory);

    // The stored value converted to the asked type (as Value converts), or the default when
    // the key is absent.
    bool getBool(std::string_view key, bool defaultValue = false) const;
    std::int64_t getInt(std::string_view key, std::int64_t defaultValue = 0) const;
    double getDouble(std::string_view key, double defaultValue = 0.0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    void setBool(std::string_view key, bool value) { set(key, Value(value)); }
    void setInt(std::string_view key, std::int64_t value) { set(key, Value(value)); }
    void setDouble(std::string_view key, double value) { set(key, Value(value)); }
    void setString(std::string_view key, std::string_view value) { set(key, Value(value)); }
    void remove(std::string_view key);
    bool contains(std::string_view key) const;

    // Saves every change atomically (AtomicFileWriter); true when the file holds the current
    // values afterwards. A corrupt file that was loaded is copied to "Settings.xml.corrupt"
    // before it is replaced.
    bool flush();

    const std::string& getFilePath() const { return filePath_; }
    // True when the last load found a file it could not read.
    bool loadedCorruptFile() const { return loadedCorruptFile_; }
    // Lets tests stop a flush between two of its steps, as a crash would.
    void setWriteStepGate(AtomicFileWriter::StepGate gate) { writer_.setStepGate(std::move(gate)); }

private:
    Settings() = default;

    void set(std::string_view key, Value value);
    const Value* find(std::string_view key) const;

    ValueMap values_;
    std::string filePath_;
    bool dirty_ = false;
    bool loadedCorruptFile_ = false;
    AtomicFileWriter writer_;
};

}  // namespace engine
