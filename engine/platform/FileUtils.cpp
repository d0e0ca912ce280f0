/*
 * Turns names into full paths by trying the search roots in order, then reads, tests or lists what
 * was found. Hits are remembered in a cache, which is emptied whenever the roots change or a file
 * or folder is removed or renamed, since an old answer could then be wrong. Writes skip the lookup
 * and hand the given path to the atomic writer. The cache has no lock and is filled even by const
 * methods, so relative names belong to one thread; absolute names return before the cache is
 * touched.
 */
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/platform/Plist.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// On Linux this link points at the running program. If it cannot be read or gives no file name,
// "engine" serves as the folder name.
std::string executableName() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error || executable.filename().empty() ? "engine" : executable.filename().string();
}

// Only absolute values count, so an empty or relative variable falls through to the next choice.
// With XDG_DATA_HOME unset, HOME as "/home/u" and a program called "game", the result is
// "/home/u/.local/share/game/". The folder itself is not created here.
std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base;
    if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else if (home != nullptr && fs::path(home).is_absolute()) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    return withTrailingSlash((base / executableName()).string());
}

// A path that cannot be examined counts as absent instead of raising an exception.
bool exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        // The constructor is private, so `std::make_unique` could not call it.
        instance.reset(new FileUtils());
    }
    return instance.get();
}

// Pointers from earlier `getInstance` calls dangle after this; the next call builds a new object
// with default paths and an empty cache.
void FileUtils::destroyInstance() {
    instanceSlot().reset();
}

FileUtils::FileUtils() : writablePath_(defaultWritablePath()) {}

void FileUtils::setSearchPaths(std::vector<std::string> searchPaths) {
    searchPaths_ = std::move(searchPaths);
    purgeCachedEntries();
}

void FileUtils::addSearchPath(std::string searchPath, bool atFront) {
    auto position = atFront ? searchPaths_.begin() : searchPaths_.end();
    searchPaths_.insert(position, std::move(searchPath));
    // A path added at the front may now hide a file that was cached from a later one.
    purgeCachedEntries();
}

void FileUtils::setResourceRoot(std::string resourceRoot) {
    resourceRoot_ = std::move(resourceRoot);
    purgeCachedEntries();
}

// Joining with an absolute right side drops the left side, which is how absolute search paths pass
// through: below "/opt/game", "res" gives "/opt/game/res" but "/mnt/res" stays "/mnt/res". An
// empty search path yields the resource root itself.
std::string FileUtils::searchRoot(const std::string& searchPath) const {
    std::error_code error;
    fs::path root = resourceRoot_.empty() ? fs::current_path(error) : fs::path(resourceRoot_);
    return (fs::absolute(root, error) / searchPath).string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (isAbsolutePath(filename)) {
        return filename;
    }
    if (auto cached = fullPathCache_.find(filename); cached != fullPathCache_.end()) {
        return cached->second;
    }
    std::vector<std::string> roots;
    for (const auto& searchPath : searchPaths_) {
        roots.push_back(searchRoot(searchPath));
    }
    // The resource root comes last, so a file in any search path wins over one of the same name
    // there.
    roots.push_back(searchRoot(""));
    for (const auto& root : roots) {
        // An empty candidate means that the name would leave its root.
        std::string candidate = containedPath(root, filename);
        if (!candidate.empty() && exists(candidate)) {
            fullPathCache_.emplace(filename, candidate);
            return candidate;
        }
    }
    // Misses are not cached, so a file created later is found by the next call.
    return {};
}

std::string FileUtils::fullPathOfResource(const std::string& filename, MissingResource kind) const {
    std::string fullPath = fullPathForFilename(filename);
    // The second check is needed because the lookup also accepts folders and returns absolute
    // names without looking at the disk.
    if (fullPath.empty() || !isFileExist(fullPath)) {
        Log::missing(kind, filename);
        return {};
    }
    return fullPath;
}

std::string FileUtils::getWritablePath() const {
    createDirectory(writablePath_);
    return writablePath_;
}

bool FileUtils::setWritablePath(const std::string& path) {
    // The folder is created before the member changes, so a failure keeps the previous path.
    if (path.empty() || !createDirectory(path)) {
        return false;
    }
    writablePath_ = withTrailingSlash(path);
    return true;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::string path = fullPathForFilename(dirPath);
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) {
        return false;
    }
    std::error_code error;
    fs::create_directories(dirPath, error);
    // The final state decides, not the error code, so a folder that was already there is a
    // success.
    return fs::is_directory(dirPath, error);
}

bool FileUtils::removeDirectory(const std::string& dirPath) {
    // Normalising first exposes a disguised root: "/a/.." becomes "/" and is refused below.
    fs::path path = fs::path(dirPath).lexically_normal();
    std::error_code error;
    if (dirPath.empty() || path == path.root_path() || !fs::is_directory(path, error)) {
        return false;
    }
    fs::remove_all(path, error);
    // Purged even after an error, since part of the tree may already be gone.
    purgeCachedEntries();
    return !error;
}

bool FileUtils::removeFile(const std::string& filePath) {
    std::error_code error;
    // `fs::remove` would also delete an empty folder, so folders are turned away first.
    if (filePath.empty() || fs::is_directory(filePath, error)) {
        return false;
    }
    bool removed = fs::remove(filePath, error);
    purgeCachedEntries();
    // Removing a file that does not exist is no error to the library, but `removed` is false then
    // and so is the answer.
    return removed && !error;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    std::error_code error;
    fs::rename(oldPath, newPath, error);
    purgeCachedEntries();
    return !error;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::error_code error;
    // Opening a folder as a stream can succeed on Linux, so only regular files go on. An empty
    // file gives an empty string, which stays distinct from `nullopt`.
    if (path.empty() || !fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string contents((std::istreambuf_iterator<char>(stream)),
                         std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return std::nullopt;
    }
    return contents;
}

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(
    const std::string& filename) const {
    auto text = getStringFromFile(filename);
    if (!text) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool FileUtils::writeDataToFile(std::span<const std::uint8_t> data,
                                const std::string& fullPath) const {
    std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    return writeStringToFile(bytes, fullPath);
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& fullPath) const {
    return !fullPath.empty() && writer_.write(fullPath, text);
}

std::optional<ValueMap> FileUtils::getValueMapFromFile(const std::string& filename) const {
    auto text = getStringFromFile(filename);
    if (!text) {
        return std::nullopt;
    }
    auto root = Plist::parse(*text);
    // A property list may also hold another type at its top, such as an array; that counts as a
    // failure here.
    if (!root || root->getType() != Value::Type::Map) {
        return std::nullopt;
    }
    return std::move(root->asValueMap());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    return writeStringToFile(Plist::serialize(map), fullPath);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> entries;
    std::string path = fullPathForFilename(dirPath);
    std::error_code error;
    if (path.empty() || !fs::is_directory(path, error)) {
        return entries;
    }
    for (const auto& entry : fs::directory_iterator(path, error)) {
        std::string entryPath = entry.path().string();
        entries.push_back(entry.is_directory(error) ? withTrailingSlash(entryPath) : entryPath);
    }
    // The directory iterator promises no order; sorting makes the result repeatable.
    std::ranges::sort(entries);
    return entries;
}

// Works on the text of the path alone, without consulting the disk. "a/../x" normalises to "x" and
// is accepted, while "a/../../x" becomes "../x" and is refused.
std::string FileUtils::containedPath(const std::string& directory, const std::string& name) {
    if (name.empty() || isAbsolutePath(name)) {
        return {};
    }
    fs::path relative = fs::path(name).lexically_normal();
    // In a normalised relative path ".." can remain only at the front, so looking at the first
    // part is enough.
    if (!relative.empty() && *relative.begin() == "..") {
        return {};
    }
    return (fs::path(directory) / relative).lexically_normal().string();
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return fs::path(path).is_absolute();
}

}  // namespace engine
