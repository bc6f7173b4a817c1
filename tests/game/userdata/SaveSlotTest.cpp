// World save slots and the options record.
#include "UserDataFixture.hpp"

#include "engine/audio/AudioSource.hpp"
#include "game/system/SoundManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/world/stage/save/ISave.hpp"
#include "game/world/stage/save/OptionManager.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/TempDir.hpp"

using namespace game;
using namespace userdata_test;

namespace {

// Stands in for a savable object without needing an engine object. It keeps each payload handed to
// Load in order, because state alone cannot show whether a value was restored, restored twice or
// simply set by the constructor.
class Slot : public ISave {
public:
    explicit Slot(std::string state = "") : state(std::move(state)) {}
    void Load(const std::string& payload, ReadReport&) override {
        loads.push_back(payload);
        state = payload;
    }
    std::string Save() override { return state; }
    std::string state;
    std::vector<std::string> loads;
};

class SaveSlotTest : public UserDataFixture {};

// A savable component, as the world's savable objects are.
class SlotComponent : public engine::Component, public ISave {
public:
    void Load(const std::string&, ReadReport&) override {}
    std::string Save() override { return "alive"; }
};

} // namespace

TEST_F(SaveSlotTest, SlotsAreRestoredAtRegistrationAndWrittenTogether) {
    SaveManager saves(Store());
    Slot player("3 TOMATO");
    Slot counter("");
    saves.RegisterSave("Player_10000", &player);
    saves.RegisterSave("Counter_10000", &counter);
    EXPECT_TRUE(player.loads.empty()); // a new game loads nothing
    ASSERT_TRUE(saves.SaveAll());
    EXPECT_EQ(Store().GetText("Player_10000"), "3 TOMATO");
    EXPECT_EQ(Store().GetText("Counter_10000"), ""); // an empty payload is written, and not loaded back

    // The next stage: the registry is emptied; stage 10000's texts stay.
    saves.Clear();
    Slot otherPlayer("1 BANANA");
    saves.RegisterSave("Player_20000", &otherPlayer);
    // The first slot was dropped by Clear, so this change has no way into the store. The SaveAll
    // below writes Player_20000 only, and Player_10000 keeps the text from the earlier save.
    player.state = "changed after leaving";
    saves.SaveAll();
    EXPECT_EQ(Store().GetText("Player_10000"), "3 TOMATO");

    // Back on stage 10000: restored before anything else of the object runs.
    saves.Clear();
    Slot back;
    Slot backCounter("fresh");
    saves.RegisterSave("Player_10000", &back);
    saves.RegisterSave("Counter_10000", &backCounter);
    // Comparing the whole list checks two things at once: the right text arrived, and Load ran
    // exactly once during registration.
    EXPECT_EQ(back.loads, std::vector<std::string>{"3 TOMATO"});
    EXPECT_TRUE(backCounter.loads.empty());
    EXPECT_EQ(backCounter.state, "fresh");
}

TEST_F(SaveSlotTest, ASecondObjectWithTheSameKeyFailsVisibly) {
    SaveManager saves(Store());
    Slot first("mine");
    Slot second("theirs");
    saves.RegisterSave("Stack_10000_TOMATO", &first);
    // The exception is caught by hand rather than with a throw assertion, because its message must
    // be inspected: it has to quote the key that clashed.
    try {
        saves.RegisterSave("Stack_10000_TOMATO", &second);
        FAIL() << "a second registration was accepted";
    } catch (const SaveKeyConflict& e) {
        EXPECT_NE(std::string(e.what()).find("'Stack_10000_TOMATO'"), std::string::npos);
    }
    EXPECT_TRUE(engine::Log::Contains("'Stack_10000_TOMATO' is already registered", engine::LogLevel::Error));
    // The refused registration must leave the first one intact, so one slot remains and the save
    // below writes "mine", not "theirs".
    EXPECT_EQ(saves.Count(), 1u);
    saves.SaveAll();
    EXPECT_EQ(Store().GetText("Stack_10000_TOMATO"), "mine");
}

TEST(OptionTest, OptionsStartOnAndEveryToggleIsKept) {
    testsupport::TempDir dir;
    // Each call builds a world over the same directory and destroys it on return, so the next call
    // sees only what reached the disk. The temporary directory is declared outside so that it
    // outlives all three runs.
    auto run = [&](const std::function<void(OptionManager&)>& body) {
        engine::WorldOptions options;
        options.saveDir = dir.Str();
        engine::World world(std::move(options));
        world.MakeCurrent();
        body(*world.CreateObject("Options")->AddComponent<OptionManager>());
    };
    run([&](OptionManager& o) {
        EXPECT_TRUE(o.GetOption().Sound && o.GetOption().BGM && o.GetOption().SFX && o.GetOption().Haptic);
        o.ToggleBGMOption(); // no system object: only the switch changes
    });
    run([&](OptionManager& o) {
        // With the system object the music follows the switch.
        engine::Object* system = o.GetWorld().CreateObject("System");
        system->AddComponent<SystemManager>()->SetEnabled(false);
        SoundManager* sound = system->AddComponent<SoundManager>();
        sound->SetBGMVolume(true);
        // BGM was left off by the first run, so this toggle turns it on and the next one turns it
        // off again.
        o.ToggleBGMOption();
        EXPECT_TRUE(o.GetOption().BGM);
        EXPECT_FLOAT_EQ(sound->BgmSource()->Volume(), 0.5f);
        o.ToggleBGMOption();
        EXPECT_FLOAT_EQ(sound->BgmSource()->Volume(), 0.0f) << "music off mutes it";
        // Haptic is flipped twice and so ends where it began, while SFX is flipped once and ends
        // off. The last run checks both outcomes, so a toggle that is not written shows up.
        o.ToggleHapticOption();
        o.ToggleHapticOption();
        o.ToggleSFXOption();
    });
    run([&](OptionManager& o) { // after a restart
        EXPECT_FALSE(o.GetOption().BGM);
        EXPECT_FALSE(o.GetOption().SFX);
        EXPECT_TRUE(o.GetOption().Haptic);
        EXPECT_TRUE(o.GetOption().Sound);
    });
}

TEST_F(SaveSlotTest, ASlotWhoseObjectWasDestroyedIsDroppedNotWritten) {
    SaveManager saves(Store());
    engine::Object* stack = world.CreateObject("Stack");
    saves.RegisterSave("Stack_10000_CORN", stack->AddComponent<SlotComponent>());
    Slot player("2 CORN");
    saves.RegisterSave("Player_10000", &player);
    world.Destroy(stack);
    // The step comes between destroying the object and saving, so that the save meets a slot whose
    // object is already gone.
    world.Step(0.016f);
    ASSERT_TRUE(saves.SaveAll());
    // Two slots were registered and nothing was unregistered by hand, so SaveAll itself has to
    // bring the count from 2 to 1.
    EXPECT_EQ(saves.Count(), 1u);
    EXPECT_FALSE(Store().HasKey("Stack_10000_CORN"));
    EXPECT_EQ(Store().GetText("Player_10000"), "2 CORN");
}
