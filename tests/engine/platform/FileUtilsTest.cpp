/*
 * Exercises FileUtils on real files in a temporary directory: finding names through search paths,
 * keeping relative names inside their folder, creating and removing folders, and reading and
 * writing bytes, text and dictionaries. The fixture starts each of its tests with a new singleton
 * whose resource root is that directory, and put creates input files through the same object. A
 * relative name that is not found gives an empty path, while a failed read gives an empty
 * optional, which keeps it distinct from an empty file.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::Value;
using engine::ValueMap;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The singleton is destroyed on both sides of a test, so search paths and cached lookups
        // from one test do not reach the next.
        FileUtils::destroyInstance();
        files_ = FileUtils::getInstance();
        files_->setResourceRoot(temp_.path().string());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // Writes `text` to a file below the temporary directory, creating its folders.
    std::string put(const std::string& relativePath, const std::string& text = "x") {
        std::string path = temp_ / relativePath;
        // The folders must come first, because writeStringToFile does not create them. EXPECT is
        // used since a fatal ASSERT cannot return from a function that yields a value.
        EXPECT_TRUE(files_->createDirectory(fs::path(path).parent_path().string()));
        EXPECT_TRUE(files_->writeStringToFile(text, path));
        return path;
    }

    // Constructed before SetUp and destroyed after TearDown, so the folder exists for as long as
    // the singleton uses it.
    TemporaryDirectory temp_;
    FileUtils* files_ = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheResourceRoot) {
    std::string inHd = put("hd/button.png");
    std::string inFhd = put("fhd/button.png");
    std::string inRoot = put("only-at-root.txt");

    files_->setSearchPaths({"fhd", "hd"});
    EXPECT_EQ(files_->fullPathForFilename("button.png"), inFhd);
    files_->setSearchPaths({"hd", "fhd"});
    EXPECT_EQ(files_->fullPathForFilename("button.png"), inHd) << "new paths drop cached hits";
    // The true argument puts the path in front. The existing "fhd" entry is not removed, so the
    // list then holds it twice.
    files_->addSearchPath("fhd", true);
    EXPECT_EQ(files_->fullPathForFilename("button.png"), inFhd);
    EXPECT_EQ(files_->getSearchPaths(), (std::vector<std::string>{"fhd", "hd", "fhd"}));

    EXPECT_EQ(files_->fullPathForFilename("only-at-root.txt"), inRoot);
    EXPECT_EQ(files_->fullPathForFilename("missing.png"), "");
    // An absolute name comes back as given even when no such file exists, so a non-empty result
    // does not prove that the file is there.
    EXPECT_EQ(files_->fullPathForFilename("/absolute/missing.png"), "/absolute/missing.png");
    EXPECT_EQ(files_->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, CachedHitsAreDroppedWhenFilesMoveThroughThisObject) {
    std::string first = put("a/sound.mp3");
    std::string second = put("b/sound.mp3");
    files_->setSearchPaths({"a", "b"});
    ASSERT_EQ(files_->fullPathForFilename("sound.mp3"), first);

    // The lookup above may have cached the path in a/. Removing the file has to drop that entry,
    // or the next lookup would return a path that is gone instead of falling through to b/.
    ASSERT_TRUE(files_->removeFile(first));
    EXPECT_EQ(files_->fullPathForFilename("sound.mp3"), second);

    ASSERT_TRUE(files_->renameFile(second, temp_ / "b/renamed.mp3"));
    EXPECT_EQ(files_->fullPathForFilename("sound.mp3"), "");
    EXPECT_EQ(files_->fullPathForFilename("renamed.mp3"), temp_ / "b/renamed.mp3");
}

TEST_F(FileUtilsTest, RelativeNamesCannotClimbOutOfTheirSearchPath) {
    put("content/data/table.plist");
    put("content/secret.txt");
    put("outside.txt");
    // Narrowing the root to content/ leaves outside.txt on disk but beyond both the root and the
    // data/ search path.
    files_->setResourceRoot(temp_ / "content");
    files_->setSearchPaths({"data"});

    // The file content/secret.txt exists and data/../secret.txt would reach it, so the empty
    // result comes from the containment rule and not from a missing file.
    EXPECT_EQ(files_->fullPathForFilename("../secret.txt"), "") << "climbs out of data/";
    EXPECT_EQ(files_->fullPathForFilename("secret.txt"), temp_ / "content/secret.txt");
    EXPECT_EQ(files_->fullPathForFilename("../outside.txt"), "") << "climbs out of the root";
    // The first ".." cancels x and the other two climb from content/data to the temporary
    // directory, where outside.txt does exist.
    EXPECT_EQ(files_->fullPathForFilename("x/../../../outside.txt"), "");
    EXPECT_FALSE(files_->getStringFromFile("../../outside.txt").has_value());
    // A ".." that stays inside is allowed. No sub folder was created, so the name has to be
    // reduced as text before the file is looked for.
    EXPECT_EQ(files_->fullPathForFilename("sub/../table.plist"),
              temp_ / "content/data/table.plist");
}

TEST(FileUtilsContainedPath, KeepsNamesInsideTheirDirectory) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Names are judged by their reduced form. In "a/../../x" the depth goes from one to zero and
    // then below the directory, so it is refused. "../data2/x" would become "/data2/x", which a
    // bare comparison with the prefix "/data" would wrongly accept.
    const std::vector<Case> cases = {
        {"players/ab.png", "/data/players/ab.png"},
        {"./a//b", "/data/a/b"},
        {"a/../b", "/data/b"},
        {"..", ""},
        {"../data2/x", ""},
        {"a/../../x", ""},
        {"/etc/passwd", ""},
        {"", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FileUtils::containedPath("/data", row.name), row.expected);
    }
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedAndRemovedRecursively) {
    std::string deep = temp_ / "one/two/three";
    EXPECT_TRUE(files_->createDirectory(deep));
    EXPECT_TRUE(files_->createDirectory(deep)) << "an existing folder is fine";
    EXPECT_TRUE(files_->isDirectoryExist(deep));
    EXPECT_FALSE(files_->isFileExist(deep));
    put("one/two/file.txt");

    EXPECT_TRUE(files_->removeDirectory(temp_ / "one"));
    EXPECT_FALSE(files_->isDirectoryExist(temp_ / "one"));
    EXPECT_FALSE(files_->removeDirectory(temp_ / "one")) << "already gone";
    // An empty path and the file system root are refused, so a path that was built wrongly cannot
    // start a recursive removal there.
    EXPECT_FALSE(files_->removeDirectory(""));
    EXPECT_FALSE(files_->removeDirectory("/"));
    // Here plain-file is a regular file, so no folder can be created below it.
    EXPECT_FALSE(files_->createDirectory(put("plain-file") + "/below"));
}

TEST_F(FileUtilsTest, RemovingAFolderRemovesLinksButNotWhatTheyPointAt) {
    std::string kept = put("kept/precious.txt", "keep me");
    ASSERT_TRUE(files_->createDirectory(temp_ / "doomed"));
    // If removal followed this link, it would delete precious.txt along with the doomed folder.
    fs::create_directory_symlink(temp_ / "kept", temp_ / "doomed/link");

    EXPECT_TRUE(files_->removeDirectory(temp_ / "doomed"));
    EXPECT_EQ(files_->getStringFromFile(kept), "keep me");
}

TEST_F(FileUtilsTest, BytesAreWrittenAtomicallyAndReadBack) {
    // The zero bytes, one of them at the start, would cut the data short if it were handled as a C
    // string.
    const std::vector<std::uint8_t> bytes = {0x00, 0xFF, 0x10, 0x00, 0x7F};
    std::string path = temp_ / "blob.bin";
    ASSERT_TRUE(files_->writeDataToFile(bytes, path));
    EXPECT_EQ(files_->getDataFromFile(path), bytes);
    EXPECT_FALSE(fs::exists(engine::AtomicFileWriter::temporaryPathFor(path)));

    ASSERT_TRUE(files_->writeStringToFile("shorter", path));
    EXPECT_EQ(files_->getStringFromFile(path), "shorter");
    EXPECT_TRUE(files_->isFileExist("blob.bin")) << "found under the resource root";

    EXPECT_FALSE(files_->getDataFromFile(temp_ / "missing.bin").has_value());
    EXPECT_FALSE(files_->getStringFromFile(temp_.path().string()).has_value()) << "a folder";
    // Writing does not create missing parent folders; a caller has to use createDirectory first,
    // as put does.
    EXPECT_FALSE(files_->writeStringToFile("x", temp_ / "no/such/folder/file"));
    EXPECT_EQ(files_->getStringFromFile(put("empty.txt", "")), "") << "empty, not missing";
}

TEST_F(FileUtilsTest, DictionaryFilesRoundTripAndOtherRootsAreRefused) {
    ValueMap map{{"coins", Value(12.5)}, {"name", Value("guest")}};
    std::string path = temp_ / "InfoPlayer.plist";
    ASSERT_TRUE(files_->writeValueMapToFile(map, path));
    EXPECT_EQ(files_->getValueMapFromFile(path), map);

    // The first file is complete but has an array at its root, and the second ends inside its
    // dictionary. Both give an empty optional, just as a missing file does.
    put("array.plist", "<plist version=\"1.0\"><array/></plist>");
    put("broken.plist", "<plist version=\"1.0\"><dict>");
    EXPECT_FALSE(files_->getValueMapFromFile("array.plist").has_value());
    EXPECT_FALSE(files_->getValueMapFromFile("broken.plist").has_value());
    EXPECT_FALSE(files_->getValueMapFromFile("missing.plist").has_value());
}

TEST_F(FileUtilsTest, ListsAFolderSortedWithFoldersMarked) {
    put("list/b.txt");
    put("list/a.txt");
    put("list/sub/c.txt");
    // The files were created with b before a, so the order comes from sorting. The listing covers
    // one level only: sub is marked by its trailing slash and c.txt inside it does not appear.
    EXPECT_EQ(files_->listFiles("list"),
              (std::vector<std::string>{temp_ / "list/a.txt", temp_ / "list/b.txt",
                                        temp_ / "list/sub/"}));
    EXPECT_TRUE(files_->listFiles("missing").empty());
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASlash) {
    std::string wanted = temp_ / "data/dir";
    ASSERT_TRUE(files_->setWritablePath(wanted));
    EXPECT_EQ(files_->getWritablePath(), wanted + "/");
    EXPECT_TRUE(files_->isDirectoryExist(wanted));

    // The folder is removed without going through files_, so the getter itself has to notice the
    // loss and create the folder again.
    fs::remove_all(wanted);
    EXPECT_EQ(files_->getWritablePath(), wanted + "/");
    EXPECT_TRUE(files_->isDirectoryExist(wanted)) << "re-created when it went missing";

    EXPECT_FALSE(files_->setWritablePath(put("a-file") + "/below"));
    EXPECT_EQ(files_->getWritablePath(), wanted + "/") << "a failed change keeps the old one";
}

}  // namespace
