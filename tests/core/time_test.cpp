// Scaled and unscaled time, delayed and repeating calls, timed routines, events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Time.h"

using namespace horde;

namespace {
// Sixty such frames make one second, which the frame counts and time windows below are worked out
// from.
constexpr double kFrame = 1.0 / 60.0;

struct Host : Component {};

// Drives an engine by game-like frames and offers one enabled component to hang delayed calls on.
// Members are constructed in the order they are declared, so the engine must stay above `host`,
// whose initialiser already creates an object.
class Clock : public ::testing::Test {
protected:
    void Run(double seconds) {
        // Rounded, not truncated: a quotient such as 0.45 s over 1/60 s may come out a hair under
        // 27, and cutting it off would lose a frame.
        long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i)
            engine.Frame(kFrame);
    }
    Engine engine;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};
} // namespace

TEST_F(Clock, FixedStepsRunFiftyTimesPerGameSecond) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override {
            ++steps;
            // Inside a fixed step deltaTime reads the step length, not the 1/60 s of the frame
            // around it.
            EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
        }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    Run(10.0);
    // 600 frames of 1/60 s are 10 s, and 10 / 0.02 is 500 steps. At scale 0 the game clock stands
    // still, so the next 5 s add none.
    EXPECT_EQ(c->steps, 500);
    Time::SetTimeScale(0);
    Run(5.0);
    EXPECT_EQ(c->steps, 500);
    // The scale is set through a static call and not on this fixture's engine, so the test puts it
    // back itself.
    Time::SetTimeScale(1);
}

TEST_F(Clock, DelayedCallsHoldAtTimeScaleZeroAndResumeAfter) {
    int fired = 0;
    host->Invoke("Ping", 1.0f, [&] { ++fired; });
    Run(0.5);
    Time::SetTimeScale(0);
    Run(10.0);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    EXPECT_NEAR(Time::time(), 0.5, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 10.5, 1e-6);
    Time::SetTimeScale(1);
    // Scaled time goes from 0.5 to 0.95 s, just short of the 1 s delay; the 0.1 s after that
    // crosses it. The 10 s spent at scale 0 count for nothing.
    Run(0.45);
    EXPECT_EQ(fired, 0);
    Run(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(host->IsInvoking("Ping"));
}

TEST_F(Clock, RepeatingCallHasNoDriftOverAnHour) {
    std::vector<double> at;
    // Recorded as a double: near 3600 s neighbouring float values lie about 0.00024 s apart, far
    // coarser than the tolerance used below.
    host->InvokeRepeating("Tick", 1.0f, 1.0f, [&] { at.push_back(Time::timeAsDouble()); });
    // The extra half second keeps the 3600th call clear of the last frame, where rounding could
    // drop it, and ends well before the 3601st.
    Run(3600.0 + 0.5);
    ASSERT_EQ(at.size(), 3600u);
    for (size_t k = 1; k <= at.size(); ++k) {
        // The k-th call lands in the first frame at or after k seconds.
        ASSERT_GE(at[k - 1], double(k) - 1e-6) << "call " << k;
        // If each due time were counted from the frame the last call ran in, lateness of up to a
        // frame would add up and soon break this bound. Due times have to be spaced from one
        // another.
        ASSERT_LT(at[k - 1], double(k) + kFrame) << "call " << k;
    }
}

TEST_F(Clock, CancelByNameLeavesTheOthers) {
    int a = 0, b = 0;
    host->InvokeRepeating("A", 0.1f, 0.1f, [&] { ++a; });
    host->InvokeRepeating("B", 0.1f, 0.1f, [&] { ++b; });
    Run(0.55);
    host->CancelInvoke("A");
    EXPECT_FALSE(host->IsInvoking("A"));
    EXPECT_TRUE(host->IsInvoking("B"));
    Run(0.5);
    // A ran at 0.1 to 0.5 s and was cancelled at 0.55 s. B kept going to 1.05 s, which makes ten
    // calls.
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 10);
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(Clock, CallNamesBuiltFromPassingStringsStillMatchLater) {
    // Long names, past what a string keeps inline, made fresh for each call and
    // gone before the lookups: the calls must not lean on the caller's text.
    int fired = 0;
    for (int i = 0; i < 2; ++i) {
        std::string name = "CheckTimeLifeAndDestroy_" + std::to_string(i);
        host->Invoke(std::string_view(name), 0.2f, [&] { ++fired; });
    }
    std::string first = "CheckTimeLifeAndDestroy_0", second = "CheckTimeLifeAndDestroy_1";
    EXPECT_TRUE(host->IsInvoking(std::string_view(first)));
    host->CancelInvoke(std::string_view(first));
    EXPECT_FALSE(host->IsInvoking(std::string_view(first)));
    EXPECT_TRUE(host->IsInvoking(std::string_view(second)));
    Run(0.3);
    EXPECT_EQ(fired, 1);
    // The cancelled call never ran, and the one that did is no longer pending: a one-time call
    // leaves the list after firing.
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(Clock, ACallCanCancelItselfAndDisablingTheOwnerCancelsAll) {
    int ticks = 0;
    // The first delay is 0, so the due times are 0, 0.25 and 0.5 s, and the third run cancels the
    // rest while it is itself being run.
    host->InvokeRepeating("Tick", 0, 0.25f, [&] {
        if (++ticks == 3) host->CancelInvoke("Tick");
    });
    Run(2.0);
    EXPECT_EQ(ticks, 3);

    int late = 0;
    host->Invoke("Late", 0.5f, [&] { ++late; });
    host->SetEnabled(false);
    EXPECT_FALSE(host->IsInvoking());
    // Enabling again does not bring the dropped call back; the 1 s run goes well past its 0.5 s
    // due time to show it.
    host->SetEnabled(true);
    Run(1.0);
    EXPECT_EQ(late, 0);
}

namespace {
// Each routine logs after its waits, so the log tells how far it got. The routines use the
// component's own members, which means the component has to outlive them.
struct Waiter : Component {
    std::vector<std::string> log;
    bool flag = false;
    Routine Scaled() {
        log.push_back("begin");
        co_await WaitForSeconds(1.0);
        log.push_back("after 1s");
        co_await NextFrame();
        log.push_back("next frame");
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
    Routine Unscaled() {
        co_await WaitForSecondsRealtime(0.5);
        log.push_back("unscaled 0.5s");
    }
    Routine Child() {
        co_await WaitForSeconds(0.2);
        log.push_back("child");
    }
    Routine Parent() {
        // Awaiting another routine holds this one until that has run to its end, so "child" is
        // logged before "parent".
        co_await Child();
        log.push_back("parent");
    }
    Routine StopsItsOwner() {
        co_await NextFrame();
        gameObject().SetActive(false);
        log.push_back("same step"); // a routine runs on to its next wait, as any function would
        co_await NextFrame();
        log.push_back("never");
    }
};
} // namespace

TEST_F(Clock, RoutinesWaitScaledTimeFramesAndConditions) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Scaled());
    // StartCoroutine runs the body at once up to its first wait, before any frame.
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
    Run(0.9);
    EXPECT_EQ(w->log.size(), 1u);
    // This takes the total to 1.1 s: enough for the 1 s wait and the one-frame wait after it,
    // while the routine then stops at the flag.
    Run(0.2);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "after 1s", "next frame"}));
    Run(1.0);
    EXPECT_EQ(w->log.size(), 3u);
    w->flag = true;
    // The condition is tested again on each frame, so one frame after the flag is set is enough,
    // and the finished routine drops out of the count.
    engine.Frame(kFrame);
    EXPECT_EQ(w->log.back(), "flag");
    EXPECT_EQ(w->RunningCoroutineCount(), 0u);
}

TEST_F(Clock, UnscaledRoutinesRunWhilePausedAndNestedRoutinesFinishFirst) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    Time::SetTimeScale(0);
    w->StartCoroutine(w->Unscaled());
    w->StartCoroutine(w->Parent());
    // 0.6 s of real time covers the 0.5 s unscaled wait, while the nested routine's 0.2 s wait
    // does not move at scale 0.
    Run(0.6);
    EXPECT_EQ(w->log, (std::vector<std::string>{"unscaled 0.5s"}));
    Time::SetTimeScale(1);
    Run(0.3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"unscaled 0.5s", "child", "parent"}));
}

TEST_F(Clock, RoutinesStopWhenTheirOwnerIsDisabled) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Scaled());
    w->gameObject().SetActive(false);
    EXPECT_EQ(w->RunningCoroutineCount(), 0u);
    // Activating does not resume the stopped routine. "begin" stays in the log because it was
    // written by StartCoroutine itself.
    w->gameObject().SetActive(true);
    Run(2.0);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));

    w->log.clear();
    w->StartCoroutine(w->StopsItsOwner());
    Run(0.1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"same step"}));
    EXPECT_FALSE(w->gameObject().activeSelf());
}

TEST(Events, DroppingASubscriptionInsideTheEventIsSafe) {
    Event<int> ev;
    std::vector<std::string> calls;
    Subscription first, second, third;
    first = ev.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        first.Reset();  // drops itself
        second.Reset(); // and a listener not yet called in this raise
    });
    second = ev.Subscribe([&](int) { calls.push_back("second"); });
    third = ev.Subscribe([&](int v) {
        calls.push_back("third " + std::to_string(v));
        // Static so that the subscription outlasts this call, with the Active check keeping the
        // second raise from adding another listener. Subscribed in the middle of raise 1, it is
        // first heard in raise 2.
        static Subscription added;
        if (!added.Active()) added = ev.Subscribe([&](int) { calls.push_back("added"); });
    });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
    calls.clear();
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"third 2", "added"}));
    EXPECT_EQ(ev.ListenerCount(), 2u);
}

TEST(Events, ASubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        // The inner scope ends the event before the subscription, which must then report inactive
        // and turn Reset into a no-op.
        Event<> ev;
        s = ev.Subscribe([] {});
        EXPECT_TRUE(s.Active());
    }
    EXPECT_FALSE(s.Active());
    s.Reset();
}

TEST(Events, ListenersKeepTheirOrderAsOthersDropOutBetweenRaises) {
    Event<> ev;
    std::vector<int> calls;
    std::vector<Subscription> subs;
    for (int i = 1; i <= 5; ++i)
        subs.push_back(ev.Subscribe([&calls, i] { calls.push_back(i); }));
    // Listener i sits at subs[i - 1], so these drop listeners 2 and 4.
    subs[1].Reset();
    subs[3].Reset();
    subs[3].Reset(); // a second drop finds nothing and changes nothing
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 5}));

    calls.clear();
    subs.push_back(ev.Subscribe([&calls] { calls.push_back(6); }));
    subs[0].Reset();
    Subscription moved = std::move(subs[4]); // the moved-to subscription still drops the right listener
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{3, 5, 6}));
    moved.Reset();
    calls.clear();
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{3, 6}));
    EXPECT_EQ(ev.ListenerCount(), 2u);
}

TEST(Events, DroppedListenersLetGoOfTheirCapturesAndTheirPlacesGoToNewOnes) {
    Event<> ev;
    std::vector<int> calls;
    auto token = std::make_shared<int>(0);
    Subscription a = ev.Subscribe([&calls, token] { calls.push_back(1); });
    Subscription b = ev.Subscribe([&calls] { calls.push_back(2); });
    // Declared before it is assigned so that the listener can capture it by reference and drop
    // itself.
    Subscription c;
    c = ev.Subscribe([&] {
        calls.push_back(3);
        c.Reset(); // dropped while raising: its captures go when the raise ends
    });
    // One owner is the local token, the other the copy held in the first listener's capture.
    EXPECT_EQ(token.use_count(), 2);
    a.Reset();
    EXPECT_EQ(token.use_count(), 1); // dropped outside a raise: released at once
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));

    // New listeners take the freed places but still run after the older ones,
    // and an old subscription dropped again does not reach the new listener.
    calls.clear();
    Subscription d = ev.Subscribe([&calls, token] { calls.push_back(4); });
    Subscription e = ev.Subscribe([&calls] { calls.push_back(5); });
    a.Reset();
    c.Reset();
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{2, 4, 5}));
    d.Reset();
    EXPECT_EQ(token.use_count(), 1);
    calls.clear();
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<int>{2, 5}));
}

TEST(Events, ManyDropsOutsideARaiseLeaveTheRestInOrderAndFindableByTheirSubscriptions) {
    // Drops outside a raise leave places that are closed up in batches; in
    // between, every remaining subscription must still reach its own listener.
    Event<> ev;
    std::vector<int> calls;
    std::vector<Subscription> subs;
    auto token = std::make_shared<int>(0);
    for (int i = 0; i < 40; ++i)
        subs.push_back(ev.Subscribe([&calls, token, i] { calls.push_back(i); }));
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) {
        // Drops a mix of scattered places and one unbroken run: 14 multiples of 3, plus 7 more
        // between 20 and 29. That leaves 19 of the 40.
        if (i % 3 == 0 || (i >= 20 && i < 30)) {
            subs[size_t(i)].Reset();
            EXPECT_EQ(token.use_count(), 1 + long(ev.ListenerCount())) << "captures go at the drop, " << i;
        } else {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(ev.ListenerCount(), expected.size());
    ev.Raise();
    EXPECT_EQ(calls, expected);

    // A listener dropped from inside a raise, after drops outside it, and new ones after.
    calls.clear();
    Subscription late;
    Subscription dropper = ev.Subscribe([&] {
        calls.push_back(100);
        // 31 was subscribed before the dropper, so it is still heard in this raise and missing
        // only from the next.
        subs[31].Reset(); // already called in this raise
        late.Reset();     // not called yet: must not be
    });
    late = ev.Subscribe([&calls] { calls.push_back(101); });
    subs[1].Reset();
    subs[2].Reset();
    ev.Raise();
    std::vector<int> second;
    for (int i : expected)
        if (i != 1 && i != 2) second.push_back(i);
    // The dropper was subscribed last of those that run, so its 100 ends the list; `late` would
    // have added 101.
    second.push_back(100);
    EXPECT_EQ(calls, second);
    calls.clear();
    ev.Raise();
    second.erase(std::remove(second.begin(), second.end(), 31), second.end());
    EXPECT_EQ(calls, second);
    EXPECT_EQ(ev.ListenerCount(), second.size());
}

TEST(Events, ACaptureThatSubscribesAsItGoesIsHeardFromTheNextRaise) {
    // Letting go of a listener's captures may run code that subscribes again
    // (an object resubscribing as it is torn down), taking a freed box.
    Event<> ev;
    std::vector<std::string> calls;
    Subscription again;
    struct Resubscribes {
        Event<>* ev;
        std::vector<std::string>* calls;
        Subscription* again;
        bool armed = false;
        ~Resubscribes() {
            // The pointer is copied into the new listener by name, since this object is being
            // destroyed and a listener that reached it through `this` would be left dangling.
            if (armed) *again = ev->Subscribe([c = calls] { c->push_back("again"); });
        }
    };
    // The temporary used here is destroyed with armed still false and so subscribes nothing; the
    // shared copy is armed only afterwards.
    auto capture = std::make_shared<Resubscribes>(Resubscribes{&ev, &calls, &again});
    capture->armed = true;
    Subscription first = ev.Subscribe([&calls, capture] { calls.push_back("first"); });
    Subscription other = ev.Subscribe([&calls] { calls.push_back("other"); });
    // Leaves the listener's capture as the last owner, so that dropping the listener is what runs
    // the destructor.
    capture.reset();
    first.Reset(); // outside a raise: the capture goes now and subscribes
    ASSERT_TRUE(again.Active());
    ev.Raise();
    // The new listener may take over a freed place, yet it still runs after "other", which was
    // subscribed earlier.
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "again"}));
}
