/*
 * Checks the audio service that plays nothing but writes down its calls, and that its answers
 * follow those calls as a playing service's would. Two kinds of state are tested side by side: the
 * call history, which keeps arguments as they were given, and the current state of music, effects
 * and volumes, which changes with each call. The last test covers the slot that holds the current
 * service.
 */
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioService.h"

namespace engine {
namespace {

using Operation = AudioCall::Operation;

TEST(RecordingAudioServiceTest, RecordsEveryCallWithItsArguments) {
    RecordingAudioService audio;
    audio.preloadEffect("click.mp3");
    const unsigned id = audio.playEffect("click.mp3", true, 1.5f, -0.5f, 0.4f);
    audio.setEffectsVolume(0.0f);
    audio.stopEffect(id);
    audio.playBackgroundMusic("bgm.mp3", true);
    audio.stopBackgroundMusic(true);
    audio.end();

    const std::vector<AudioCall>& calls = audio.calls();
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].operation, Operation::PreloadEffect);
    EXPECT_EQ(calls[0].file, "click.mp3");
    EXPECT_EQ(calls[1].operation, Operation::PlayEffect);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_FLOAT_EQ(calls[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(calls[1].gain, 0.4f);
    // The handle returned to the caller is stored with the play call, so a later stop can be
    // matched to it, as with calls[3].
    EXPECT_EQ(calls[1].effectId, id);
    EXPECT_EQ(calls[2].operation, Operation::SetEffectsVolume);
    EXPECT_FLOAT_EQ(calls[2].volume, 0.0f);
    EXPECT_EQ(calls[3].operation, Operation::StopEffect);
    EXPECT_EQ(calls[3].effectId, id);
    EXPECT_EQ(calls[4].file, "bgm.mp3");
    EXPECT_TRUE(calls[4].loop);
    EXPECT_TRUE(calls[5].releaseData);
    EXPECT_EQ(calls[6].operation, Operation::End);
}

TEST(RecordingAudioServiceTest, MusicStateFollowsPlayPauseResumeStop) {
    RecordingAudioService audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Pause and resume without a track must not leave the service believing that music plays.
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resuming nothing starts nothing";
    audio.playBackgroundMusic("bgm.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The file name outlives the stop, so a test can still ask what was played last.
    EXPECT_EQ(audio.backgroundMusicFile(), "bgm.mp3");
}

TEST(RecordingAudioServiceTest, EffectsSoundUntilStoppedUnloadedOrEnded) {
    RecordingAudioService audio;
    const unsigned first = audio.playEffect("a.mp3", false, 1.0f, 0.0f, 1.0f);
    const unsigned second = audio.playEffect("b.mp3", false, 1.0f, 0.0f, 1.0f);
    const unsigned third = audio.playEffect("a.mp3", false, 1.0f, 0.0f, 1.0f);
    // Zero is not a valid handle, so a caller can use it to mean that nothing was played.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);

    // Unloading works by file and ends both sounds of a.mp3, while b.mp3 goes on.
    audio.unloadEffect("a.mp3");
    EXPECT_FALSE(audio.isEffectSounding(first));
    EXPECT_TRUE(audio.isEffectSounding(second));
    EXPECT_FALSE(audio.isEffectSounding(third));

    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectSounding(second));
    // The history keeps order and repeats, and stopping or unloading a sound does not remove its
    // entry.
    EXPECT_EQ(audio.playedEffects(), (std::vector<std::string>{"a.mp3", "b.mp3", "a.mp3"}));
    EXPECT_EQ(audio.callsOf(Operation::PlayEffect).size(), 3u);
}

TEST(RecordingAudioServiceTest, CountsLoadedEffectsAsARealServiceDoes) {
    RecordingAudioService audio;
    audio.preloadEffect("a.mp3");
    audio.playEffect("a.mp3", false, 1.0f, 0.0f, 1.0f);
    audio.playEffect("b.mp3", false, 1.0f, 0.0f, 1.0f);
    // Files are counted, not calls: a.mp3 is preloaded and then played but counts once, and b.mp3
    // is loaded by its first play.
    EXPECT_EQ(audio.getLoadedEffectCount(), 2u);
    audio.unloadEffect("a.mp3");
    // Unloading a file that was never loaded must not lower the count, which goes from 2 to 1
    // through a.mp3 alone.
    audio.unloadEffect("never-loaded.mp3");
    EXPECT_EQ(audio.getLoadedEffectCount(), 1u);
    audio.end();
    EXPECT_EQ(audio.getLoadedEffectCount(), 0u);
}

TEST(RecordingAudioServiceTest, VolumesAreKeptWithinZeroAndOne) {
    RecordingAudioService audio;
    audio.setBackgroundMusicVolume(1.5f);
    audio.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
    // The stored volume is limited to 1, but the history keeps the 1.5 that was asked for, so a
    // test can still see an out-of-range request.
    EXPECT_FLOAT_EQ(audio.calls()[0].volume, 1.5f) << "the call is recorded as made";
}

TEST(AudioServiceTest, InstallsOneCurrentService) {
    RecordingAudioService audio;
    AudioService::setCurrent(&audio);
    EXPECT_TRUE(AudioService::hasCurrent());
    EXPECT_EQ(&AudioService::current(), &audio);
    // The service is a local object, so the slot has to be cleared before the object goes out of
    // scope.
    AudioService::setCurrent(nullptr);
    EXPECT_FALSE(AudioService::hasCurrent());
}

}  // namespace
}  // namespace engine
