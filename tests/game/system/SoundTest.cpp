// Music volume rules, effects on the 24 sources, and the effect queue's
// bursts and limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"
#include "game/system/IOptionSwitches.hpp"
#include "game/system/SoundManager.hpp"
#include "game/system/SoundQueueHandler.hpp"
#include "game/system/Upward.hpp"
#include "support/Frames.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

// One entry per voice start, in call order, so a vector's size counts the starts and its last
// entry is the newest.
struct Voice {
    engine::VoiceId id;
    std::string clip;
    float volume;
    int64_t frame;
};

// Records what the sources send.
class RecordingMixer final : public engine::IAudioMixer {
public:
    // The audio system takes ownership of the mixer, so the records live in the fixture and are
    // only referenced here. Tests read them directly, and they have to outlive the mixer.
    explicit RecordingMixer(engine::World& w, std::vector<Voice>& started,
                            std::vector<engine::VoiceId>& stopped,
                            std::vector<std::pair<engine::VoiceId, float>>& volumes)
        : _world(w), _started(started), _stopped(stopped), _volumes(volumes) {}
    void StartVoice(engine::VoiceId v, const engine::AudioClipPtr& clip, float volume, bool) override {
        // A start without a clip is recorded under an empty name instead of dereferencing null.
        _started.push_back({v, clip ? clip->Name() : "", volume, _world.FrameCount()});
    }
    void StopVoice(engine::VoiceId v) override { _stopped.push_back(v); }
    void SetVoiceVolume(engine::VoiceId v, float volume) override { _volumes.emplace_back(v, volume); }

private:
    engine::World& _world;
    std::vector<Voice>& _started;
    std::vector<engine::VoiceId>& _stopped;
    std::vector<std::pair<engine::VoiceId, float>>& _volumes;
};

// Eleven names, one more than the ten effects a single burst is expected to play.
const char* const kEffects[] = {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11"};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearCaptured();
        std::string effects;
        for (const char* e : kEffects)
            effects += std::string(effects.empty() ? "" : ", ") + "\"" + e + "\"";
        // BGM and E1 are listed twice on purpose: loading this scene has to log one duplicate
        // error for each table.
        dir.Write("scenes/S.json", R"({ "scene": "S", "objects": [ { "name": "System", "components": [
            { "type": "SoundManager", "m_BackgroundClipList": ["BGM", "Other", "BGM"],
              "m_SFXAudioClipList": [)" +
                                       effects + R"(, "E1"] } ] } ] })");
        engine::WorldOptions o;
        o.dataDir = dir.Str();
        world = std::make_unique<engine::World>(std::move(o));
        auto& audio = world->Service<engine::AudioSystem>();
        // Mixer, clips and switches are all in place before the scene loads, so the manager finds
        // them from its creation on.
        audio.SetMixer(std::make_unique<RecordingMixer>(*world, started, stopped, volumes));
        audio.AddClip(engine::AudioClip::Silent("BGM", 10));
        audio.AddClip(engine::AudioClip::Silent("Other", 10));
        for (const char* e : kEffects)
            audio.AddClip(engine::AudioClip::Silent(e, 1));
        SetUpward<IOptionSwitches>(*world, &switches);
        world->LoadScene("S");
        Step();
        sound = world->FindObject("System")->GetComponent<SoundManager>();
        ASSERT_NE(sound, nullptr);
        // Starts made while the scene came up are not counted. This also empties the record when a
        // test calls SetUp again for another case.
        started.clear();
    }
    // The world goes first: its sources still talk to the mixer as they stop.
    void TearDown() override { world.reset(); }
    void Step(int frames = 1) { testsupport::Step(*world, frames); }
    // Frames until `steps` more fixed steps (0.02 s each, at most one per frame) have run.
    void FixedSteps(int steps) {
        const engine::TimeState& t = world->GetTime();
        // The target is in fixed time because a frame may run no fixed step at all. From 0.10,
        // three steps give 0.16 less a millionth; that margin keeps rounding in the summed time
        // from costing an extra step.
        const double until = t.fixedTime + steps * static_cast<double>(t.fixedDeltaTime) - 1e-6;
        while (world->GetTime().fixedTime < until)
            Step();
    }
    // A queue handler with `sources` idle audio sources below it.
    SoundQueueHandler* MakeQueue(int sources) {
        engine::Object* q = world->CreateObject("SoundQueue");
        auto* handler = q->AddComponent<SoundQueueHandler>();
        for (int i = 0; i < sources; ++i) {
            engine::Object* child = world->CreateObject(engine::Format("Queued_{0}", i), q);
            // Play on awake is off so that the new source stays idle and available to the queue.
            child->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
        }
        // From here PlaySound hands its requests to the queue instead of starting a source at
        // once.
        sound->UseSoundQueue = true;
        return handler;
    }
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const auto& v : started)
            out.push_back(v.clip);
        return out;
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    SoundManager* sound = nullptr;
    std::vector<Voice> started;
    std::vector<engine::VoiceId> stopped;
    std::vector<std::pair<engine::VoiceId, float>> volumes;
    // Reads the fixture's flags at each call, so a test can flip bgmOn or sfxOn midway and the
    // next query sees it.
    struct Switches : IOptionSwitches {
        explicit Switches(SoundTest& t) : test(t) {}
        SoundTest& test;
        bool IsBgmOn() override { return test.bgmOn; }
        bool IsSfxOn() override { return test.sfxOn; }
    };
    bool bgmOn = true;
    bool sfxOn = true;
    Switches switches{*this};
};

} // namespace

TEST_F(SoundTest, TheSystemObjectBuildsItsSourcesAndClipTables) {
    engine::Object* system = sound->GetObject();
    EXPECT_NE(system->FindChild("BackgroundMusic"), nullptr);
    EXPECT_EQ(sound->SfxSources().size(), 24u);
    EXPECT_NE(system->FindChild("AudioSource_1"), nullptr);
    EXPECT_NE(system->FindChild("AudioSource_24"), nullptr);
    // The log texts are Korean: 배경음 is background music, 효과음 a sound effect, 중복 a duplicate, and
    // 없습니다 says that there is none. Both duplicates were logged during SetUp, after the captured
    // log was cleared.
    EXPECT_TRUE(engine::Log::Contains("[배경음] BGM 중복!", engine::LogLevel::Error));
    EXPECT_TRUE(engine::Log::Contains("[효과음] E1 중복!", engine::LogLevel::Error));
    sound->PlaySound("Nope", 1);
    sound->PlayBackground("Nope", true);
    EXPECT_TRUE(engine::Log::Contains("[효과음] Nope이 없습니다.", engine::LogLevel::Error));
    EXPECT_TRUE(engine::Log::Contains("[배경음] Nope이 없습니다.", engine::LogLevel::Error));
    EXPECT_TRUE(started.empty());
}

TEST_F(SoundTest, MusicVolumeRules) {
    engine::AudioSource* bgm = sound->BgmSource();
    sound->PlayBackground("BGM", true);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FLOAT_EQ(started[0].volume, 0.25f); // first start at 0.25
    Step(10);
    sound->PlayBackground("BGM", true); // the same track playing: not restarted
    EXPECT_EQ(started.size(), 1u);
    EXPECT_GT(bgm->PlayTime(), 0.1f);

    sound->SetBGMVolume(true); // music switched on: 0.5, the track goes on
    // The count staying at one shows that the volume changed on the running voice, without a new
    // start.
    EXPECT_EQ(started.size(), 1u);
    EXPECT_FLOAT_EQ(bgm->Volume(), 0.5f);

    sound->PlayBackground("Other", true); // another track starts from its beginning
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].clip, "Other");
    EXPECT_FALSE(stopped.empty());
    EXPECT_EQ(sound->LastBGM()->Name(), "Other");

    sound->SetBGMVolume(false); // music off: muted and restarted at 0
    EXPECT_FLOAT_EQ(bgm->Volume(), 0.0f);
    EXPECT_EQ(started.size(), 3u);

    sound->StopBGM();
    EXPECT_FALSE(bgm->IsPlaying());
    sound->ResumeBGM(); // at 0.5, looping, from the start
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_FLOAT_EQ(bgm->Volume(), 0.5f);
    EXPECT_TRUE(bgm->Loop());

    // With music off at the first start the track runs at volume 0.
    bgmOn = false;
    // BGM is not the track last played, so this is a real start and takes its volume from the
    // switch: 0 instead of 0.25.
    sound->PlayBackground("BGM", true);
    EXPECT_FLOAT_EQ(started.back().volume, 0.0f);
    // Resuming obeys the switch too; with music on the same call gave 0.5.
    sound->ResumeBGM();
    EXPECT_FLOAT_EQ(bgm->Volume(), 0.0f);
}

TEST_F(SoundTest, EffectsPlayOnTheFirstIdleSourceAndAreDroppedWhenAllAreBusy) {
    // No frame passes between the requests, so no clip can end and free its source.
    for (int i = 0; i < 25; ++i)
        sound->PlaySound("E1", 0.5f);
    EXPECT_EQ(started.size(), 24u); // the 25th found no idle source
    EXPECT_FLOAT_EQ(started[0].volume, 0.5f);
    Step(testsupport::Frames(1.2f)); // the one-second clips have ended
    sound->PlaySound("E2", 0.25f);
    ASSERT_EQ(started.size(), 25u);
    // With every source idle again, the search starts over at the front of the list.
    EXPECT_EQ(sound->SfxSources().front()->Clip()->Name(), "E2");

    // Effects off: nothing is played, and nothing is queued either.
    sfxOn = false;
    SoundQueueHandler* queue = MakeQueue(3);
    // Covers both routes, direct and queued, each with an immediate and a delayed request.
    for (bool useQueue : {false, true}) {
        sound->UseSoundQueue = useQueue;
        sound->PlaySound("E3", 1);
        sound->PlaySoundDelay(0.1f, "E3", 1);
    }
    Step(20);
    EXPECT_EQ(started.size(), 25u);
    EXPECT_EQ(queue->QueuedCount(false), 0u);
}

TEST_F(SoundTest, TheQueuePlaysBurstsWithinItsLimits) {
    struct Case {
        const char* name;
        int sources;
        std::vector<const char*> requests;
        size_t expectPlayed;
    };
    // Each case runs into a different limit: two copies of one clip per burst, ten effects per
    // burst, and one effect per idle source.
    const Case cases[] = {
        {"three copies of one clip", 24, {"E1", "E1", "E1"}, 2},
        {"eleven clips", 24, {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11"}, 10},
        {"three idle sources", 3, {"E1", "E2", "E3", "E4", "E5"}, 3},
    };
    for (const Case& c : cases) {
        SetUp(); // a fresh world for each case
        SoundQueueHandler* queue = MakeQueue(c.sources);
        // Requested before the handler's first frame: queued, not lost.
        for (const char* r : c.requests)
            sound->PlaySound(r, 0.5f);
        EXPECT_TRUE(started.empty()) << c.name;
        FixedSteps(3); // three fixed steps: no burst yet
        EXPECT_TRUE(started.empty()) << c.name;
        FixedSteps(1); // the fourth step plays the burst
        EXPECT_EQ(started.size(), c.expectPlayed) << c.name;
        // Requests over a limit are not carried into the next burst, which would otherwise spoil
        // the count below.
        EXPECT_EQ(queue->QueuedCount(false), 0u) << c.name; // the rest is dropped
        // The next burst comes four steps later.
        sound->PlaySound("E5", 0.5f);
        FixedSteps(3);
        EXPECT_EQ(started.size(), c.expectPlayed) << c.name;
        FixedSteps(1);
        // The first burst's one-second clips are still playing after these 0.08 s. With 24
        // sources, 2 or 10 are busy and E5 finds an idle one, giving 3 or 11 starts; with 3
        // sources all are busy, so the count stays at 3.
        EXPECT_EQ(started.size(), c.expectPlayed + (c.sources > static_cast<int>(c.expectPlayed) ? 1 : 0))
            << c.name;
        // Ends this world before the next SetUp builds another, so two never overlap between
        // cases. After the last case TearDown resets an empty pointer, which does nothing.
        world.reset();
    }
}
