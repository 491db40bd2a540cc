/*
 * Checks clip lengths, the behaviour of AudioSource and the SDL_mixer backend, mostly without real
 * sound. Small helpers build WAV and Ogg bytes in memory, with just enough header for the length
 * reader. The fixture puts a SilentAudio recorder behind the sources and collects the "audio"
 * trace lines, so a test can compare what was started with what is audible now. Time passes for
 * these sources only through world.Frame. The last two tests open MixerAudio instead and ask
 * SDL_mixer directly about its channels.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TempResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudio.h"
#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Appends the lowest byte first, whatever the host's byte order: 22050 is 0x5622 and becomes 22 56
// 00 00.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}
void Put64(std::string& s, uint64_t v) {
    Put32(s, uint32_t(v));
    Put32(s, uint32_t(v >> 32));
}

// A PCM WAV file: 16-bit mono, with an optional chunk of odd size before the data.
std::string Wav(uint32_t rate, uint32_t dataBytes, bool oddChunkFirst = false,
                uint32_t claimedData = 0) {
    std::string s = "RIFF";
    // The overall size stays 0, so a correct length can come only from the chunks that follow.
    Put32(s, 0);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, 1);
    Put32(s, rate);
    // Bytes per second for 16-bit mono. The expected lengths divide by this: 44100 data bytes at
    // 22050 Hz give 44100 / 44100 = 1 s.
    Put32(s, rate * 2);
    Put16(s, 2);
    Put16(s, 16);
    if (oddChunkFirst) {
        s += "LIST";
        // The size says 3 but the chunk takes 4 bytes with its padding. A reader that skips just 3
        // would look for "data" one byte too early.
        Put32(s, 3);
        s += "abc";
        s += '\0';  // pad byte
    }
    s += "data";
    // A non-zero claimedData makes the header promise more than the file holds: 20000 claimed
    // bytes at 10000 Hz would be 1 s, but the 5000 present last 0.25 s.
    Put32(s, claimedData ? claimedData : dataBytes);
    s += std::string(dataBytes, '\0');
    return s;
}

// An Ogg page carrying one packet; only the fields the length reader looks at are real.
std::string OggPage(uint64_t granule, const std::string& packet) {
    std::string s = "OggS";
    s += '\0';
    s += '\x02';
    Put64(s, granule);
    Put32(s, 1);  // serial
    Put32(s, 0);  // sequence
    Put32(s, 0);  // checksum (not checked)
    s += char(1);
    // The packet's size has to fit one length byte below 255, since 255 would mean that the packet
    // goes on; the packets built here are far shorter.
    s += char(packet.size());
    return s + packet;
}
std::string Vorbis(uint32_t rate, uint64_t totalSamples) {
    std::string id("\x01vorbis", 7);
    Put32(id, 0);
    id += char(1);
    Put32(id, rate);
    // The last page's granule is the total sample count, so 96000 at 48000 Hz gives 2 s.
    return OggPage(0, id) + OggPage(0, "comments") + OggPage(totalSamples, "audio");
}
std::string Opus(uint16_t preSkip, uint64_t granule) {
    std::string id = "OpusHead";
    id += char(1);
    id += char(2);
    Put16(id, preSkip);
    Put32(id, 44100);  // the input rate: not the granule rate
    // Opus granules count at 48000 per second whatever the input rate says: (48312 - 312) / 48000
    // = 1 s. Dividing by the 44100 written above would give about 1.09 s.
    return OggPage(0, id) + OggPage(granule, "audio");
}

// A world with sources on the silent recorder and the trace observed.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
        Audio::SetBackend(std::make_unique<SilentAudio>());
        Trace::SetObserver([this](const nlohmann::json& line) {
            if (line["kind"] == "audio") traced.push_back(line);
        });
    }
    void TearDown() override {
        // The observer captures this, so it must be gone before the fixture is. The world is a
        // member and is still alive while both resets run.
        Trace::SetObserver(nullptr);
        Audio::SetBackend(nullptr);
    }
    SilentAudio& recorder() { return *Audio::Recorder(); }
    AudioSource* MakeSource(const char* name = "audio") {
        return world.CreateObject(name)->AddComponent<AudioSource>();
    }
    // Runs whole frames until the time is covered, so it can overshoot by about one: Run(0.2f)
    // takes at most 13 frames, or 0.217 s, still inside the 0.25 s coin clip.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            world.Frame(kFrame);
    }
    const AudioClip* Clip(const char* path) {
        const AudioClip* c = AudioClip::Load(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(c, nullptr) << path;
        return c;
    }

    World world;
    std::vector<nlohmann::json> traced;
};

}  // namespace

TEST(AudioClips, LengthComesFromTheHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        float seconds;
    };
    const Case cases[] = {
        {"wav", Wav(22050, 44100), 1.0f},
        {"wav with an odd chunk before the data", Wav(8000, 4000, true), 0.25f},
        {"truncated wav plays what it has", Wav(10000, 5000, false, 20000), 0.25f},
        {"ogg vorbis", Vorbis(48000, 96000), 2.0f},
        {"ogg opus minus its pre-skip", Opus(312, 48000 + 312), 1.0f},
        {"not a sound", "hello, world", 0.0f},
        {"empty", "", 0.0f},
        {"ogg of an unknown codec", OggPage(100, "speex") + OggPage(200, "x"), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AudioClip::ReadLength(c.bytes), c.seconds, 1e-4) << c.what;
}

// Loading reads only a WAV's start where that tells the length: the answer must be the whole
// file's, for a truncated file, one whose data comes after a chunk longer than that start, and
// every shipped clip.
TEST(AudioClips, ALoadedClipHasTheLengthOfItsWholeFile) {
    TempResources root("velmora-clips");
    std::string late = Wav(8000, 8000);
    const std::string list =
        std::string("LIST") + std::string("\x00\x40\x00\x00", 4) + std::string(0x4000, 'x');
    // Offset 36 is 12 bytes of RIFF header plus 8 + 16 of "fmt ". The length bytes spell 0x4000,
    // lowest first, and the explicit 4 keeps the zero bytes in the string.
    late.insert(36, list);  // after "fmt ", before "data"
    root.Write("Audio/truncated.wav", Wav(10000, 5000, false, 20000));
    root.Write("Audio/late.wav", late);
    ResourceFiles::SetRoot(root.root().string());
    EXPECT_NEAR(AudioClip::Load("Audio/truncated")->length(), 0.25f, 1e-4);
    EXPECT_NEAR(AudioClip::Load("Audio/late")->length(), 0.5f, 1e-4);

    ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
    int clips = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(VELMORA_SOURCE_RESOURCES "/Audio")) {
        if (entry.path().extension() != ".wav") continue;
        // Turns a file such as Audio/coin.wav into "Audio/coin", the form Load takes: relative to
        // the root and without extension.
        const std::string relative =
            std::filesystem::relative(entry.path(), VELMORA_SOURCE_RESOURCES)
                .replace_extension()
                .string();
        const AudioClip* clip = AudioClip::Load(relative);
        ASSERT_NE(clip, nullptr) << relative;
        EXPECT_FLOAT_EQ(clip->length(), AudioClip::ReadLength(*ReadFileText(entry.path())))
            << relative;
        ++clips;
    }
    // Keeps the loop from passing without having compared anything, for instance when the folder
    // holds no WAV files.
    EXPECT_GT(clips, 20);
}

TEST(AudioClips, LoadByResourcePathAndReportAMissingClipOnce) {
    ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
    LogCapture log;
    const AudioClip* tap = AudioClip::Load("Audio/tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->path(), "Audio/tap");
    EXPECT_TRUE(tap->file().ends_with("Audio/tap.wav"));
    EXPECT_NEAR(tap->length(), 0.06f, 0.001f);
    EXPECT_EQ(AudioClip::Load("Audio/tap"), tap) << "loaded once";

    EXPECT_EQ(AudioClip::Load("Audio/no_such_clip"), nullptr);
    EXPECT_EQ(AudioClip::Load("Audio/no_such_clip"), nullptr);
    // Two failed loads but one error: the second call must return null silently.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Audio/no_such_clip"));
}

TEST_F(AudioTest, OneShotPlayIsTracedAndEndsAfterItsLengthEvenWhilePaused) {
    AudioSource* src = MakeSource("fx");
    src->SetClip("Audio/coin");  // 0.25 s
    src->Play();
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["name"], "Audio/coin");
    EXPECT_EQ(traced[0]["source"], "fx");
    EXPECT_EQ(traced[0]["loop"], false);
    EXPECT_TRUE(src->isPlaying());

    world.time().timeScale = 0;  // sound runs on the frame clock, not game time
    Run(0.2f);
    EXPECT_TRUE(src->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(recorder().Audible().empty());
}

TEST_F(AudioTest, LoopPausesResumesAndStopLeavesNothingToResume) {
    AudioSource* src = MakeSource();
    src->SetClip("Audio/shoot_tinker");
    src->SetLoop(true);
    src->Play();
    Run(5);
    EXPECT_TRUE(src->isPlaying()) << "a loop outlasts its clip";

    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(recorder().Audible().empty());
    src->UnPause();
    EXPECT_EQ(recorder().Audible(), std::vector<std::string>{"Audio/shoot_tinker"});

    src->Stop();
    src->UnPause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(recorder().Audible().empty()) << "resume after stop plays nothing";
    // UnPause continued the same voice, so only the first Play has been traced so far.
    EXPECT_EQ(traced.size(), 1u);

    src->Play();  // the clip stays assigned
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(traced.size(), 2u);
}

TEST_F(AudioTest, OneShotsLayerOverTheLoopAndStopCutsThemAll) {
    AudioSource* src = MakeSource();
    src->SetClip("Audio/shoot_tinker");
    src->SetLoop(true);
    src->Play();
    src->PlayOneShot(Clip("Audio/explosion"), 0.5f);
    src->PlayOneShot(Clip("Audio/tap"));
    EXPECT_EQ(recorder().Audible().size(), 3u);
    EXPECT_EQ(traced.back()["oneShot"], true);

    Run(0.1f);  // the tap (0.06 s) is over
    EXPECT_EQ(recorder().Audible(),
              (std::vector<std::string>{"Audio/shoot_tinker", "Audio/explosion"}));
    EXPECT_TRUE(src->isPlaying());

    src->Pause();
    EXPECT_TRUE(recorder().Audible().empty()) << "pause holds one-shots too";
    src->UnPause();
    // Resumed first, so the silence after Stop means the voices were cut and not merely still held
    // by the pause.
    src->Stop();
    EXPECT_TRUE(recorder().Audible().empty()) << "stop cuts off what is already sounding";
}

TEST_F(AudioTest, PlayingWithoutAClipSilencesTheLoop) {
    AudioSource* src = MakeSource();
    src->SetClip("Audio/shoot_tinker");
    src->SetLoop(true);
    src->Play();
    src->SetClip(nullptr);
    src->Play();
    // Play with no clip still ends the loop that was sounding, but starts nothing and so adds no
    // trace line.
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(recorder().Audible().empty());
    EXPECT_EQ(traced.size(), 1u);
}

TEST_F(AudioTest, VolumeAndMuteReachWhatIsSounding) {
    AudioSource* src = MakeSource();
    src->SetVolume(0.8f);
    src->PlayOneShot(Clip("Audio/explosion"), 0.5f);
    EXPECT_FLOAT_EQ(recorder().played().back().volume, 0.4f);
    src->SetClip("Audio/shoot_tinker");
    src->SetLoop(true);
    src->Play();
    EXPECT_FLOAT_EQ(recorder().played().back().volume, 0.8f);

    const char* loopVoice = "Audio/shoot_tinker";
    const char* shotVoice = "Audio/explosion";
    // A one-shot keeps its own scale of 0.5, so a new source volume of 0.5 gives the loop 0.5 and
    // the explosion 0.5 * 0.5 = 0.25. No frame runs in this test, so both voices are still there.
    src->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(recorder().VolumeOf(loopVoice), 0.5f);
    EXPECT_FLOAT_EQ(recorder().VolumeOf(shotVoice), 0.25f);
    src->SetMute(true);
    EXPECT_FLOAT_EQ(recorder().VolumeOf(loopVoice), 0.0f);
    EXPECT_FLOAT_EQ(recorder().VolumeOf(shotVoice), 0.0f);
    EXPECT_TRUE(src->isPlaying()) << "muted is still playing";
    src->SetMute(false);
    EXPECT_FLOAT_EQ(recorder().VolumeOf(loopVoice), 0.5f);
    src->SetVolume(3);
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);
}

TEST_F(AudioTest, InactiveSourcesStopAndRefuseToPlay) {
    AudioSource* src = MakeSource("Jukebox");
    src->SetClip("Audio/shoot_tinker");
    src->SetLoop(true);
    src->Play();
    src->gameObject().SetActive(false);
    EXPECT_TRUE(recorder().Audible().empty());

    LogCapture log;
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(traced.size(), 1u) << "nothing played, nothing traced";
    EXPECT_TRUE(log.Contains("Jukebox"));

    // The refused Play is not remembered; it is the play-on-awake setting that starts the loop
    // when the object becomes active again.
    src->SetPlayOnAwake(true);
    src->gameObject().SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioTest, DevicePauseHoldsEveryVoice) {
    AudioSource* src = MakeSource();
    src->PlayOneShot(Clip("Audio/coin"));
    recorder().SetDevicePaused(true);
    EXPECT_TRUE(recorder().Audible().empty());
    // Four times the length of the 0.25 s clip, so the coin would be over if its time had gone on.
    Run(1);
    recorder().SetDevicePaused(false);
    EXPECT_EQ(recorder().Audible(), std::vector<std::string>{"Audio/coin"})
        << "time stood still while the device was paused";
}

// SDL2_mixer on SDL's dummy audio driver, which the test environment selects.
TEST(MixerAudio, VoicesOnChannelsWithPauseStopAndDevicePause) {
    ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
    auto mixer = MixerAudio::Open();
    ASSERT_NE(mixer, nullptr) << "no audio device, not even the dummy one";
    int rate = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, nullptr, nullptr), 0);
    EXPECT_EQ(rate, 22050) << "the clips' own rate: loading one resamples nothing";
    const AudioClip* loop = AudioClip::Load("Audio/shoot_tinker");
    const AudioClip* tap = AudioClip::Load("Audio/tap");
    ASSERT_TRUE(loop && tap);
    // SDL_mixer records a pause as the millisecond it came at, and one at SDL's very first
    // millisecond reads as no pause at all; a test started with SDL can be that early.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);

    // Both voices loop, so neither runs out during the checks. They share one clip, which means an
    // id stands for a voice and not for a clip.
    const VoiceId a = mixer->Start(*loop, 1.0f, true);
    const VoiceId b = mixer->Start(*loop, 0.5f, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(mixer->IsActive(a));
    mixer->SetPaused(a, true);
    EXPECT_TRUE(mixer->IsActive(a)) << "paused is still active";
    // Channel -1 asks for the number of paused channels, here just the one of voice a.
    EXPECT_EQ(Mix_Paused(-1), 1);

    mixer->SetDevicePaused(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    mixer->SetDevicePaused(false);
    EXPECT_EQ(Mix_Paused(-1), 1) << "the voice the game paused stays paused";

    mixer->Stop(a);
    EXPECT_FALSE(mixer->IsActive(a));
    EXPECT_TRUE(mixer->IsActive(b));
    // The freed channel goes to a new voice; the stopped id must not claim it.
    const VoiceId c = mixer->Start(*tap, 1.0f, false);
    EXPECT_NE(c, 0u);
    // A second Stop with the old id must do nothing, even if c now plays on the channel that a
    // had. An id is therefore more than a channel number.
    mixer->Stop(a);
    EXPECT_TRUE(mixer->IsActive(c));
    EXPECT_FALSE(mixer->IsActive(0));
}

TEST(MixerAudio, AnUndecodableClipIsReportedAndNotPlayed) {
    TempResources resources("velmora-audio");
    resources.Write("Audio/broken.wav", "RIFF nonsense");
    auto mixer = MixerAudio::Open();
    ASSERT_NE(mixer, nullptr);
    const AudioClip* broken = AudioClip::Load("Audio/broken");
    ASSERT_NE(broken, nullptr) << "the file exists, so the clip is known";
    // Capturing starts after Load, so the message that is found comes from Start, where decoding
    // fails and 0 is returned as "no voice".
    LogCapture log;
    EXPECT_EQ(mixer->Start(*broken, 1, false), 0u);
    EXPECT_TRUE(log.Contains("Audio/broken"));
}
