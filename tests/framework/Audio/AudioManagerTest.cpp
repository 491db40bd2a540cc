/*
 * Checks the audio managers against a recording backend, by comparing effective volumes, audible
 * clips and the number of writes to the data store. The fixture installs the process-wide pieces
 * first (components, resource root, preference store, backend) and then a world. A test builds a
 * manager with Make and pumps frames through Initialize before it expects playback. Managers made
 * in one test share a counting data store and a key, so settings saved by the first are read by
 * the next. The test of the manager that plays nothing stands outside the fixture and sets up its
 * own backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/audio/AudioBackend.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "framework/Audio/AudioInfo.h"
#include "framework/Audio/AudioManager.h"
#include "framework/Audio/NullAudioManager.h"
#include "framework/Audio/ScriptableAudioInfo.h"
#include "framework/Data/JsonDataManager.h"
#include "framework/Services/ArgumentMissingError.h"
#include "framework/Services/FrameworkComponents.h"

namespace {

namespace fs = std::filesystem;
using namespace Halvorin;

// Home and Tap both have the value 0, so an id built from the number alone would mix up the music
// track with the effect.
enum class Track { Home, Battle };
enum class Sfx { Tap, Coin };

constexpr const char* kKey = "audio";
constexpr const char* kMusic = "Audio/Music/home";
constexpr const char* kTap = "Audio/tap";

// The JSON store, counting what is written through it.
class CountingDataManager final : public IDataManager {
public:
    Engine::Task<void> Initialize() override { return _inner.Initialize(); }
    std::optional<nlohmann::json> GetJson(const std::string& key) override {
        return _inner.GetJson(key);
    }
    void SetJson(const std::string& key, const nlohmann::json& value) override {
        // Counted before forwarding, so the count is of calls, whether or not the value differs
        // from what is stored.
        ++saves;
        _inner.SetJson(key, value);
    }
    int saves = 0;

private:
    JsonDataManager _inner;
};

// A world over the source tree's resources, a fresh preference store and a silent recorder.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterEngineComponents();
        RegisterFrameworkComponents();
        // The root is shared by the whole process, so the old one is remembered before it is
        // replaced and TearDown puts it back.
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(VELMORA_SOURCE_RESOURCES);
        _store = std::make_unique<Engine::PrefStore>(_dir.string());
        Engine::PrefStore::SetCurrent(_store.get());
        Engine::Audio::SetBackend(std::make_unique<Engine::SilentAudio>());
        Engine::Log::SetStderrEnabled(false);
        _world = std::make_unique<Engine::World>();
    }
    void TearDown() override {
        // The world goes first, while the backend and the preference store its objects may still
        // use are in place. The store is destroyed only after it has stopped being the current
        // one.
        _world.reset();
        Engine::AsyncLoop::Reset();
        Engine::Log::SetStderrEnabled(true);
        Engine::Audio::SetBackend(nullptr);
        Engine::PrefStore::SetCurrent(nullptr);
        _store.reset();
        Engine::Resources::SetRoot(_previousRoot);
    }

    // The default clips have different volumes of their own, 0.8 and 0.5, so a mix-up of the two
    // shows in the expected products. Passing a map replaces both entries; it does not add to
    // them.
    std::unique_ptr<AudioManager> Make(std::map<AudioId, std::shared_ptr<IAudioInfo>> infos = {
                                           {Track::Home, std::make_shared<AudioInfo>(kMusic, 0.8f)},
                                           {Sfx::Tap, std::make_shared<AudioInfo>(kTap, 0.5f)},
                                       }) {
        return std::make_unique<AudioManager>(_data, kKey, std::move(infos));
    }

    // Runs frames until the initialisation ends; answers it.
    Engine::Task<void> Initialize(AudioManager& manager) {
        // Initialisation may need several frames, so the world is stepped until the task ends. The
        // limit of 10 frames turns a task that never ends into a failed expectation instead of a
        // hang. A fault is not raised here: the caller sees it through Result() or IsFaulted().
        Engine::Task<void> task = manager.Initialize();
        for (int i = 0; i < 10 && !task.IsDone(); ++i)
            _world->Frame(1.0f / 60);
        EXPECT_TRUE(task.IsDone());
        return task;
    }

    // Dereferences the installed recorder, so a SilentAudio backend must be set, as SetUp does.
    static Engine::SilentAudio& Recorder() { return *Engine::Audio::Recorder(); }
    static bool Audible(const std::string& clip) {
        const auto audible = Recorder().Audible();
        return std::find(audible.begin(), audible.end(), clip) != audible.end();
    }
    // Looks at the world's root objects only; a player placed under a parent would not be counted.
    int Count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(_world->Roots().begin(), _world->Roots().end(),
                          [&](const Engine::GameObject* o) { return o->name() == name; }));
    }

    // Members are destroyed in reverse order, so the folder outlives the store that was opened on
    // its path.
    TempFolder _dir{"velmora-audio"};
    std::string _previousRoot;
    std::unique_ptr<Engine::PrefStore> _store;
    std::unique_ptr<Engine::World> _world;
    std::shared_ptr<CountingDataManager> _data = std::make_shared<CountingDataManager>();
};

TEST_F(AudioManagerTest, FirstRunPlaysAtFullVolumeAndSavesOnlyRealChanges) {
    auto manager = Make();
    Initialize(*manager).Result();
    EXPECT_TRUE(manager->Initialize().IsDone());  // the same, finished task
    EXPECT_EQ(Count("MusicPlayer"), 1);
    EXPECT_EQ(Count("SoundPlayer"), 1);
    EXPECT_TRUE(manager->MusicPlayer()->gameObject().IsPersistent());
    EXPECT_TRUE(manager->IsMusicEnabled());
    EXPECT_TRUE(manager->IsSoundEnabled());
    EXPECT_EQ(manager->MusicVolume(), 1.0f);
    EXPECT_EQ(manager->SoundVolume(), 1.0f);
    // Starting with nothing stored must not write the defaults back; the key appears with the
    // first real change.
    EXPECT_FALSE(_store->HasKey(kKey));

    // Two enumerations' first values are different ids; each clip plays at its own volume.
    manager->PlayMusic(Track::Home, 1);
    manager->PlaySound(Sfx::Tap, 0.5f);
    // Both channels are at 1, so music gives 1 * 0.8 = 0.8, and the effect, asked for at half
    // volume, gives 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Recorder().VolumeOf(kMusic), 0.8f);
    EXPECT_FLOAT_EQ(Recorder().VolumeOf(kTap), 0.25f);
    ASSERT_FALSE(Recorder().played().empty());
    EXPECT_TRUE(Recorder().played().front().loop) << "music loops";
    EXPECT_FALSE(Recorder().played().back().loop) << "effects do not";

    // Equal values save nothing; a value within a millionth of the current one neither.
    manager->SetIsMusicEnabled(true);
    manager->SetSoundVolume(1);
    EXPECT_EQ(_data->saves, 0);
    // The first call changes 1 to 0.5 and saves. The second differs by about 0.4e-6, below the
    // tolerance, so the count stays at 1. Floats near 0.5 are about 6e-8 apart, so the two values
    // really are different and a plain equality test would have saved again.
    manager->SetMusicVolume(0.5f);
    manager->SetMusicVolume(0.5f + 0.4e-6f);
    EXPECT_EQ(_data->saves, 1);
    // The track is already playing and follows the channel at once: 0.5 * 0.8 = 0.4, with no new
    // PlayMusic call.
    EXPECT_FLOAT_EQ(Recorder().VolumeOf(kMusic), 0.4f) << "channel volume times track volume";
    manager->SetMusicVolume(0.6f);
    EXPECT_EQ(_data->saves, 2);
}

TEST_F(AudioManagerTest, SettingsCarryOverToTheNextRunThroughTheDataStore) {
    {
        // The inner scope ends the first manager before the next one is made, so what carries over
        // must come from the store.
        auto first = Make();
        Initialize(*first).Result();
        first->SetIsMusicEnabled(false);
        first->SetSoundVolume(0.25f);
    }
    // The text is parsed before comparing, so member order and spacing in the stored string do not
    // matter. All four members are written, including the two that were never changed.
    EXPECT_EQ(nlohmann::json::parse(_store->GetString(kKey)),
              (nlohmann::json{{"music_enabled", false},
                              {"sound_enabled", true},
                              {"music_volume", 1.0},
                              {"sound_volume", 0.25}}));
    _world = std::make_unique<Engine::World>();
    auto next = Make();
    Initialize(*next).Result();
    EXPECT_FALSE(next->IsMusicEnabled());
    EXPECT_EQ(next->SoundVolume(), 0.25f);
    next->PlayMusic(Track::Home, 1);
    next->PlaySound(Sfx::Tap, 1);
    EXPECT_EQ(Recorder().VolumeOf(kMusic), 0.0f) << "music off: the music player is muted";
    // The restored channel volume times the clip's own: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(Recorder().VolumeOf(kTap), 0.125f);
}

TEST_F(AudioManagerTest, UnreadableSettingsFallBackToTheDefaultsWithOneErrorNamingTheKey) {
    struct Case {
        std::string stored;
        bool error;
        AudioManager::Data expected;
    };
    // In turn: cut-off text, an array in place of an object, a wrong type and a null. In the third
    // case music_enabled is readable, yet it is dropped together with the bad volume: one bad
    // member sends all four values back to the defaults. A missing member is no error and takes
    // its own default.
    const std::vector<Case> cases = {
        {R"({"music_enabled": tru)", true, {}},
        {R"([true, true, 1, 1])", true, {}},
        {R"({"music_enabled": false, "music_volume": "loud"})", true, {}},
        {R"({"music_enabled": null})", true, {}},
        // A record saved with fewer members keeps what it has.
        {R"({"music_enabled": false, "sound_volume": 0.5})", false, {false, true, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so the players of the previous manager are gone before the
        // next one makes its own.
        _world = std::make_unique<Engine::World>();
        _store->SetString(kKey, c.stored);
        auto manager = Make();
        // Capturing starts just before Initialize, so the count of one covers reading the settings
        // and nothing earlier.
        Engine::LogCapture log;
        Initialize(*manager).Result();
        if (c.error) {
            ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1) << c.stored;
            EXPECT_TRUE(log.Contains("\"audio\"")) << log.Lines()[0].message;
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << c.stored;
        }
        const AudioManager::Data read{manager->IsMusicEnabled(), manager->IsSoundEnabled(),
                                      manager->MusicVolume(), manager->SoundVolume()};
        EXPECT_EQ(read, c.expected) << c.stored;
        EXPECT_EQ(_store->GetString(kKey), c.stored) << "what was stored is not lost";
    }
}

TEST_F(AudioManagerTest, TurningSoundOffCutsOffEffectsAndTurningItOnDoesNotResumeThem) {
    auto manager = Make();
    Initialize(*manager).Result();
    manager->PlayMusic(Track::Home, 1);
    manager->PlaySound(Sfx::Tap, 1);
    EXPECT_TRUE(Audible(kTap));
    // Turning the channel off stops the effect rather than muting it, which is why it stays silent
    // when the channel is turned on again.
    manager->SetIsSoundEnabled(false);
    EXPECT_FALSE(Audible(kTap));
    manager->SetIsSoundEnabled(true);
    EXPECT_FALSE(Audible(kTap));
    EXPECT_TRUE(Audible(kMusic)) << "the music channel is not touched";
}

TEST_F(AudioManagerTest, PlayingFollowsTheCurrentMusicAndRefusesUnknownIds) {
    auto manager = Make();
    manager->PlayMusic(Track::Home, 1);  // before the players exist: nothing
    manager->PlaySound(Sfx::Tap, 1);
    EXPECT_TRUE(Recorder().played().empty());
    Initialize(*manager).Result();

    manager->PlayMusic(std::nullopt, 1);  // no current music yet: nothing
    EXPECT_TRUE(Recorder().played().empty());
    manager->PlayMusic(Track::Home, 1);
    manager->PlayMusic(std::nullopt, 0.5f);  // the current music again, at a new volume
    // Asking for the current music again is a second entry in the recorder, and its volume
    // replaces the old one: 0.5 * 0.8 = 0.4.
    ASSERT_EQ(Recorder().played().size(), 2u);
    EXPECT_EQ(Recorder().played()[1].clip, kMusic);
    EXPECT_FLOAT_EQ(Recorder().VolumeOf(kMusic), 0.4f);
    manager->StopMusic();
    EXPECT_FALSE(Audible(kMusic));

    try {
        manager->PlaySound(Sfx::Coin, 1);
        ADD_FAILURE() << "an id without a clip is an error";
    } catch (const std::out_of_range& e) {
        // The message names the enumeration and the number of the id, here Coin, which is 1.
        EXPECT_NE(std::string(e.what()).find("Sfx 1"), std::string::npos) << e.what();
    }
    EXPECT_THROW(manager->PlayMusic(Track::Battle, 1), std::out_of_range);
}

TEST_F(AudioManagerTest, AClipThatCannotLoadFailsInitializeAfterTheSettingsAreApplied) {
    _store->SetString(kKey, R"({"music_enabled": false})");
    auto manager = Make({{Track::Home, std::make_shared<AudioInfo>(kMusic, 1)},
                         {Track::Battle, std::make_shared<AudioInfo>("Audio/nope", 1)}});
    Engine::LogCapture log;
    Engine::Task<void> task = Initialize(*manager);
    // The fault has to be confirmed first, since Result() is then expected to throw. An exception
    // of another type is not caught below and fails the test.
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
    } catch (const ArgumentMissingError& e) {
        EXPECT_EQ(e.ParamName(), "Could not load Audio/nope");
    }
    // The player exists although Initialize failed, so the order is players, then settings, then
    // the error from the clip.
    ASSERT_NE(manager->MusicPlayer(), nullptr);
    EXPECT_TRUE(manager->MusicPlayer()->IsMuted()) << "the saved settings were applied first";
}

// A clip set in content (ScriptableAudioInfo) is there at once and plays at its own volume
// beside one loaded by path.
TEST_F(AudioManagerTest, AClipSetInContentPlaysAtItsOwnVolumeBesideOneLoadedByPath) {
    const Engine::AudioClip* tap = Engine::AudioClip::Load(kTap);
    ASSERT_NE(tap, nullptr);
    auto manager = Make({{Track::Home, std::make_shared<AudioInfo>(kMusic, 0.8f)},
                         {Sfx::Tap, std::make_shared<ScriptableAudioInfo>(tap, 0.5f)}});
    Initialize(*manager).Result();
    manager->PlayMusic(Track::Home, 1);
    manager->PlaySound(Sfx::Tap, 0.5f);
    // Both ways of supplying a clip give the same products as in the first test: 1 * 0.8 and 0.5 *
    // 0.5.
    EXPECT_FLOAT_EQ(Recorder().VolumeOf(kMusic), 0.8f);
    EXPECT_FLOAT_EQ(Recorder().VolumeOf(kTap), 0.25f);
}

// Starts disabled and at volume 0, unlike the real manager on a first run. Everything is turned on
// and given a volume before the play calls, so the empty recorder cannot be put down to a muted
// channel. Without the fixture, the test has to install and remove the backend itself.
TEST(NullAudioManager, KeepsWhatItIsGivenAndPlaysNothing) {
    Engine::Audio::SetBackend(std::make_unique<Engine::SilentAudio>());
    NullAudioManager manager;
    EXPECT_TRUE(manager.Initialize().IsDone());
    EXPECT_FALSE(manager.IsMusicEnabled());
    EXPECT_FALSE(manager.IsSoundEnabled());
    EXPECT_EQ(manager.MusicVolume(), 0.0f);
    EXPECT_EQ(manager.SoundVolume(), 0.0f);
    manager.SetIsMusicEnabled(true);
    manager.SetIsSoundEnabled(true);
    manager.SetMusicVolume(0.3f);
    manager.SetSoundVolume(0.7f);
    manager.PlayMusic(Track::Home, 1);
    manager.PlaySound(Sfx::Tap, 1);
    EXPECT_TRUE(manager.IsMusicEnabled());
    EXPECT_TRUE(manager.IsSoundEnabled());
    EXPECT_EQ(manager.MusicVolume(), 0.3f);
    EXPECT_EQ(manager.SoundVolume(), 0.7f);
    EXPECT_TRUE(Engine::Audio::Recorder()->played().empty());
    Engine::Audio::SetBackend(nullptr);
}

}  // namespace
