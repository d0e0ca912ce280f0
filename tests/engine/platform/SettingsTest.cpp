/*
 * Checks the persistent key-value store through its file: values survive a restart once flushed,
 * and a write that stops half way or a damaged file never costs the previous contents. Each test
 * points FileUtils at its own temporary directory, after which the Settings singleton loads from
 * there on first use. Changes live in memory until flush(), which writes a temporary file and
 * renames it over the real one. A step gate lets a test stop that sequence at a chosen point.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFileWriter;
using engine::FileUtils;
using engine::Settings;

// A file that cannot be opened reads as an empty string.
std::string contentsOf(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement, before a store reads the file.
void writeRaw(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class SettingsTest : public ::testing::Test {
protected:
    // The writable path has to be set before the store is first asked for, because that is when it
    // picks its file. Destroying the instance drops one left from before with another path.
    void SetUp() override {
        ASSERT_TRUE(FileUtils::getInstance()->setWritablePath(temp_.path().string()));
        Settings::destroyInstance();
    }
    // Runs while temp_ still exists. Dropping both singletons keeps the next test from inheriting
    // a path to a directory that is about to be deleted.
    void TearDown() override {
        Settings::destroyInstance();
        FileUtils::destroyInstance();
    }

    // A fresh store read from the file, as after a restart of the program.
    Settings* reloaded() {
        // Pointers obtained earlier dangle after this, so tests assign the result back to their
        // own variable. Changes not yet flushed are gone.
        Settings::destroyInstance();
        return Settings::getInstance();
    }

    std::string filePath() const { return temp_ / Settings::kFileName; }

    TemporaryDirectory temp_;
};

TEST_F(SettingsTest, AbsentKeysGiveTheirDefaults) {
    Settings* settings = Settings::getInstance();
    // Confirms that the store really uses the test's directory, on which the other tests rely.
    EXPECT_EQ(settings->getFilePath(), filePath());
    EXPECT_FALSE(settings->contains("InfoPlayer"));
    EXPECT_EQ(settings->getString("InfoPlayer"), "");
    EXPECT_EQ(settings->getString("InfoPlayer", "none"), "none");
    EXPECT_TRUE(settings->getBool("sound", true));
    EXPECT_EQ(settings->getInt("lines", 243), 243);
    EXPECT_EQ(settings->getDouble("volume", 0.5), 0.5);
}

TEST_F(SettingsTest, ValuesKeepTheirTypesAcrossARestart) {
    Settings* settings = Settings::getInstance();
    settings->setBool("sound", false);
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a double
    // anywhere would give ...992.
    settings->setInt("exp", 9007199254740993);
    settings->setDouble("volume", 0.1);
    settings->setString("InfoPlayer", "3f2a<&>\"digest\" 中文");
    settings->setString("removed", "soon");
    settings->remove("removed");
    ASSERT_TRUE(settings->flush());
    // After a completed flush the temporary file has become the real one, so nothing may be left
    // under its name.
    EXPECT_FALSE(fs::exists(AtomicFileWriter::temporaryPathFor(filePath())));

    settings = reloaded();
    EXPECT_FALSE(settings->getBool("sound", true));
    EXPECT_EQ(settings->getInt("exp"), 9007199254740993);
    EXPECT_EQ(settings->getDouble("volume"), 0.1);
    EXPECT_EQ(settings->getString("InfoPlayer"), "3f2a<&>\"digest\" 中文");
    EXPECT_FALSE(settings->contains("removed"));
    EXPECT_EQ(settings->getString("exp"), "9007199254740993") << "getters convert";
}

TEST_F(SettingsTest, UnflushedChangesAreLostAndLoadPointsAtAnotherDirectory) {
    Settings* settings = Settings::getInstance();
    settings->setInt("kept", 1);
    ASSERT_TRUE(settings->flush());
    // Both changes come after the flush: one overwrites a stored key, the other adds a new one.
    // Loading the same directory must undo both, so "kept" goes from 2 back to 1.
    settings->setInt("kept", 2);
    settings->setInt("lost", 3);

    settings->load(temp_.path().string());
    EXPECT_EQ(settings->getInt("kept"), 1);
    EXPECT_FALSE(settings->contains("lost"));

    TemporaryDirectory other;
    // The directory does not exist yet. Loading from it gives an empty store, and the folders
    // appear with the flush.
    settings->load(other / "created/on/flush");
    EXPECT_FALSE(settings->contains("kept"));
    settings->setBool("other", true);
    ASSERT_TRUE(settings->flush());
    EXPECT_TRUE(fs::exists(other / "created/on/flush/Settings.xml"));
}

TEST_F(SettingsTest, ACrashBetweenTheTemporaryFileAndTheRenameKeepsThePreviousFile) {
    Settings* settings = Settings::getInstance();
    settings->setString("InfoPlayer", "old digest");
    ASSERT_TRUE(settings->flush());
    std::string before = contentsOf(filePath());

    settings->setString("InfoPlayer", "new digest");
    // The gate is asked before a step and false stops the write there. Refusing just the rename
    // leaves a written temporary file beside an untouched real one, as a crash at that moment
    // would.
    settings->setWriteStepGate(
        [](AtomicFileWriter::Step step) { return step != AtomicFileWriter::Step::Rename; });
    EXPECT_FALSE(settings->flush());
    EXPECT_EQ(contentsOf(filePath()), before);
    EXPECT_TRUE(fs::exists(AtomicFileWriter::temporaryPathFor(filePath())));

    settings = reloaded();
    EXPECT_EQ(settings->getString("InfoPlayer"), "old digest");
    EXPECT_FALSE(fs::exists(AtomicFileWriter::temporaryPathFor(filePath())))
        << "the leftover temporary file is cleaned on load";
}

TEST_F(SettingsTest, ACorruptFileLoadsEmptyAndSurvivesUntilTheNextGoodFlush) {
    const std::string garbage = "<plist version=\"1.0\"><dict><key>half";
    writeRaw(filePath(), garbage);

    // The text breaks off inside a key. Nothing is salvaged from it: the store starts empty and
    // remembers that the file was corrupt.
    Settings* settings = Settings::getInstance();
    EXPECT_TRUE(settings->loadedCorruptFile());
    EXPECT_FALSE(settings->contains("half"));
    // With no change pending, flush succeeds without touching the disk, so merely starting the
    // program does not replace the damaged file.
    EXPECT_TRUE(settings->flush()) << "nothing changed, nothing written";
    EXPECT_EQ(contentsOf(filePath()), garbage);

    settings->setInt("fresh", 1);
    // Stops at an earlier step than the crash test above, before the real file has been replaced.
    settings->setWriteStepGate(
        [](AtomicFileWriter::Step step) { return step != AtomicFileWriter::Step::SyncTemporary; });
    EXPECT_FALSE(settings->flush());
    EXPECT_EQ(contentsOf(filePath()), garbage) << "a failed flush does not destroy it";

    // An empty gate lets the steps run again. The change from the failed flush is still pending,
    // so "fresh" need not be set a second time.
    settings->setWriteStepGate({});
    ASSERT_TRUE(settings->flush());
    EXPECT_FALSE(settings->loadedCorruptFile());
    EXPECT_EQ(contentsOf(filePath() + ".corrupt"), garbage) << "kept aside for inspection";
    EXPECT_EQ(reloaded()->getInt("fresh"), 1);
}

// Well-formed XML is not enough: keys need a dictionary at the root, so an array counts as
// corrupt.
TEST_F(SettingsTest, AFileWhoseRootIsNotADictionaryIsCorrupt) {
    writeRaw(filePath(), "<plist version=\"1.0\"><array><string>x</string></array></plist>");
    EXPECT_TRUE(Settings::getInstance()->loadedCorruptFile());
    // An existing file of zero bytes is corrupt too. It needs reloaded(), since the current store
    // has already read the previous text.
    writeRaw(filePath(), "");
    EXPECT_TRUE(reloaded()->loadedCorruptFile());
}

}  // namespace
