/*
 * Runs the SDL audio service without sound hardware and checks its effects, music, load counts,
 * volumes and log lines. Before each test the fixture names a driver that SDL cannot find and
 * writes a short tone file to a temporary directory, so the service opens on SDL's silent driver
 * but still loads and plays real data. The environment must be set before a service is
 * constructed, which is why the tests create theirs in the body and not in the fixture.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/SdlAudioService.h"
#include "engine/testing/LogCapture.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

// Writes the lowest byte first, as WAV files need on any host. The rate 22050 is 0x5622 and goes
// out in four bytes as 22 56 00 00.
void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int byte = 0; byte < bytes; ++byte) {
        out.put(static_cast<char>((value >> (8 * byte)) & 0xFFu));
    }
}

// A mono 16-bit PCM WAV file of a sine tone.
void writeToneWav(const std::string& path, double seconds) {
    constexpr std::uint32_t kRate = 22050;
    // The fraction of a frame is cut off. Two seconds give 44100 frames, so 88200 bytes of
    // samples.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight-byte header: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus two bytes per frame.
    putLittleEndian(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);         // format chunk size
    putLittleEndian(out, 1, 2);          // PCM
    putLittleEndian(out, 1, 2);          // channels
    putLittleEndian(out, kRate, 4);      // frame rate
    putLittleEndian(out, kRate * 2, 4);  // bytes per second
    putLittleEndian(out, 2, 2);          // bytes per frame
    putLittleEndian(out, 16, 2);         // bits per sample
    out.write("data", 4);
    putLittleEndian(out, frames * 2, 4);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double phase = 2.0 * std::numbers::pi * 440.0 * frame / kRate;
        // Negative samples wrap to their two's-complement pattern in the unsigned type, which is
        // how 16-bit PCM stores them. A peak of 8000 stays well inside the 16-bit range.
        putLittleEndian(out, static_cast<std::uint16_t>(std::lround(8000.0 * std::sin(phase))), 2);
    }
}

// Each test runs as its own process; a driver name SDL does not know forces the fallback.
class SdlAudioServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        // Two seconds are long enough for a sound that does not loop to be still playing when a
        // test checks it.
        writeToneWav(tone_, 2.0);
    }
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }

    TemporaryDirectory directory_;
    // Must stay below directory_: members are initialised in declaration order, and the path is
    // built from the directory.
    const std::string tone_ = directory_ / "tone.wav";
};

TEST_F(SdlAudioServiceTest, FallsBackToTheSilentDriver) {
    SdlAudioService audio;
    ASSERT_TRUE(audio.isOpen());
    EXPECT_EQ(audio.driverName(), "dummy");
}

TEST_F(SdlAudioServiceTest, PlaysAndStopsEffects) {
    SdlAudioService audio;
    audio.preloadEffect(tone_);
    const unsigned first = audio.playEffect(tone_, false, 1.0f, 0.0f, 1.0f);
    // At double pitch the tone would last one second; looping keeps it on its channel for the
    // checks below.
    const unsigned second = audio.playEffect(tone_, true, 2.0f, -1.0f, 0.5f);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));

    // Stopping works by handle, so the second sound of the same file keeps playing.
    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(second)) << "a paused effect still holds its channel";
    audio.resumeAllEffects();
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
}

TEST_F(SdlAudioServiceTest, UnloadingStopsTheEffectsSounds) {
    SdlAudioService audio;
    const unsigned plain = audio.playEffect(tone_, true, 1.0f, 0.0f, 1.0f);
    // A sound played at another pitch must still be tied to its file, so that unloading the file
    // stops it together with the plain one.
    const unsigned pitched = audio.playEffect(tone_, true, 0.5f, 0.0f, 1.0f);
    audio.unloadEffect(tone_);
    EXPECT_FALSE(audio.isEffectPlaying(plain));
    EXPECT_FALSE(audio.isEffectPlaying(pitched));
    EXPECT_NE(audio.playEffect(tone_, false, 1.0f, 0.0f, 1.0f), 0u) << "loads again on demand";
}

TEST_F(SdlAudioServiceTest, CountsTheEffectsHeldUntilUnloadedOrEnded) {
    SdlAudioService audio;
    const std::string other = directory_ / "other.wav";
    writeToneWav(other, 0.5);
    audio.preloadEffect(tone_);
    audio.preloadEffect(tone_);
    audio.playEffect(other, false, 1.5f, 0.0f, 1.0f);
    // The repeated preload adds nothing, and the pitched play of the other file counts once,
    // without an extra entry for its shifted samples.
    EXPECT_EQ(audio.getLoadedEffectCount(), 2u) << "a preload and a first play load one each";
    audio.unloadEffect(tone_);
    EXPECT_EQ(audio.getLoadedEffectCount(), 1u);
    audio.end();
    EXPECT_EQ(audio.getLoadedEffectCount(), 0u);
}

// Effects and music, played or preloaded, must report an absent file in the same way: one line in
// the log and no exception or sound.
TEST_F(SdlAudioServiceTest, EachMissingSoundIsOneLineAndPlaysNothing) {
    SdlAudioService audio;
    const std::string missing = directory_ / "missing.wav";
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"effect", [&] { EXPECT_EQ(audio.playEffect(missing, false, 1.0f, 0.0f, 1.0f), 0u); }},
        {"preloaded effect", [&] { audio.preloadEffect(missing); }},
        {"music", [&] { audio.playBackgroundMusic(missing, true); }},
        {"preloaded music", [&] { audio.preloadBackgroundMusic(missing); }},
    };
    for (const Case& sound : cases) {
        SCOPED_TRACE(sound.what);
        // A new capture for each case, so the exact comparison below also fails if a line is
        // logged twice.
        testing::LogCapture capture;
        sound.call();
        EXPECT_EQ(capture.missing(), std::vector<std::string>{"sound: " + missing});
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    }
    // Stopping handles that were never given out, including 0 from a failed play, must be
    // harmless. A caller need not check the result before stopping.
    audio.stopEffect(0);
    audio.stopEffect(12345);
}

TEST_F(SdlAudioServiceTest, AFileThatIsNoSoundIsAWarningButNotMissing) {
    SdlAudioService audio;
    const std::string text = directory_ / "text.wav";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // service opens it.
    std::ofstream(text) << "not a sound";
    testing::LogCapture capture;
    EXPECT_EQ(audio.playEffect(text, false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_TRUE(capture.missing().empty());
    // The file exists, so the failure is logged as one ordinary line and is not listed among the
    // missing files.
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(SdlAudioServiceTest, MusicPlaysPausesResumesAndStops) {
    SdlAudioService audio;
    audio.setBackgroundMusicVolume(0.0f);
    audio.playBackgroundMusic(tone_, true);
    // Whether music plays depends on play, pause and stop, not on its volume.
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "muted music keeps playing";
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Passing true also releases the track's data, so the play below has to load the file again.
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(tone_, false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "a released track loads again";
    audio.end();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioServiceTest, VolumesAreKeptWithinZeroAndOne) {
    SdlAudioService audio;
    audio.setEffectsVolume(2.0f);
    audio.setBackgroundMusicVolume(-0.5f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
}

}  // namespace
}  // namespace engine
