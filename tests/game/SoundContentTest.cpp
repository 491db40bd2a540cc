/*
 * Checks the sounds the shipped content names. One path walks the scene and prefab JSON for clip
 * fields and decodes each distinct clip with SDL to check its format and peaks; the other
 * instantiates the managers template and reads the clip fields of ManagerAudio, where one-shots
 * must begin and end near silence and loops must join end to start. Component registration and the
 * resource root have to be set before either path, which the SoundContent fixture does. The seam
 * check is itself tested on generated sine waves.
 */
#include <SDL.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/core/GameComponents.h"

namespace fs = std::filesystem;
using App::ManagerAudio;

namespace {

// Every place content names a clip: the file and member, and the clip's resource path.
struct ClipUse {
    std::string where;
    std::string clip;
};

// Flattens a clip field's value: a string gives one use, an array recurses so that nested entries
// keep their index, and empty strings, nulls and other values give none.
void CollectStrings(const nlohmann::json& value, const std::string& where,
                    std::vector<ClipUse>& out) {
    if (value.is_string()) {
        if (!value.get<std::string>().empty()) out.push_back({where, value.get<std::string>()});
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            CollectStrings(value[i], where + "[" + std::to_string(i) + "]", out);
    }
}

// Walks any JSON: an object whose "type" is a registered component (a component entry or an
// override) contributes the values of its clip fields; everything else is searched below.
void CollectClips(const nlohmann::json& node, const std::string& where, std::vector<ClipUse>& out) {
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            CollectClips(node[i], where + "[" + std::to_string(i) + "]", out);
        return;
    }
    if (!node.is_object()) return;
    // Stays null without a string "type" or with an unregistered one; each member is then searched
    // by recursion, and a plain string met there ends at the object check above.
    const Engine::ComponentType* type = nullptr;
    if (auto it = node.find("type"); it != node.end() && it->is_string())
        type = Engine::ComponentRegistry::Find(it->get<std::string>());
    for (const auto& [key, value] : node.items()) {
        const std::string at = where + "." + key;
        const Engine::FieldInfo* field = type ? type->FindField(key) : nullptr;
        if (field && field->typeName.find("audio clip") != std::string::npos) {
            CollectStrings(value, at, out);
        } else {
            CollectClips(value, at, out);
        }
    }
}

std::vector<ClipUse> ClipsNamedByContent() {
    std::vector<ClipUse> uses;
    const fs::path root(VELMORA_SOURCE_RESOURCES);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        const bool content = file.starts_with("Scenes/") || file.starts_with("Prefabs/") ||
                             file.find("/Prefabs/") != std::string::npos;
        if (!content) continue;
        std::string error;
        auto json =
            Engine::ParseJson(Engine::ReadFileText(entry.path()).value_or(""), file, &error);
        if (!json) {
            ADD_FAILURE() << error;
            continue;
        }
        CollectClips(*json, file, uses);
    }
    return uses;
}

// The format fields are filled for a file SDL can read, but samples only for signed 16-bit
// little-endian data, so a caller must expect an empty vector.
struct Pcm {
    int rate = 0;
    int channels = 0;
    SDL_AudioFormat format = 0;
    std::vector<int16_t> samples;
};

// Decoded by SDL's own WAV reader, so a file it cannot play is caught here.
std::optional<Pcm> Decode(const std::string& file, std::string& error) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // On failure SDL returns null and the reason is copied out at once; on success the buffer
    // belongs to SDL and is copied before SDL_FreeWAV.
    if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &bytes)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Pcm pcm{wav.freq, wav.channels, wav.format, {}};
    if (wav.format == AUDIO_S16LSB) {
        pcm.samples.resize(bytes / 2);
        std::memcpy(pcm.samples.data(), buffer, pcm.samples.size() * 2);
    }
    SDL_FreeWAV(buffer);
    return pcm;
}

std::optional<Pcm> DecodeClip(const std::string& path) {
    const Engine::AudioClip* clip = Engine::AudioClip::Load(path);
    if (!clip) {
        ADD_FAILURE() << path << ": not loadable";
        return std::nullopt;
    }
    std::string error;
    auto pcm = Decode(clip->file(), error);
    if (!pcm) ADD_FAILURE() << path << ": SDL cannot decode " << clip->file() << ": " << error;
    return pcm;
}

// Mean absolute difference between neighbours over count steps. It reads up to s[from + count], so
// from + count must stay below the size and count above zero: {0, 10, 4} from 0 with count 2 gives
// (10 + 6) / 2 = 8.
double MeanStep(const std::vector<int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += std::abs(int(s[i + 1]) - int(s[i]));
    return sum / double(count);
}

// A loop is heard as the end running into the start, so the last sample must meet the first:
// the step across the seam may be no larger than the steps beside it, or than a quiet step
// (-34 dBFS) where the wave around it moves more. The wave must also be centred (no DC to thump
// on every start).
void ExpectLoopsCleanly(const std::string& path, const std::vector<int16_t>& s) {
    constexpr std::size_t kNear = 64;
    // More than 256 samples keep both 64-step windows inside the clip and the unsigned
    // subtractions from wrapping; a shorter clip fails and leaves this function only.
    ASSERT_GT(s.size(), 4 * kNear) << path;
    auto step = [&](std::size_t i) { return std::abs(int(s[i + 1]) - int(s[i])); };
    const int seam = std::abs(int(s.back()) - int(s.front()));
    const int beside = std::max(step(0), step(s.size() - 2));
    const double local = std::max(MeanStep(s, s.size() - kNear - 1, kNear), MeanStep(s, 0, kNear));
    // For the 50-sample sine of amplitude 8000 used below, the seam is 1002 and so is the first
    // step, so the limit is 1.5 * 1002 + 16 = 1519. Cut 17 samples into a cycle, the last sample
    // is 7238 and the seam fails against that same limit.
    EXPECT_LE(seam, std::max(std::min(local, 655.0), 1.5 * beside) + 16)
        << path << ": the last sample " << s.back() << " does not lead into the first "
        << s.front();
    double mean = 0;
    for (int16_t v : s)
        mean += v;
    mean /= double(s.size());
    // Checked apart from the seam, as a constant offset leaves every step unchanged.
    EXPECT_LT(std::abs(mean), 33.0) << path << ": DC offset of " << mean << " (of 32768)";
}

struct SoundContent : ::testing::Test {
    void SetUp() override {
        Engine::RegisterEngineComponents();
        App::RegisterGameComponents();
        GameTest::UseSourceResources();
    }
};

// The persistent managers' audio component as the game loads it.
struct ManagerClips {
    // Made before the constructor body runs, since the template is instantiated into it; audio
    // points at a component of that world and must not outlive it.
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    ManagerAudio* audio = nullptr;
    ManagerClips() {
        if (Engine::GameObject* managers = Engine::Instantiate("Prefabs/Managers"))
            audio = managers->GetComponent<ManagerAudio>();
    }
    // Field name (with index) -> clip path or empty.
    std::map<std::string, std::string> Fields() const {
        std::map<std::string, std::string> out;
        // The registered fields drive the list, so a clip field added to ManagerAudio is held to
        // the same checks without a change here.
        for (const Engine::FieldInfo& f : Engine::FieldsOf<ManagerAudio>()) {
            if (f.typeName.find("audio clip") == std::string::npos) continue;
            const nlohmann::json v = f.write(audio);
            // An array gives one entry per slot, "_play[0]" onwards, and a slot without a clip
            // stays in the map as an empty path, so the test sees the gap.
            if (v.is_array()) {
                for (std::size_t i = 0; i < v.size(); ++i)
                    out[f.name + "[" + std::to_string(i) + "]"] =
                        v[i].is_string() ? v[i].get<std::string>() : "";
            } else {
                out[f.name] = v.is_string() ? v.get<std::string>() : "";
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(SoundContent, EveryClipNamedByContentIsAPlayableWavOfTheGamesFormat) {
    const std::vector<ClipUse> uses = ClipsNamedByContent();
    ASSERT_FALSE(uses.empty()) << "no clip found: the walk over the content is broken";
    std::set<std::string> checked;
    for (const ClipUse& use : uses) {
        SCOPED_TRACE(use.where + " = \"" + use.clip + "\"");
        const Engine::AudioClip* clip = Engine::AudioClip::Load(use.clip);
        // A missing clip ends the test here, since the lines below use the pointer; the trace
        // names the place in the content.
        ASSERT_NE(clip, nullptr) << "no such clip";
        EXPECT_GT(clip->length(), 0.0f);
        // Existence and length are checked at every use, decoding once per clip path.
        if (!checked.insert(use.clip).second) continue;
        auto pcm = DecodeClip(use.clip);
        if (!pcm) continue;
        EXPECT_EQ(pcm->rate, 22050);
        EXPECT_EQ(pcm->channels, 1);
        EXPECT_EQ(pcm->format, AUDIO_S16LSB);
        // Also catches another sample format, for which Decode leaves no samples; the peaks below
        // need at least one.
        ASSERT_FALSE(pcm->samples.empty());
        const auto [lo, hi] = std::minmax_element(pcm->samples.begin(), pcm->samples.end());
        EXPECT_TRUE(*lo > -32767 && *hi < 32767) << "clipped: peak " << *lo << " / " << *hi;
    }
}

TEST_F(SoundContent, TheManagersHaveAClipForEveryMomentAndOneShotsStartAndEndInSilence) {
    ManagerClips managers;
    ASSERT_NE(managers.audio, nullptr);
    const auto fields = managers.Fields();
    // A shortened list would let missing slots pass unseen, and the loop names below rely on these
    // indices.
    ASSERT_TRUE(fields.count("_explotion[2]") && fields.count("_play[3]")) << "arrays listed whole";
    // These must be present too, but are left out of the silent-edge and length checks: they
    // repeat, and the seam test covers them.
    const std::set<std::string> loops = {"_hammerShoot", "_thunderShoot", "_tinkerShoot",
                                         "_home",        "_map",          "_play[0]",
                                         "_play[1]",     "_play[2]",      "_play[3]"};
    for (const auto& [field, clip] : fields) {
        SCOPED_TRACE(field + " = \"" + clip + "\"");
        ASSERT_FALSE(clip.empty()) << "that moment would be silent";
        if (loops.count(field)) continue;
        auto pcm = DecodeClip(clip);
        if (!pcm || pcm->samples.empty()) continue;
        // An effect that starts or stops mid-wave clicks.
        EXPECT_LE(std::abs(pcm->samples.front()), 64);
        EXPECT_LE(std::abs(pcm->samples.back()), 64);
        EXPECT_LT(pcm->samples.size(), 22050u * 6) << "an effect, not a track";
    }
}

TEST_F(SoundContent, MusicAndGunFireLoopWithoutAClick) {
    ManagerClips managers;
    ASSERT_NE(managers.audio, nullptr);
    const ManagerAudio& a = *managers.audio;
    std::vector<const Engine::AudioClip*> music = {a._home, a._map};
    music.insert(music.end(), a._play.begin(), a._play.end());
    const std::vector<const Engine::AudioClip*> fire = {a._hammerShoot, a._thunderShoot,
                                                        a._tinkerShoot};
    std::set<std::string> tracks;
    for (const auto* clip : music) {
        ASSERT_NE(clip, nullptr);
        tracks.insert(clip->path());
        EXPECT_GE(clip->length(), 30.0f) << clip->path();
        EXPECT_LE(clip->length(), 60.0f) << clip->path();
    }
    EXPECT_EQ(tracks.size(), 6u) << "home, map and four battle tracks, all different";
    std::vector<const Engine::AudioClip*> loops = music;
    loops.insert(loops.end(), fire.begin(), fire.end());
    for (const auto* clip : loops) {
        ASSERT_NE(clip, nullptr);
        if (auto pcm = DecodeClip(clip->path())) ExpectLoopsCleanly(clip->path(), pcm->samples);
    }
}

// The seam check itself: a loop cut mid-note is caught, the same wave cut at a whole cycle is not.
TEST(SoundLoopSeam, ACutMidWaveIsCaughtAWholeCycleIsNot) {
    auto sine = [](std::size_t n, double period) {
        std::vector<int16_t> s(n);
        for (std::size_t i = 0; i < n; ++i)
            s[i] = int16_t(8000 * std::sin(2 * M_PI * double(i) / period));
        return s;
    };
    ExpectLoopsCleanly("whole cycles", sine(100 * 50, 50));
    // The macro wants exactly one failure. The 17 extra samples shift the mean by only about 19,
    // below the 33 limit, so the seam alone fails.
    EXPECT_NONFATAL_FAILURE(ExpectLoopsCleanly("cut", sine(100 * 50 + 17, 50)), "does not lead");
    // The shift of 400 leaves the seam as it was and puts the mean at 400, so only the offset
    // check fails.
    std::vector<int16_t> offset = sine(100 * 50, 50);
    for (auto& v : offset)
        v = int16_t(v + 400);
    EXPECT_NONFATAL_FAILURE(ExpectLoopsCleanly("offset", offset), "DC offset");
}
