/*
 * Plays clips through a silent backend and checks which ones it reports as audible after each
 * call. Sound effects and music run on separate channels, each with its own pause, stop and
 * resume, and they differ in one point: Stop takes the clip off the effects channel but leaves it
 * on the music channel, which decides what a later Resume can play.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/content/ResourceFiles.h"
#include "engine/store/PrefStore.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"

using namespace App;
using Strings = std::vector<std::string>;

namespace {

struct AudioFixture : ::testing::Test {
    std::unique_ptr<Engine::World> world;
    ManagerAudio* audio = nullptr;
    const Engine::AudioClip* loop = nullptr;
    const Engine::AudioClip* shot = nullptr;

    // The silent backend is set before the clips and the world are made, and one frame runs so
    // that the component is set up before a test calls it.
    void SetUp() override {
        GameTest::UseSourceResources();
        Engine::PrefStore::SetCurrent(nullptr);
        Engine::Audio::SetBackend(std::make_unique<Engine::SilentAudio>());
        loop = Engine::AudioClip::Load("Audio/shoot_hammer");
        shot = Engine::AudioClip::Load("Audio/explosion");
        ASSERT_TRUE(loop && shot);
        world = std::make_unique<Engine::World>();
        audio = world->CreateObject("Managers")->AddComponent<ManagerAudio>();
        world->Frame(GameTest::kFrame);
    }
    void TearDown() override {
        // The world goes first, so its audio components are torn down while the backend still
        // exists.
        world.reset();
        Engine::Audio::SetBackend(nullptr);
    }
    Strings Audible() const { return Engine::Audio::Recorder()->Audible(); }
};

}  // namespace

TEST_F(AudioFixture, ALoopSurvivesPauseAndResumeButNotStop) {
    audio->PlayAudio(loop, true);
    EXPECT_EQ(Audible(), (Strings{"Audio/shoot_hammer"}));
    audio->SetAudioState(AudioState::Pause);
    EXPECT_TRUE(Audible().empty());
    audio->SetAudioState(AudioState::Resume);
    EXPECT_EQ(Audible(), (Strings{"Audio/shoot_hammer"})) << "the loop carries on";
    // 180 frames are 3 s, longer than the clip, so a sound that played just once would have ended.
    GameTest::RunFrames(*world, 60 * 3);  // the fire loop lasts 2.2 s
    EXPECT_EQ(Audible(), (Strings{"Audio/shoot_hammer"})) << "still looping after its length";

    audio->SetAudioState(AudioState::Stop);
    EXPECT_TRUE(Audible().empty());
    EXPECT_EQ(audio->_audio->clip(), nullptr) << "the channel is left without a clip";
    audio->SetAudioState(AudioState::Resume);
    EXPECT_TRUE(Audible().empty()) << "so Resume plays nothing";
}

TEST_F(AudioFixture, OneShotsPlayOverTheLoopAndAnEmptyLoopSilencesIt) {
    audio->PlayAudio(loop, true);
    audio->PlayAudio(shot, false);
    EXPECT_EQ(Audible(), (Strings{"Audio/shoot_hammer", "Audio/explosion"}));
    // A null clip with the loop flag ends the loop; without the flag, as further down, it changes
    // nothing.
    audio->PlayAudio(nullptr, true);
    EXPECT_EQ(Audible(), (Strings{"Audio/explosion"})) << "the one-shot plays out";
    audio->PlayAudio(nullptr, false);  // no clip, no loop: nothing at all
    EXPECT_EQ(Audible(), (Strings{"Audio/explosion"}));
}

// An explosion clip stands in for music, so the two channels can be told apart by name: pausing
// the effects leaves it as the one audible clip.
TEST_F(AudioFixture, MusicHasItsOwnChannelAndKeepsItsClipWhenStopped) {
    audio->PlayAudio(loop, true);
    audio->PlayMusic(shot);
    audio->SetAudioState(AudioState::Pause);
    EXPECT_EQ(Audible(), (Strings{"Audio/explosion"}));
    audio->SetMusicState(AudioState::Stop);
    EXPECT_TRUE(Audible().empty());
    audio->SetMusicState(AudioState::Resume);
    EXPECT_EQ(Audible(), (Strings{"Audio/explosion"})) << "Resume plays the music again";
}

TEST_F(AudioFixture, VolumesComeFromTheSavedSettings) {
    // The settings object is made after the audio one and no frame runs in between, so the volumes
    // arrive through the explicit update call. The two values differ, so swapped channels would
    // fail.
    Engine::GameObject* o = world->CreateObject("data");
    auto* data = o->AddComponent<ManagerData>();
    data->_soundVolume = 0.25f;
    data->_musicVolume = 0.5f;
    audio->UpdateAudioVolume();
    EXPECT_FLOAT_EQ(audio->_audio->volume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->_music->volume(), 0.5f);
}
