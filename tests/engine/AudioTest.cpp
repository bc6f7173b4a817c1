// Sound clips from WAV files and audio sources: what plays, for how long, and
// what the mixer is told.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

// Tests audio without a sound device. Wav builds files in memory for the parser, while
// RecordingMixer stands in for the output and writes each call it gets into MixerLog as a line of
// text. The fixture installs that mixer and two silent clips of known length, then steps the world
// in fixed frames, so a test can compare both what the source reports and the exact order of
// starts, stops and volume changes.
constexpr float kDt = 1.0f / 60;

// Builds a 44-byte header followed by the samples. For 2 channels, 44100 Hz, 16 bits and 441
// frames the data takes 441 * 2 * 2 = 1764 bytes, the RIFF size is 36 + 1764 = 1800, the byte rate
// 176400 and the frame size 4. Values the parser must refuse, such as 24 bits or format 3, are
// written as given.
std::vector<uint8_t> Wav(int channels, int rate, int bits, size_t frames, int format = 1) {
    const size_t dataSize = frames * channels * (bits / 8);
    std::vector<uint8_t> b;
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order
    // is.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Copies exactly four characters, leaving out the string's terminating zero.
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    put32(static_cast<uint32_t>(36 + dataSize));
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(static_cast<uint16_t>(format));
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels * bits / 8));
    put16(static_cast<uint16_t>(channels * bits / 8));
    put16(static_cast<uint16_t>(bits));
    tag("data");
    put32(static_cast<uint32_t>(dataSize));
    // An 8-bit sample is 200. A 16-bit one is the byte pair 0x00, 0x40, which reads as 0x4000 in
    // little-endian order.
    for (size_t i = 0; i < dataSize; ++i)
        b.push_back(bits == 8 ? 200 : static_cast<uint8_t>(i % 2 ? 0x40 : 0x00));
    return b;
}

// Kept apart from the mixer because the audio system takes ownership of the mixer, while the test
// still has to read the events.
struct MixerLog {
    std::vector<std::string> events;
};

class RecordingMixer final : public IAudioMixer {
public:
    explicit RecordingMixer(MixerLog& log) : _log(log) {}
    void StartVoice(VoiceId voice, const AudioClipPtr& clip, float volume, bool loop) override {
        // std::to_string gives six decimals, so the first four characters of 0.250000 are 0.25. A
        // line then reads like "start 1 Short 0.25 loop".
        _log.events.push_back("start " + std::to_string(voice) + " " + clip->Name() + " " +
                              std::to_string(volume).substr(0, 4) + (loop ? " loop" : ""));
    }
    void StopVoice(VoiceId voice) override { _log.events.push_back("stop " + std::to_string(voice)); }
    void SetVoiceVolume(VoiceId voice, float volume) override {
        _log.events.push_back("volume " + std::to_string(voice) + " " + std::to_string(volume).substr(0, 4));
    }

private:
    MixerLog& _log;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        Log::ClearCaptured();
        audio().SetMixer(std::make_unique<RecordingMixer>(mixer));
        audio().AddClip(AudioClip::Silent("Short", 0.5f));
        audio().AddClip(AudioClip::Silent("Blip", 0.2f));
        source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    }
    AudioSystem& audio() { return world.Service<AudioSystem>(); }
    void Run(float seconds) {
        // Rounded, not cut off: 0.45 s has to be 27 frames even if the float division lands just
        // below it.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i)
            world.Step(kDt);
    }
    World world;
    MixerLog mixer;
    AudioSource* source = nullptr;
};

} // namespace

TEST(AudioClipTest, ReadsPcmWavFiles) {
    std::string error;
    auto mono8 = AudioClip::ParseWav(Wav(1, 8000, 8, 4000), "a", "a.wav", &error);
    ASSERT_TRUE(mono8) << error;
    EXPECT_FLOAT_EQ(mono8->Length(), 0.5f);
    // 8-bit samples are unsigned with silence at 128, so 200 becomes 72 * 256 = 18432 on the
    // 16-bit scale.
    EXPECT_EQ(mono8->Samples()[0], (200 - 128) * 256);

    auto stereo16 = AudioClip::ParseWav(Wav(2, 44100, 16, 441), "b", "b.wav", &error);
    ASSERT_TRUE(stereo16) << error;
    EXPECT_EQ(stereo16->Channels(), 2);
    // Frames count one sample per channel together, so the 882 samples here are 441 frames, and
    // 441 / 44100 is 0.01 s.
    EXPECT_EQ(stereo16->Frames(), 441);
    EXPECT_FLOAT_EQ(stereo16->Length(), 0.01f);
    EXPECT_EQ(stereo16->Samples()[0], 0x4000);
}

TEST(AudioClipTest, BadFilesNameTheFileAndTheFault) {
    auto truncated = Wav(1, 8000, 16, 100);
    // The header still promises 200 bytes of samples, but only 190 are left.
    truncated.resize(truncated.size() - 10);
    auto noData = Wav(1, 8000, 8, 0);
    // 36 bytes are the 12 of the RIFF header and the 24 of the fmt chunk, so the file ends just
    // before its data chunk.
    noData.resize(36);
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"24-bit", Wav(1, 8000, 24, 10), "only 8- or 16-bit"},
        {"compressed", Wav(1, 8000, 16, 10, 3), "uncompressed PCM"},
        {"surround", Wav(6, 8000, 16, 10), "mono or stereo"},
        {"truncated", truncated, "past the end"},
        {"no data", noData, "no data chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(AudioClip::ParseWav(c.bytes, "x", "sounds/x.wav", &error));
        // The message has to start from the path, not from the clip name "x", so that the file can
        // be found.
        EXPECT_NE(error.find("sounds/x.wav: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(AudioClipTest, EveryClipTheGameAsksForShipsWithTheData) {
    WorldOptions o;
    // Uses the game's real data directory instead of a temporary one, so a sound missing from it
    // fails here.
    o.dataDir = FARMSTAND_DATA_DIR;
    World w(std::move(o));
    auto& audio = w.Service<AudioSystem>();
    for (const char* name : {"BGM", "Build_Low", "PickUp", "MoneyCollect", "SFX_UI_Appear_1", "car_klaxon",
                             "SFX_Powerup_Crystal_1", "SFX_Match_Pop_3", "Positive 2",
                             "Prize Wheel Spin 2 Reward", "Popup", "Button"}) {
        SCOPED_TRACE(name);
        std::string error;
        AudioClipPtr clip = audio.FindClip(name, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Name(), name);
        // The bounds catch a clip that is practically empty or far too long for its use.
        EXPECT_GT(clip->Length(), 0.05f);
        EXPECT_LT(clip->Length(), 3.0f);
    }
    Log::ClearCaptured();
    // FindClip hands its error back to the caller, whereas GetClip writes it to the log and
    // returns nothing.
    EXPECT_FALSE(audio.GetClip("NoSuchClip"));
    EXPECT_TRUE(Log::Contains("NoSuchClip.wav: file not found", LogLevel::Error));
}

TEST_F(AudioTest, PlayingLastsTheClipsLengthInRealTime) {
    source->SetClip(audio().GetClip("Short"));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying()); // from the call on, before any frame
    world.GetTime().timeScale = 0;    // game time stands still; sound does not
    // 0.45 s is still inside the clip's 0.5 s; the 0.1 s that follow take it past the end.
    Run(0.45f);
    EXPECT_TRUE(source->IsPlaying());
    Run(0.1f);
    EXPECT_FALSE(source->IsPlaying());

    // Play restarts from the beginning, so the length counts again from there.
    source->Play();
    // 0.3 s twice is 0.6 s, longer than the clip, so it can still be playing only if the second
    // Play began again at zero.
    Run(0.3f);
    source->Play();
    Run(0.3f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlayTime(), 0.3f, 0.02f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Voice 1 ran out by itself and so has no stop line. Playing again stops voice 2 before
    // starting voice 3, and each start takes a new number.
    EXPECT_EQ(mixer.events, (std::vector<std::string>{"start 1 Short 1.00", "start 2 Short 1.00", "stop 2",
                                                      "start 3 Short 1.00", "stop 3"}));
}

TEST_F(AudioTest, LoopingPlaysUntilStopped) {
    source->SetClip(audio().GetClip("Short"));
    source->SetLoop(true);
    source->SetVolume(0.25f);
    source->Play();
    // Ten times the clip's length, so only the loop can keep it going.
    Run(5.0f);
    EXPECT_TRUE(source->IsPlaying());
    source->SetVolume(2.0f); // clamped
    EXPECT_EQ(source->Volume(), 1.0f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // The volume change reaches the running voice after clamping, as 1.00 and not as the 2.0 that
    // was asked for.
    EXPECT_EQ(mixer.events, (std::vector<std::string>{"start 1 Short 0.25 loop", "volume 1 1.00", "stop 1"}));
}

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndCountAsPlaying) {
    source->SetVolume(0.5f);
    // The one-shot's own volume is multiplied by the source's: 0.5 * 0.5 = 0.25. The next call
    // gives none and plays at the source's 0.5.
    source->PlayOneShot(audio().GetClip("Blip"), 0.5f);
    source->PlayOneShot(audio().GetClip("Short"));
    EXPECT_TRUE(source->IsPlaying());
    // Past the 0.2 s of Blip but not the 0.5 s of Short; the next 0.3 s bring the total to 0.55 s
    // and end both.
    Run(0.25f);
    EXPECT_TRUE(source->IsPlaying()); // the longer one still runs
    Run(0.3f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(mixer.events, (std::vector<std::string>{"start 1 Blip 0.25", "start 2 Short 0.50"}));

    source->PlayOneShot(audio().GetClip("Short"));
    source->Stop(); // stops one-shots too
    EXPECT_FALSE(source->IsPlaying());
    // A null clip is accepted and starts nothing.
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, SwitchingOffStopsAndPlayOnAwakePlaysWhenSwitchedOn) {
    source->SetClip(audio().GetClip("Short"));
    source->SetLoop(true);
    source->Play();
    source->GetObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->GetObject()->SetActive(true); // playOnAwake is on by default
    EXPECT_TRUE(source->IsPlaying());
    source->SetPlayOnAwake(false);
    // Toggles the component alone, where the steps above switched its whole object. With
    // playOnAwake off, switching on again stays silent.
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, DocumentsNameClipsAndAMissingClipFailsTheLoad) {
    testsupport::TempDir dir;
    // Built from a pointer and a size because the file contains zero bytes, at which a plain C
    // string would end.
    const std::string clip(reinterpret_cast<const char*>(Wav(1, 8000, 8, 800).data()),
                           Wav(1, 8000, 8, 800).size());
    dir.Write("sounds/Ding.wav", clip);
    dir.Write("scenes/Good.json", R"({ "scene": "Good", "objects": [ { "name": "Music", "components": [
        { "type": "AudioSource", "clip": "Ding", "volume": 0.5, "loop": true, "playOnAwake": false } ] } ] })");
    dir.Write("scenes/Bad.json", R"({ "scene": "Bad", "objects": [ { "name": "Music", "components": [
        { "type": "AudioSource", "clip": "Missing" } ] } ] })");
    WorldOptions o;
    o.dataDir = dir.Str();
    World w(std::move(o));
    w.MakeCurrent();
    ASSERT_TRUE(w.LoadScene("Good"));
    // LoadScene only asks for the scene; its objects are built during the next step.
    w.Step(kDt);
    auto* s = w.FindObjectOfType<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->Clip());
    EXPECT_EQ(s->Clip()->Name(), "Ding");
    EXPECT_FLOAT_EQ(s->Clip()->Length(), 0.1f);
    EXPECT_TRUE(s->Loop());
    EXPECT_FALSE(s->IsPlaying());

    w.LoadScene("Bad");
    // Only the step is inside the try, since that is where the load runs and throws.
    try {
        w.Step(kDt);
        ADD_FAILURE() << "a missing clip must stop the load";
    } catch (const DocumentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Bad.json: object 'Music', component AudioSource, field 'clip'"),
                  std::string::npos);
        EXPECT_NE(what.find("Missing.wav: file not found"), std::string::npos);
    }
    // Makes the fixture's world current again before the local one is destroyed.
    world.MakeCurrent();
}
