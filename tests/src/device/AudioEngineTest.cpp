/*
 * Checks the static audio front end against a recording service: which files and values it passes
 * on, how the on and off switches act on volume, and when it cuts off or holds back an effect. The
 * tests call AudioEngine and then read the calls and volumes that the harness's service recorded.
 * AudioEngine keeps its state in one instance for the whole process, so the fixture destroys it
 * around each test. Time moves only when a test advances the harness, which makes the half-second
 * rule exact.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/AudioEngine.h"
#include "engine/audio/RecordingAudioService.h"
#include "engine/testing/Harness.h"

namespace {

using Operation = engine::AudioCall::Operation;

class AudioEngineTest : public ::testing::Test {
protected:
    // Runs after harness_ is built, and the destructor's body runs before harness_ goes, so the
    // instance is dropped while the audio service still exists.
    AudioEngineTest() { AudioEngine::destroyInstance(); }
    ~AudioEngineTest() override { AudioEngine::destroyInstance(); }

    engine::RecordingAudioService& audio() { return harness_.audio(); }

    engine::testing::Harness harness_;
};

TEST_F(AudioEngineTest, BareNamesPlayTheirMp3Files) {
    AudioEngine::preloadEffect("click");
    AudioEngine::preloadBackgroundMusic("lobby");
    const unsigned effect = AudioEngine::playEffect("coinpackage", 0.5f, false);
    AudioEngine::playBackgroundMusic("lobby", 0.8f);
    AudioEngine::unloadEffect("click");

    // The effect ID 0 is reserved for "nothing was played".
    ASSERT_NE(effect, 0u);
    EXPECT_EQ(audio().callsOf(Operation::PreloadEffect).at(0).file, "click.mp3");
    EXPECT_EQ(audio().callsOf(Operation::PreloadBackgroundMusic).at(0).file, "lobby.mp3");
    EXPECT_EQ(audio().callsOf(Operation::UnloadEffect).at(0).file, "click.mp3");
    const engine::AudioCall play = audio().callsOf(Operation::PlayEffect).at(0);
    EXPECT_EQ(play.file, "coinpackage.mp3");
    EXPECT_FALSE(play.loop);
    // The caller gave only a volume and a loop flag; the volume arrives as gain, while pitch and
    // pan are filled in with neutral values.
    EXPECT_FLOAT_EQ(play.pitch, 1.0f);
    EXPECT_FLOAT_EQ(play.pan, 0.0f);
    EXPECT_FLOAT_EQ(play.gain, 0.5f);
    const engine::AudioCall music = audio().callsOf(Operation::PlayBackgroundMusic).at(0);
    EXPECT_EQ(music.file, "lobby.mp3");
    // Music loops although the caller never asked for it.
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.8f);
}

TEST_F(AudioEngineTest, EffectsSwitchedOffPlaySilentlyUntilSwitchedOn) {
    AudioEngine::setEffectsEnable(false);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f);
    // Switching off works through the service's volume and does not refuse the call, so the caller
    // still gets a usable ID.
    const unsigned effect = AudioEngine::playEffect("click", 1.0f, false);
    EXPECT_NE(effect, 0u) << "the effect still starts, at volume 0";
    EXPECT_TRUE(audio().isEffectSounding(effect));

    AudioEngine::setEffectsEnable(true);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
}

TEST_F(AudioEngineTest, MusicStartedWhileOffIsSilentAndSwitchingOnRestoresItsVolume) {
    AudioEngine::setBackgroundMusicEnable(false);
    // The requested 0.6 is remembered while the service stays at 0, and switching on applies it
    // below without starting the track again.
    AudioEngine::playBackgroundMusic("game", 0.6f);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);

    AudioEngine::setBackgroundMusicEnable(true);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.6f);
    AudioEngine::setBackgroundMusicEnable(false);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying()) << "switched off, the track plays muted";
}

TEST_F(AudioEngineTest, PausedMusicAndEffectsResume) {
    AudioEngine::playBackgroundMusic("lobby", 1.0f);
    AudioEngine::pauseBackgroundMusic();
    AudioEngine::pauseAllEffects();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().areEffectsPaused());

    AudioEngine::resumeBackgroundMusic();
    AudioEngine::resumeAllEffects();
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_FALSE(audio().areEffectsPaused());
    AudioEngine::stopBackgroundMusic(true);
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, TheSeventeenthEffectCutsOffTheOldest) {
    // Played with loop set to true, which keeps it out of the tracked effects: it is the oldest
    // sound here, yet it takes no place among them.
    const unsigned untracked = AudioEngine::playEffect("untracked", 1.0f, true);
    std::vector<unsigned> effects;
    // Fills the tracking list exactly to its limit, so no effect has been stopped yet.
    for (std::size_t index = 0; index < AudioEngine::kMaxTrackedEffects; ++index) {
        effects.push_back(AudioEngine::playEffect("spin", 1.0f, false));
    }
    EXPECT_TRUE(audio().callsOf(Operation::StopEffect).empty());

    const unsigned seventeenth = AudioEngine::playEffect("spin", 1.0f, false);
    ASSERT_EQ(audio().callsOf(Operation::StopEffect).size(), 1u);
    EXPECT_EQ(audio().callsOf(Operation::StopEffect)[0].effectId, effects.front());
    EXPECT_FALSE(audio().isEffectSounding(effects.front()));
    EXPECT_TRUE(audio().isEffectSounding(effects[1]));
    EXPECT_TRUE(audio().isEffectSounding(seventeenth));
    EXPECT_TRUE(audio().isEffectSounding(untracked)) << "an untracked effect is never cut off";

    // One more effect cuts off the second oldest, so the order is that of starting and each new
    // effect costs one old one.
    AudioEngine::playEffect("spin", 1.0f, false);
    EXPECT_EQ(audio().callsOf(Operation::StopEffect).back().effectId, effects[1]);
}

TEST_F(AudioEngineTest, OneByOneKeepsAnEffectFromRestartingWithinHalfASecond) {
    EXPECT_TRUE(AudioEngine::playEffectOneByOne("coinpackage", 1.0f));
    // The refused call at 0.25 s does not restart the wait, which counts from the last start that
    // played. At 0.5 s exactly the effect is still held back, and one frame later it plays.
    harness_.advance(0.25);
    EXPECT_FALSE(AudioEngine::playEffectOneByOne("coinpackage", 1.0f));
    EXPECT_TRUE(AudioEngine::playEffectOneByOne("addcoins", 1.0f)) << "each effect on its own";
    harness_.advance(0.25);
    EXPECT_FALSE(AudioEngine::playEffectOneByOne("coinpackage", 1.0f)) << "at exactly 0.5 s";
    harness_.stepFrames(1);
    EXPECT_TRUE(AudioEngine::playEffectOneByOne("coinpackage", 1.0f));

    // Only the starts that were allowed reached the service; the two refused calls left no trace.
    EXPECT_EQ(audio().playedEffects(),
              (std::vector<std::string>{"coinpackage.mp3", "addcoins.mp3", "coinpackage.mp3"}));
}

TEST_F(AudioEngineTest, OneByOneThatPlaysNothingReportsFalseAndKeepsNoStartTime) {
    // Without a service the call cannot play. If it noted a start time all the same, the retry
    // below, with no time passed, would be refused.
    engine::AudioService::setCurrent(nullptr);
    EXPECT_FALSE(AudioEngine::playEffectOneByOne("coinpackage", 1.0f));
    engine::AudioService::setCurrent(&audio());
    EXPECT_TRUE(AudioEngine::playEffectOneByOne("coinpackage", 1.0f))
        << "nothing played before, so nothing holds the effect back";
    EXPECT_EQ(audio().playedEffects(), (std::vector<std::string>{"coinpackage.mp3"}));
}

TEST_F(AudioEngineTest, StoppingAllEffectsLetsTheNextOneByOnePlayAtOnce) {
    const unsigned first = AudioEngine::playEffect("click", 1.0f, false);
    EXPECT_TRUE(AudioEngine::playEffectOneByOne("coinpackage", 1.0f));
    AudioEngine::stopAllEffects();
    EXPECT_FALSE(audio().isEffectSounding(first));
    // No time has passed since the first start, so this plays only because stopping all effects
    // also forgets the start times.
    EXPECT_TRUE(AudioEngine::playEffectOneByOne("coinpackage", 1.0f));
}

// Uses no fixture, since the harness would install a service. Each call must then be harmless: an
// ID of 0 for the effect and no music reported as playing.
TEST(AudioEngineWithoutServiceTest, DoesNothingWhileNoServiceIsInstalled) {
    AudioEngine::destroyInstance();
    EXPECT_EQ(AudioEngine::playEffect("click", 1.0f, false), 0u);
    AudioEngine::playBackgroundMusic("lobby", 1.0f);
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::destroyInstance();
}

}  // namespace
