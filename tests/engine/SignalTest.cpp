// The emitter-owned listener list and its scoped connections: order, either
// side ending the connection, and listeners that change the list (or destroy
// the emitter) while it is being raised.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Signal.hpp"

using engine::Connection;
using engine::Signal;

TEST(SignalTest, ListenersHearInConnectOrderUntilTheirConnectionEnds) {
    Signal<int> changed;
    std::vector<std::string> heard;
    Connection a = changed.Connect([&](int v) { heard.push_back("a" + std::to_string(v)); });
    std::optional<Connection> b = changed.Connect([&](int v) { heard.push_back("b" + std::to_string(v)); });
    EXPECT_FALSE(changed.Connect(nullptr).Connected()) << "an empty function is not added";
    changed.Emit(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));

    b.reset(); // the listener's side is destroyed
    a = changed.Connect([&](int v) { heard.push_back("c" + std::to_string(v)); }); // replaces a, at the end
    changed.Emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c2"}));
    EXPECT_EQ(changed.Count(), 1);

    Connection moved = std::move(a);
    EXPECT_FALSE(a.Connected());
    EXPECT_TRUE(moved.Connected()) << "a moved connection goes on";
    changed.DisconnectAll();
    EXPECT_FALSE(moved.Connected());
    changed.Emit(3);
    EXPECT_EQ(heard.size(), 3u);
}

TEST(SignalTest, AConnectionOutlivingItsSignalIsHarmless) {
    Connection kept;
    {
        Signal<> gone;
        kept = gone.Connect([] {});
        EXPECT_TRUE(kept.Connected());
    }
    EXPECT_FALSE(kept.Connected());
    kept.Disconnect(); // and its destructor: nothing to reach

    Signal<> original;
    int calls = 0;
    const Connection heard = original.Connect([&] { ++calls; });
    Signal<> copy = original;
    copy.Emit();
    EXPECT_EQ(calls, 0) << "a copied emitter starts with no listeners";
}

TEST(SignalTest, ListenersMayChangeTheListOrDestroyTheEmitterWhileItIsRaised) {
    auto changed = std::make_unique<Signal<>>();
    std::vector<std::string> heard;
    Connection late;
    std::optional<Connection> second;
    Connection first = changed->Connect([&] {
        heard.push_back("first");
        second.reset(); // a later listener that is gone is not called
        late = changed->Connect([&] { heard.push_back("late"); });
    });
    second = changed->Connect([&] { heard.push_back("second"); });
    changed->Emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}))
        << "one connected meanwhile waits for the next call";
    heard.clear();
    first.Disconnect();
    changed->Emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"late"}));

    // A listener that destroys the emitter: the rest of the round is skipped safely.
    const Connection destroyer = changed->Connect([&] { changed.reset(); });
    const Connection after = changed->Connect([&] { heard.push_back("after"); });
    heard.clear();
    changed->Emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
    EXPECT_FALSE(after.Connected());
}

TEST(SignalTest, AThrowingListenerEndsTheRoundAndReachesTheEmitter) {
    Signal<> changed;
    int later = 0;
    const Connection failing = changed.Connect([] { throw std::runtime_error("boom"); });
    const Connection after = changed.Connect([&] { ++later; });
    EXPECT_THROW(changed.Emit(), std::runtime_error);
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(after.Connected());
}
