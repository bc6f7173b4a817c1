// The state machine's 0.1 s pace with a 32-bit timer, its state changes and
// its registrations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "game/system/FSMController.hpp"

using namespace game;

namespace {

enum class S { Disabled = 0, Waiting = 1, Working = 2 };
ENGINE_ENUM_NAMES(S, Disabled, Waiting, Working)

struct Actor {
    std::vector<std::string> log;
};

class Machine;

class LoggingState : public StateBase {
public:
    LoggingState(Actor* owner, std::string name) : _owner(owner), _name(std::move(name)) {}
    void OnRegister() override { _owner->log.push_back(_name + ".register"); }
    void OnEnter() override {
        _owner->log.push_back(_name + ".enter");
        if (onEnter) onEnter();
    }
    void OnExit() override { _owner->log.push_back(_name + ".exit"); }
    void OnUpdate(float dt) override {
        updates.push_back(dt);
        if (onUpdate) onUpdate();
    }
    std::vector<float> updates;
    std::function<void()> onEnter, onUpdate;

private:
    Actor* _owner;
    std::string _name;
};

class Machine : public FSMController<Actor, S> {
public:
    Actor* actor = nullptr;
    LoggingState* waiting = nullptr;
    LoggingState* working = nullptr;
    using FSMController::ChangeState;

protected:
    void RegisterStates() override {
        auto w = std::make_unique<LoggingState>(actor, "waiting");
        waiting = w.get();
        Register(std::move(w), S::Waiting);
        auto k = std::make_unique<LoggingState>(actor, "working");
        working = k.get();
        Register(std::move(k), S::Working);
        // A second state under a used key is discarded; its OnRegister does not run.
        Register(std::make_unique<LoggingState>(actor, "impostor"), S::Working);
    }
};

struct Fixture {
    engine::World world;
    Actor owner;
    Machine fsm;
    Fixture() { fsm.actor = &owner; }
    // Frames (1-based) in which the current state was updated.
    std::vector<int> Run(int frames, float dt) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            world.Step(dt);
            const size_t before = static_cast<LoggingState*>(fsm.CurrentState())->updates.size();
            fsm.OnFrame();
            if (static_cast<LoggingState*>(fsm.CurrentState())->updates.size() > before) at.push_back(f);
        }
        return at;
    }
};

} // namespace

TEST(FSMControllerTest, UpdatesComeAtTheFirstFrameAfterEachTenthWithAFloatTimer) {
    struct Case {
        float dt;
        std::vector<int> frames;
    };
    // The 32-bit timer matters: at 60 frames a second a tenth runs down in the
    // 7th frame (0.1f - 6 * (1/60f) is not below zero), so updates come every 7 frames.
    const Case cases[] = {
        {1.0f / 60, {1, 8, 15, 22, 29}},
        {0.05f, {1, 4, 7, 10, 13, 16, 19, 22, 25, 28}},
        {0.25f, {1, 2, 3, 4, 5}}, // a frame longer than 0.1 s gives one update
        {0.0f, {}},               // no game time, no update
    };
    for (const Case& c : cases) {
        Fixture fx;
        fx.fsm.Initialize(&fx.owner, S::Waiting);
        const int frames = c.frames.empty() ? 30 : c.frames.back();
        EXPECT_EQ(fx.Run(frames, c.dt), c.frames) << "dt " << c.dt;
        for (float dt : fx.fsm.waiting->updates)
            EXPECT_EQ(dt, 0.1f);
    }
}

TEST(FSMControllerTest, StatesAreEnteredAndLeftOnceAndRegistrationIsFirstWins) {
    Fixture fx;
    fx.fsm.Initialize(&fx.owner, S::Waiting);
    EXPECT_EQ(fx.owner.log,
              (std::vector<std::string>{"waiting.register", "working.register", "waiting.enter"}));
    EXPECT_EQ(fx.fsm.Owner(), &fx.owner);

    fx.owner.log.clear();
    fx.fsm.ChangeState(S::Waiting); // already current
    EXPECT_TRUE(fx.owner.log.empty());
    fx.fsm.ChangeState(S::Working);
    EXPECT_EQ(fx.owner.log, (std::vector<std::string>{"waiting.exit", "working.enter"}));
    EXPECT_EQ(fx.fsm.CurrentState(), fx.fsm.working);

    // A second Initialize changes nothing (a pooled owner keeps its machine).
    fx.owner.log.clear();
    fx.fsm.Initialize(&fx.owner, S::Waiting);
    EXPECT_TRUE(fx.owner.log.empty());
    EXPECT_EQ(fx.fsm.CurrentState(), fx.fsm.working);

    // An unregistered key is refused.
    fx.fsm.ChangeState(S::Disabled);
    EXPECT_EQ(fx.fsm.CurrentState(), fx.fsm.working);
}

TEST(FSMControllerTest, StatesMayChangeStateFromTheirOwnHooks) {
    engine::World world;
    Actor owner;
    struct Hooked : Machine {
        void RegisterStates() override {
            Machine::RegisterStates();
            waiting->onEnter = [this] { ChangeState(S::Working); };
            working->onUpdate = [this] { ChangeState(S::Waiting); };
        }
    } fsm;
    fsm.actor = &owner;
    fsm.Initialize(&owner, S::Waiting); // entering the first state already moves on
    EXPECT_EQ(fsm.CurrentState(), fsm.working);

    owner.log.clear();
    world.Step(1.0f / 60);
    fsm.OnFrame(); // Working -> Waiting -> Working, nested: the last one set stays
    EXPECT_EQ(owner.log,
              (std::vector<std::string>{"working.exit", "waiting.enter", "waiting.exit", "working.enter"}));
    EXPECT_EQ(fsm.CurrentState(), fsm.working);
}
