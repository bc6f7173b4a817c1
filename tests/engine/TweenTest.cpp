// Tweens: eases, end values, loops, delays, time bases, kept tweens and
// stopping by object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/TweenManager.hpp"

using namespace engine;

namespace {

// Step length of the simulated frames. As a float it is a hair above 1/60, which is why Run()
// rounds its frame count.
constexpr float kDt = 1.0f / 60;

// gtest builds a new fixture for each test, so every test starts with its own World, its own tween
// manager and value at 0.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        // Captured messages are reached through static calls rather than through the world, so
        // they are cleared here to keep an earlier test's errors out of this test's Log::Contains
        // checks.
        Log::ClearCaptured();
    }
    void Run(float seconds) {
        // Rounds to whole frames: 0.25 s is 15 frames. A plain cast could drop one, because the
        // division may land just under 15.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i)
            world.Step(kDt);
    }
    // Builds a tween that reads and writes the fixture's value through lambdas holding this.
    // Tweens made here share that one float, so two running at once overwrite each other.
    TweenPtr FloatTween(float end, float duration) {
        return tweens().To<float>([this] { return value; }, [this](const float& v) { value = v; }, end,
                                  duration);
    }
    TweenManager& tweens() { return world.Service<TweenManager>(); }

    World world;
    float value = 0;
};

} // namespace

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
    for (const auto& entry : EnumEntries<Ease>()) {
        SCOPED_TRACE(std::string(entry.name));
        // The comparisons are exact on purpose: a curve that ended at 0.9999 would leave tweens
        // short of their end value. Times outside 0 to 1 give the same results as the nearest end.
        EXPECT_EQ(EaseValue(entry.value, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(entry.value, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(entry.value, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(entry.value, 1.5f), 1.0f);
        EXPECT_EQ(EaseFromName(entry.name), entry.value);
    }
    // Adding or removing a curve changes this count, so the number has to be updated along with
    // the enum.
    EXPECT_EQ(EnumEntries<Ease>().size(), 31u);
    // The lookup is case-sensitive: OutQuad is a known name, its lowercase spelling is not.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
}

TEST(EaseTest, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Expected values worked out by hand. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InExpo is 2 to
    // the power -5 = 1/32, and OutSine at 1/3 is the sine of 30 degrees = 0.5. OutBounce at 0.5 is
    // already in its second arc, 0.75 + 0.015625.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3, 0.5f},    {Ease::InExpo, 0.5f, 1.0f / 32},  {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
    // Back dips below the start or past the end; Elastic overshoots.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

TEST_F(TweenTest, LastUpdateDeliversTheExactEndValueBeforeCompletion) {
    for (const auto& entry : EnumEntries<Ease>()) {
        SCOPED_TRACE(std::string(entry.name));
        // Reset for each ease. Going from 0.1 to 0.7 needs floats that are not exact, so start
        // plus difference may miss 0.7f by a rounding step; the checks below demand 0.7f itself.
        value = 0.1f;
        std::vector<std::string> calls;
        float seenAtComplete = -1;
        auto t = FloatTween(0.7f, 0.3f);
        t->SetEase(entry.value).OnUpdate([&] { calls.push_back("update"); }).OnComplete([&] {
            calls.push_back("complete");
            seenAtComplete = value;
        });
        // 15 of the tween's 18 frames, so it must still be playing; the next 6 frames carry it
        // past the end.
        Run(0.25f);
        EXPECT_TRUE(t->IsPlaying());
        Run(0.1f);
        EXPECT_EQ(seenAtComplete, 0.7f);
        EXPECT_EQ(value, 0.7f);
        ASSERT_GE(calls.size(), 2u);
        // The final update comes directly before the completion callback, so code in OnComplete
        // already sees the end value.
        EXPECT_EQ(calls[calls.size() - 2], "update");
        EXPECT_EQ(calls.back(), "complete");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
        EXPECT_FALSE(t->IsActive()); // killed on completion by default
    }
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweenTest, MovesAlongTheEaseInTheMiddle) {
    value = 0;
    // The returned pointer is dropped at once; the manager's own reference keeps the tween
    // running.
    FloatTween(10, 1.0f)->SetEase(Ease::OutQuad);
    Run(0.5f);
    // Half the time along OutQuad is 0.75 of the way, so 7.5 out of 10.
    EXPECT_NEAR(value, 7.5f, 0.05f);
    Run(0.5f);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndEndWhereTheLastLoopEnds) {
    struct Case {
        int loops;
        float expectedEnd;
    };
    // An even number of yoyo loops finishes back at the start value 0, an odd number at the end
    // value 4.
    for (const Case c : {Case{2, 0.0f}, Case{3, 4.0f}}) {
        SCOPED_TRACE(c.loops);
        value = 0;
        int completions = 0;
        auto t = FloatTween(4, 0.5f);
        t->SetLoops(c.loops, LoopType::Yoyo).OnComplete([&] { ++completions; });
        Run(0.25f);
        EXPECT_NEAR(value, 2.0f, 0.1f);
        Run(0.5f); // a quarter into the way back
        EXPECT_NEAR(value, 2.0f, 0.1f);
        // Now 0.875 s in, three quarters through the second loop, so the value has fallen from 4
        // to about 1. The tolerance absorbs the rounding to whole frames.
        Run(0.125f);
        EXPECT_NEAR(value, 1.0f, 0.1f);
        Run(0.5f * c.loops);
        EXPECT_EQ(value, c.expectedEnd);
        // OnComplete runs once for the whole tween, not once per loop.
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilToldTo) {
    value = 0;
    int completions = 0;
    auto restart = FloatTween(1, 0.5f);
    restart->SetLoops(-1).OnComplete([&] { ++completions; });
    // 20.5 loops of 0.5 s. Stopping in the middle of a loop keeps small timing errors from
    // changing the number of completed loops.
    Run(10.25f);
    EXPECT_TRUE(restart->IsPlaying());
    EXPECT_NEAR(value, 0.5f, 0.05f); // halfway through its 21st loop
    EXPECT_EQ(restart->CompletedLoops(), 20);
    // Complete() on an endless tween jumps to the end value and runs OnComplete; with auto-kill
    // left on it also ends the tween.
    restart->Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(restart->IsActive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenPlayStarts) {
    value = 0;
    auto t = FloatTween(10, 1.0f);
    t->SetDelay(0.5f);
    Run(0.4f);
    EXPECT_EQ(value, 0.0f);
    value = 5; // changed during the delay: the tween starts from here
    // The last 0.1 s of the delay plus half the duration: halfway from 5 to 10 is 7.5. A start
    // value read at creation would have given 5 here.
    Run(0.1f + 0.5f);
    EXPECT_NEAR(value, 7.5f, 0.1f);
    Run(0.5f);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndRealTimeTweensDoNot) {
    float scaledValue = 0, realValue = 0;
    auto scaled =
        tweens().To<float>([&] { return scaledValue; }, [&](const float& v) { scaledValue = v; }, 1, 1);
    auto real = tweens().To<float>([&] { return realValue; }, [&](const float& v) { realValue = v; }, 1, 1);
    real->SetRealTime();
    // With the scale at 0 the scaled tween gets no time, while the real-time one finishes its 1 s
    // within these 2 s.
    world.GetTime().timeScale = 0;
    Run(2.0f);
    EXPECT_EQ(scaledValue, 0.0f);
    EXPECT_TRUE(scaled->IsPlaying());
    EXPECT_EQ(realValue, 1.0f);
    world.GetTime().timeScale = 2;
    // At time scale 2, 0.25 s of stepping counts as 0.5 s for the scaled tween, half of its
    // duration.
    Run(0.25f);
    EXPECT_NEAR(scaledValue, 0.5f, 0.05f);
    Run(0.25f);
    EXPECT_EQ(scaledValue, 1.0f);
}

TEST_F(TweenTest, KeptPunchRestartsFromTheRestingScale) {
    Object* bubble = world.CreateObject("Bubble");
    Transform& tr = bubble->GetTransform();
    auto pop = tweens().PunchScale(tr, Vec3(0.1f), 0.2f, 10, 1);
    // SetAutoKill(false) lets the tween outlive its completion, so one punch can be replayed.
    // Pausing before the first step keeps it from playing on creation.
    pop->SetAutoKill(false).Pause();
    Run(0.5f);
    EXPECT_EQ(tr.LocalScale(), Vec3(1)); // created paused: nothing moves

    pop->Restart();
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_NE(tr.LocalScale(), Vec3(1));
    Run(0.2f);
    EXPECT_TRUE(pop->IsComplete());
    EXPECT_TRUE(pop->IsActive());
    EXPECT_EQ(tr.LocalScale(), Vec3(1)); // a punch ends where it started

    // Shrunk away in the meantime, a restart pops from the resting scale again.
    auto shrink = tweens().Scale(tr, 0.0f, 0.5f);
    shrink->SetEase(Ease::InBack);
    Run(0.6f);
    EXPECT_EQ(tr.LocalScale(), Vec3(0));
    // Restart() writes the recorded start value immediately, so the scale is back at 1 before any
    // step. Reading the current scale instead would have restarted the punch from 0.
    pop->Restart();
    EXPECT_EQ(tr.LocalScale(), Vec3(1));
    Run(0.3f);
    EXPECT_EQ(tr.LocalScale(), Vec3(1));
    EXPECT_TRUE(pop->IsComplete());
}

TEST_F(TweenTest, RestingTweensWakeOnPlayAndDieWithTheirTarget) {
    // Paused and kept completed tweens are not updated, but play again when told.
    value = 0;
    auto paused = FloatTween(1.0f, 1.0f);
    Run(0.5f);
    paused->Pause();
    Run(1.0f);
    EXPECT_NEAR(value, 0.5f, 0.02f);
    paused->Play();
    // Play() resumes at 0.5, so 0.6 s is enough to finish. Starting over would only reach about
    // 0.6.
    Run(0.6f);
    EXPECT_EQ(value, 1.0f);

    // Many kept tweens of objects that go away leave the manager.
    std::vector<TweenPtr> kept;
    for (int i = 0; i < 300; ++i) {
        Object* o = world.CreateObject("Coin");
        kept.push_back(tweens().Scale(o->GetTransform(), 2.0f, 0.1f));
        kept.back()->SetAutoKill(false);
    }
    Run(0.2f);
    // All 300 have completed but still count, since auto-kill is off. The earlier paused tween
    // kept auto-kill on and left when it finished.
    EXPECT_EQ(tweens().Count(), 300u);
    for (const auto& t : kept)
        world.Destroy(t->Target());
    world.Step(kDt);
    EXPECT_EQ(tweens().Count(), 0u);
    // A dead tween stops counting at once, but the manager may hold its reference longer; adding
    // and finishing more kept tweens triggers the clean-up.
    for (int i = 0; i < 200; ++i) { // further resting tweens sweep the dead ones away
        Object* o = world.CreateObject("Coin");
        tweens().Scale(o->GetTransform(), 2.0f, 0.01f)->SetAutoKill(false);
    }
    Run(0.1f);
    // A count below 2 means the vector holds the last reference.
    EXPECT_LT(kept.front().use_count(), 2) << "a dead resting tween is no longer held";
    EXPECT_FALSE(kept.front()->IsActive());
}

TEST_F(TweenTest, KeptTweenRestartsWhileRunningAndDefaultTweenCannot) {
    value = 0;
    int completions = 0;
    auto kept = FloatTween(1, 0.5f);
    kept->SetAutoKill(false).OnComplete([&] { ++completions; });
    Run(0.25f);
    kept->Restart(); // mid-way: back to its first start value
    EXPECT_EQ(value, 0.0f);
    Run(0.6f);
    EXPECT_EQ(completions, 1);
    // Changed from outside while the tween rests. Restart() must go back to the recorded 0, not
    // start from 3.
    value = 3;
    kept->Restart();
    EXPECT_EQ(value, 0.0f);
    Run(0.6f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 2);

    auto once = FloatTween(2, 0.1f);
    Run(0.2f);
    EXPECT_FALSE(once->IsActive());
    // Completion killed this tween because auto-kill was on, so Restart() does not bring it back
    // to life.
    once->Restart();
    Run(0.2f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(once->IsPlaying());
}

TEST_F(TweenTest, FromAndChangeStartValueSetWhereTheTweenStarts) {
    value = 5;
    FloatTween(10, 1.0f)->From(0.0f); // from 0 to 10, applied at once
    EXPECT_EQ(value, 0.0f);
    Run(1.0f);
    EXPECT_EQ(value, 10.0f);

    FloatTween(2, 1.0f)->From(); // from 2 to the current 10
    EXPECT_EQ(value, 2.0f);
    Run(1.0f);
    EXPECT_EQ(value, 10.0f);

    auto kept = FloatTween(20, 1.0f);
    kept->SetAutoKill(false).ChangeStartValue(15.0f);
    Run(1.0f);
    EXPECT_EQ(value, 20.0f);
    // The new start value replaces the recorded one, so Restart() applies 30 although the value
    // stands at 20.
    kept->ChangeStartValue(30.0f).Restart();
    EXPECT_EQ(value, 30.0f);

    // A value of another kind is refused with an error.
    kept->ChangeStartValue(Vec3(1));
    EXPECT_TRUE(Log::Contains("another kind", LogLevel::Error));
    // std::get would throw if the refused Vec3 had been stored; the float start from before is
    // still in place.
    EXPECT_EQ(std::get<float>(kept->StartValue()), 30.0f);
}

TEST_F(TweenTest, KillByObjectStopsOnlyThatObjectsTweens) {
    Object* a = world.CreateObject("A");
    Object* b = world.CreateObject("B");
    int completions = 0;
    auto moveA = tweens().LocalMove(a->GetTransform(), {10, 0, 0}, 1);
    moveA->OnComplete([&] { ++completions; });
    tweens().Scale(a->GetTransform(), 2.0f, 1)->OnComplete([&] { ++completions; });
    auto moveB = tweens().LocalMove(b->GetTransform(), {10, 0, 0}, 1);
    Run(0.5f);
    EXPECT_TRUE(tweens().IsTweening(a));
    // Kill() returns how many tweens it stopped, here the move and the scale of A. Without the
    // second argument they stay where they are and their OnComplete does not run.
    EXPECT_EQ(tweens().Kill(a), 2);
    EXPECT_FALSE(tweens().IsTweening(a));
    const Vec3 stoppedAt = a->GetTransform().LocalPosition();
    Run(1.0f);
    EXPECT_EQ(a->GetTransform().LocalPosition(), stoppedAt);
    EXPECT_EQ(completions, 0);
    // B had half its move left and the further 1 s finishes it, so killing A's tweens did not
    // disturb it.
    EXPECT_EQ(b->GetTransform().LocalPosition(), Vec3(10, 0, 0));

    // Killing with completion jumps to the end and runs the callback.
    tweens().LocalMove(a->GetTransform(), {-4, 0, 0}, 1)->OnComplete([&] { ++completions; });
    EXPECT_EQ(tweens().Kill(a, true), 1);
    EXPECT_EQ(a->GetTransform().LocalPosition(), Vec3(-4, 0, 0));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenOfADestroyedTargetDiesQuietly) {
    Object* o = world.CreateObject("Gone");
    int setterCalls = 0, completions = 0;
    Object* raw = o;
    auto t = tweens().To<float>([] { return 0.0f; }, [&](const float&) { ++setterCalls; }, 1, 1);
    // The lambdas do not touch the object, so SetTarget() is what ties this tween's life to it.
    t->SetTarget(raw).OnComplete([&] { ++completions; });
    // This one finishes within 0.2 s and is resting when its target goes, while the other is still
    // running; both must end.
    auto kept = tweens().Scale(o->GetTransform(), 2.0f, 0.1f);
    kept->SetAutoKill(false);
    Run(0.2f);
    const int before = setterCalls;
    world.Destroy(o);
    world.Step(kDt);
    Run(1.0f);
    EXPECT_LE(setterCalls, before + 1); // at most the frame of the destroy call itself
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t->IsActive());
    kept->Restart(); // harmless on a dead target
    world.Step(kDt);
    EXPECT_FALSE(kept->IsActive());
    EXPECT_EQ(tweens().Count(), 0u);
    EXPECT_FALSE(Log::Contains("", LogLevel::Error));
}

TEST_F(TweenTest, CallbacksMayRestartKillOrThrow) {
    value = 0;
    int completions = 0;
    auto looped = FloatTween(1, 0.25f);
    // Restarts itself from inside its own completion callback, twice: three runs of 0.25 s fit in
    // the 1 s below, and the third completion leaves it at rest.
    looped->SetAutoKill(false).OnComplete([&] {
        if (++completions < 3) looped->Restart();
    });
    Run(1.0f);
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(looped->IsComplete());

    auto thrower = FloatTween(5, 0.1f);
    thrower->OnComplete([] { throw std::runtime_error("bad callback"); });
    // The exception is caught and logged during the step and does not reach the caller; the end
    // value had already been applied by then.
    EXPECT_NO_THROW(Run(0.2f));
    EXPECT_TRUE(Log::Contains("bad callback", LogLevel::Error));
    EXPECT_EQ(value, 5.0f);

    // Killing everything from inside an update is safe.
    FloatTween(9, 1.0f)->OnUpdate([&] { tweens().KillAll(); });
    FloatTween(9, 1.0f);
    Run(0.1f);
    // Zero includes the looped tween, which was still kept at rest until KillAll() ran.
    EXPECT_EQ(tweens().Count(), 0u);
    looped.reset();
}

TEST_F(TweenTest, NumberAndRotationShortcuts) {
    std::vector<int> seen;
    tweens().NumberInt(0, 3, 0.3f, [&](int v) {
        // Records a number when it differs from the last one, so the result shows every integer
        // from 0 to 3 in order, with none skipped.
        if (seen.empty() || seen.back() != v) seen.push_back(v);
    });
    Run(0.4f);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));

    Object* o = world.CreateObject("Spinner");
    // 0 and 360 degrees are the same orientation, so the tween has to interpolate the angles
    // themselves; blending between the two orientations would not move at all. At 90 degrees a
    // second it passes 90 and then 180.
    tweens().LocalRotateEuler(o->GetTransform(), {0, 360, 0}, 4.0f);
    Run(1.0f);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 90.0f, 0.5f);
    Run(1.0f);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 180.0f, 0.5f);

    // Relative: a full turn from wherever it stands, again and again.
    Object* s = world.CreateObject("Pickup");
    s->GetTransform().SetLocalEulerAngles({0, 45, 0});
    // 360 degrees in 12 s is 30 a second, so 3 s turns 45 into 135. Another 12 s is one full loop
    // and must land on 135 again, without a jump where the loops meet.
    tweens().LocalRotateEuler(s->GetTransform(), {0, 360, 0}, 12.0f)->SetRelative().SetLoops(-1);
    Run(3.0f);
    EXPECT_NEAR(s->GetTransform().LocalEulerAngles().y, 135.0f, 0.5f);
    Run(12.0f);
    EXPECT_NEAR(s->GetTransform().LocalEulerAngles().y, 135.0f, 0.5f);

    Object* r = world.CreateObject("Turner");
    tweens().Rotate(r->GetTransform(), {0, 90, 0}, 1.0f);
    Run(1.0f);
    // Compares orientations by the angle between them, which does not depend on how each rotation
    // is represented.
    EXPECT_LT(math::Angle(r->GetTransform().Rotation(), math::Euler(0, 90, 0)), 0.01f);
}
