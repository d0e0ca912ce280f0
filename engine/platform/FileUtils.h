#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/AtomicFileWriter.h"

namespace engine {

// Files and folders of the program: resources found through ordered search paths, and the
// writable directory for everything the program saves. Search-path lookups and their cache
// belong to the main thread; reads and writes by full path may come from any thread.
//
// Reads resolve relative names through the search paths; writes, removals and renames take the
// path they are given. A relative name is never resolved to a place outside the search path
// (or resource root) it is tried under: "../x" or "a/../../x" are not found.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // Relative search paths are taken below the resource root; absolute ones as they are.
    void setSearchPaths(std::vector<std::string> searchPaths);
    void addSearchPath(std::string searchPath, bool atFront = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Where the program's content lies; empty means the working directory. Found paths are
    // always absolute.
    void setResourceRoot(std::string resourceRoot);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // An absolute path as it is; a relative name under the first search path that has it, then
    // under the resource root itself; "" when nowhere. Hits are cached until the paths change
    // or a file is removed or renamed through this object.
    std::string fullPathForFilename(const std::string& filename) const;
    void purgeCachedEntries() { fullPathCache_.clear(); }
    // The full path of a file a loader is about to read; "" and one "missing" line of `kind`
    // when no such file exists (an absolute path included).
    std::string fullPathOfResource(const std::string& filename, MissingResource kind) const;

    // The directory the program may write to, ending in '/'; created when missing. By default
    // $XDG_DATA_HOME (or ~/.local/share) followed by the executable's name.
    std::string getWritablePath() const;
    // False when the directory cannot be created; the previous one stays then.
    bool setWritablePath(const std::string& path);

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    // Creates every missing folder of the path; true when it exists as a folder afterwards.
    bool createDirectory(const std::string& dirPath) const;
    // Removes the folder and everything below it (symbolic links themselves, not their
    // targets); refuses an empty path and a file-system root.
    bool removeDirectory(const std::string& dirPath);
    bool removeFile(const std::string& filePath);
    bool renameFile(const std::string& oldPath, const std::string& newPath);

    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& filename) const;
    std::optional<std::string> getStringFromFile(const std::string& filename) const;
    // Writes replace the file atomically and durably (see AtomicFileWriter).
    bool writeDataToFile(std::span<const std::uint8_t> data, const std::string& fullPath) const;
    bool writeStringToFile(std::string_view text, const std::string& fullPath) const;

    // The dictionary of a property-list file; nullopt when missing, malformed or not a dictionary.
    std::optional<ValueMap> getValueMapFromFile(const std::string& filename) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;

    // Full paths of the folder's entries, sorted; folders end in '/'.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    // `name` below `directory`, or "" when it is absolute or climbs out of `directory`. For
    // names that come from outside (content, downloads, answers).
    static std::string containedPath(const std::string& directory, const std::string& name);
    static bool isAbsolutePath(const std::string& path);

private:
    FileUtils();

    std::string searchRoot(const std::string& searchPath) const;

    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    std::string writablePath_;
    AtomicFileWriter writer_;
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
};

}  // namespace engine
