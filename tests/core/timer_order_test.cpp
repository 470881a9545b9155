// The order in which delayed calls and timed routines run within a frame. Game
// code leans on it (a foe's attack-ready call against the hero's death call in
// the same frame), and replays need it to be the same every run: components
// take turns in the order they first had something pending, and each runs all
// of its due calls, then its routines, before the next one's turn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"

using namespace horde;

namespace {
constexpr double kFrame = 1.0 / 60.0;

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

struct Clocked : Component {
    std::string tag;
    // A call that logs "f<frame> <tag>.<what>" and then does `then`.
    std::function<void()> Logs(std::string what, std::function<void()> then = {}) {
        return [this, what, then] {
            Log().push_back("f" + std::to_string(Time::frameCount()) + " " + tag + "." + what);
            if (then) then();
        };
    }
    void Call(const char* what, float delay, std::function<void()> then = {}) { Invoke(what, delay, Logs(what, then)); }
    Routine WaitsThenLogs(double seconds) {
        co_await WaitForSeconds(seconds);
        Logs("routine")();
    }
    Routine WaitsFramesThenLogs(int frames) {
        for (int i = 0; i < frames; ++i)
            co_await NextFrame();
        Logs("routine")();
    }
};

struct Parts {
    Clocked *a, *b, *c, *d; // made in this order; the order they are listed in is up to each case
};

struct Case {
    const char* name;
    std::function<void(Parts&)> setUp; // at time 0, before the first frame
    double seconds;                    // how long to run
    std::vector<std::string> expected;
};

// Frame 60 is the first at or after 1 s of game time, frame 120 the first at or after 2 s.
const std::vector<Case> kCases = {
    {"CallsDueInOneFrameRunByComponentNotByDueTime",
     [](Parts& p) {
         p.a->Call("late", 0.010f);
         p.b->Call("early", 0.005f);
     },
     kFrame,
     {"f1 a.late", "f1 b.early"}},
    {"EqualDueTimesRunComponentByComponentThenInSchedulingOrder",
     [](Parts& p) {
         p.b->Call("x", 1);
         p.a->Call("y", 1);
         p.b->Call("z", 1);
     },
     1.1,
     {"f60 b.x", "f60 b.z", "f60 a.y"}},
    {"ARepeatingCallCatchesUpBeforeTheNextComponentsTurn",
     [](Parts& p) {
         p.a->InvokeRepeating("r", 0, 0.01f, p.a->Logs("r"));
         p.b->Call("y", 0.005f);
     },
     2 * kFrame,
     {"f1 a.r", "f1 a.r", "f1 b.y", "f2 a.r", "f2 a.r"}},
    {"ACallCancelledByAnEarlierOneInTheSameFrameNeverRuns",
     [](Parts& p) {
         p.a->Call("cancels b", 1, [&p] { p.b->CancelInvoke("y"); });
         p.b->Call("y", 1);
         p.b->Call("other", 1);
     },
     1.1,
     {"f60 a.cancels b", "f60 b.other"}},
    {"ACallCancelledByALaterOneHasAlreadyRun",
     [](Parts& p) {
         p.a->Call("y", 1);
         p.b->Call("cancels a", 1, [&p] { p.a->CancelInvoke(); });
     },
     1.1,
     {"f60 a.y", "f60 b.cancels a"}},
    {"ACallRescheduledFromInsideAnotherRunsAtItsNewTime",
     [](Parts& p) {
         p.a->Call("moves b", 1, [&p] {
             p.b->CancelInvoke("y");
             p.b->Call("y", 0.5f);
         });
         p.b->Call("y", 1);
     },
     2.0,
     {"f60 a.moves b", "f90 b.y"}},
    {"ACallSelfCancellingAndRescheduledKeepsItsComponentsTurn",
     [](Parts& p) {
         p.a->Call("again", 1, [&p] {
             p.a->CancelInvoke();
             p.a->Call("later", 1);
         });
         p.b->Call("y", 2);
     },
     2.1,
     {"f60 a.again", "f120 a.later", "f120 b.y"}},
    {"ADueNowCallJoinsThisFrameOnlyForAComponentWhoseTurnIsStillToCome",
     [](Parts& p) {
         p.c->Call("idle", 100);
         p.a->Call("go", 1, [&p] {
             p.a->Call("a0", 0);
             p.b->Call("b0", 0);
             p.c->Call("c0", 0);
             p.d->Call("d0", 0); // d had nothing pending: it is listed last and waits for the next frame
         });
         p.b->Call("idle", 100);
     },
     1.1,
     {"f60 a.go", "f60 a.a0", "f60 b.b0", "f61 c.c0", "f61 d.d0"}},
    {"AComponentLeftWithNothingPendingLosesItsTurn",
     [](Parts& p) {
         p.a->Call("x", 0.5f);
         p.b->Call("y", 2);
         p.c->Call("relists a", 1, [&p] { p.a->Call("x2", 1); });
     },
     2.1,
     {"f30 a.x", "f60 c.relists a", "f120 b.y", "f120 a.x2"}},
    {"AComponentWithSomethingStillPendingKeepsItsTurn",
     [](Parts& p) {
         p.a->Call("x", 0.5f);
         p.a->Call("keeps a listed", 100);
         p.b->Call("y", 2);
         p.c->Call("adds to a", 1, [&p] { p.a->Call("x2", 1); });
     },
     2.1,
     {"f30 a.x", "f60 c.adds to a", "f120 a.x2", "f120 b.y"}},
    {"APooledObjectsNewLifeTakesTheLastTurn",
     [](Parts& p) {
         p.a->Call("x", 1);
         p.b->Call("y", 1);
         p.a->gameObject().BeginNewLife();
     },
     1.1,
     {"f60 b.y", "f60 a.x"}},
    {"ACallCancelledByItsOwnersDisablingNeverRuns",
     [](Parts& p) {
         p.a->Call("disables b", 1, [&p] { p.b->SetEnabled(false); });
         p.b->Call("y", 1);
         p.c->Call("z", 1);
     },
     1.1,
     {"f60 a.disables b", "f60 c.z"}},
    {"RoutinesRunAfterTheirComponentsCallsAndInTheSameTurnOrder",
     [](Parts& p) {
         p.a->StartCoroutine(p.a->WaitsThenLogs(1));
         p.a->Call("x", 1);
         p.b->Call("y", 1);
         p.c->StartCoroutine(p.c->WaitsFramesThenLogs(2));
         p.c->Call("z", 0.02f);
     },
     1.1,
     {"f2 c.z", "f2 c.routine", "f60 a.x", "f60 a.routine", "f60 b.y"}},
    {"ARoutineStartedByAnEarlierCallWakesInTheSameFrameWhenDue",
     [](Parts& p) {
         p.a->Call("starts b", 1, [&p] { p.b->StartCoroutine(p.b->WaitsThenLogs(0)); });
         p.b->Call("idle", 100);
         p.c->Call("z", 1);
     },
     1.1,
     {"f60 a.starts b", "f60 b.routine", "f60 c.z"}},
};

class TimerOrder : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P(TimerOrder, FollowsTheTurnOrder) {
    const Case& tc = GetParam();
    Log().clear();
    Engine engine;
    Parts p{};
    Clocked** slots[] = {&p.a, &p.b, &p.c, &p.d};
    const char* tags[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        *slots[i] = GameObject::Create(tags[i])->AddComponent<Clocked>();
        (*slots[i])->tag = tags[i];
    }
    tc.setUp(p);
    long frames = std::lround(tc.seconds / kFrame);
    for (long i = 0; i < frames; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(Log(), tc.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
