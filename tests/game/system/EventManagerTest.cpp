// The event bus: snapshot dispatch in registration order, duplicates,
// failures, and listener components that come and go.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SystemFixture.hpp"
#include "engine/core/Log.hpp"
#include "game/system/EventListenerBehaviour.hpp"

using namespace game;

namespace {

std::vector<std::string> g_heard;

// A plain listener with scripted reactions.
struct Plain : IEventListener {
    std::string name;
    bool listening = true;
    std::function<void()> react;
    explicit Plain(std::string n) : name(std::move(n)) {}
    bool IsEventListening() override { return listening; }
    void OnEventNotify(EVENT_TYPE type, const EventMessage& msg) override {
        std::string s = name + ":" + std::string(engine::EnumName(type));
        if (auto b = MessageBool(msg)) s += *b ? "=true" : "=false";
        g_heard.push_back(s);
        if (react) react();
    }
};

class Listener : public EventListenerBehaviour {
public:
    void OnEventNotify(EVENT_TYPE type, const EventMessage&) override {
        g_heard.push_back(Name() + ":" + std::string(engine::EnumName(type)));
    }
    void KeepWhenOff() { RemoveListenerOnDisable = false; }
};

// Forgets to call the base's destruction hook; the bus must still never call it.
class CarelessListener : public Listener {
protected:
    void OnDestroyed() override {}
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_heard.clear(); }
    Listener* MakeListener(const std::string& name, bool keepWhenOff = false) {
        engine::Object* o = sys.world.CreateObject(name);
        o->SetActive(false);
        auto* l = o->AddComponent<Listener>();
        if (keepWhenOff) l->KeepWhenOff();
        o->SetActive(true);
        return l;
    }
    systemtest::SystemWorld sys;
};

} // namespace

TEST_F(EventManagerTest, DispatchRunsOverASnapshotInRegistrationOrder) {
    Plain a("a"), b("b"), c("c"), quiet("quiet");
    quiet.listening = false;
    EventManager& bus = *sys.bus;
    bus.AddListener(&a);
    bus.AddListener(&quiet);
    bus.AddListener(&b);
    // a removes b, adds c and raises a nested event while the first runs.
    bool once = true;
    a.react = [&] {
        if (!once) return;
        once = false;
        bus.RemoveListener(&b);
        bus.AddListener(&c);
        bus.Notify(EVENT_TYPE::LETTERBOX, true);
    };
    bus.Notify(EVENT_TYPE::BUILD);
    // The nested dispatch sees a and c; b still hears the outer event; c does not.
    EXPECT_EQ(g_heard,
              (std::vector<std::string>{"a:BUILD", "a:LETTERBOX=true", "c:LETTERBOX=true", "b:BUILD"}));

    g_heard.clear();
    bus.Notify(EVENT_TYPE::TRADE, false);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a:TRADE=false", "c:TRADE=false"}));
}

TEST_F(EventManagerTest, DuplicatesNullsAndAThrowingHandler) {
    Plain a("a"), b("b");
    EventManager& bus = *sys.bus;
    bus.AddListener(&a);
    bus.AddListener(&a);
    bus.Notify(EVENT_TYPE::GUIDE);
    EXPECT_EQ(g_heard.size(), 2u);
    bus.RemoveListener(&a); // the first registration only
    EXPECT_EQ(bus.ListenerCount(), 1u);

    bus.AddListener(nullptr);
    bus.RemoveListener(nullptr);
    EXPECT_TRUE(
        engine::Log::Contains("[EventManager] AddListener: listener is null", engine::LogLevel::Error));
    EXPECT_TRUE(
        engine::Log::Contains("[EventManager] RemoveListener: listener is null", engine::LogLevel::Error));
    EXPECT_EQ(bus.ListenerCount(), 1u);

    // A handler that throws ends the dispatch; the raiser gets the exception.
    bus.AddListener(&b);
    a.react = [] { throw std::runtime_error("handler failed"); };
    g_heard.clear();
    EXPECT_THROW(bus.Notify(EVENT_TYPE::LEVEL), std::runtime_error);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a:LEVEL"}));
    a.react = nullptr;
    g_heard.clear();
    bus.Notify(EVENT_TYPE::LEVEL);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a:LEVEL", "b:LEVEL"}));

    bus.Clear();
    g_heard.clear();
    bus.Notify(EVENT_TYPE::LEVEL);
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(EventManagerTest, ListenerComponentsFollowTheirSwitch) {
    Listener* normal = MakeListener("normal");
    Listener* kept = MakeListener("kept", /*keepWhenOff=*/true);
    EXPECT_EQ(sys.bus->ListenerCount(), 2u);

    // Switched off and on again: registered once, not twice.
    normal->SetEnabled(false);
    kept->SetEnabled(false);
    sys.bus->Notify(EVENT_TYPE::CURRENCY);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"kept:CURRENCY"})); // a kept listener hears while off
    normal->SetEnabled(true);
    kept->SetEnabled(true);
    EXPECT_EQ(sys.bus->ListenerCount(), 2u);

    // After a clear, a surviving listener stays deaf until switched off and on.
    sys.manager->Clear();
    g_heard.clear();
    sys.bus->Notify(EVENT_TYPE::CURRENCY);
    EXPECT_TRUE(g_heard.empty());
    normal->GetObject()->SetActive(false);
    normal->GetObject()->SetActive(true);
    kept->GetObject()->SetActive(false);
    kept->GetObject()->SetActive(true); // its flag says it is still listening
    sys.bus->Notify(EVENT_TYPE::CURRENCY);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"normal:CURRENCY"}));
}

TEST_F(EventManagerTest, DestroyedListenersLeaveTheBusAndAreNeverCalled) {
    Listener* kept = MakeListener("kept", /*keepWhenOff=*/true);
    Listener* normal = MakeListener("normal");
    engine::Object* o = sys.world.CreateObject("careless");
    o->AddComponent<CarelessListener>();
    Plain plain("plain");
    sys.bus->AddListener(&plain);
    EXPECT_EQ(sys.bus->ListenerCount(), 4u);

    sys.world.Destroy(kept->GetObject());
    sys.world.Destroy(normal->GetObject());
    sys.world.Destroy(o);
    sys.Step();
    // The careless one is skipped by its handle; the others have left.
    sys.bus->Notify(EVENT_TYPE::TREE);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"plain:TREE"}));
    EXPECT_EQ(sys.bus->ListenerCount(), 1u);

    // Objects made afterwards (perhaps at the same addresses) are not confused with them.
    Listener* fresh = MakeListener("fresh");
    g_heard.clear();
    sys.bus->Notify(EVENT_TYPE::TREE);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"plain:TREE", "fresh:TREE"}));
    EXPECT_TRUE(sys.bus->IsRegistered(fresh));
}

TEST_F(EventManagerTest, ShutdownNeverTouchesAFreedBus) {
    // The system object goes first at quit; the listener's switch-off and
    // destruction that follow must leave the freed bus alone (run under ASan).
    MakeListener("normal");
    MakeListener("kept", /*keepWhenOff=*/true);
    sys.world.Quit();
    EXPECT_EQ(sys.world.ObjectCount(), 0u);
}
