// The generic pool, Pool and CreepPool: counting, reuse order, keep limit,
// misuse, idle clearing, double release and handles across lives.
#include <functional>
#include <vector>

#include "PoolTestSupport.h"

using namespace horde;
using namespace horde::test;

namespace {

// Adds nothing to the fixture; the empty class gives these tests a suite name of their own, apart
// from CreepPoolTest below.
class PoolTest : public PoolFixture {};

TEST_F(PoolTest, FirstGetMakesAnObjectAndHandsItOutInitialised) {
    Pool* pool = MakePool(10);
    EXPECT_EQ(pool->GetAllCount(), 0); // the default capacity makes nothing in advance

    TestBullet* b = Get(pool);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pool->GetAllCount(), 1);
    EXPECT_EQ(pool->GetActiveCount(), 1);
    EXPECT_EQ(pool->GetInactiveCount(), 0);
    // inits counts how often the object was initialised: once per hand-out, so it is 1 here and
    // reaches 2 when an object is reused.
    EXPECT_EQ(b->inits, 1);
    EXPECT_TRUE(b->gameObject().activeInHierarchy());
    EXPECT_EQ(b->OwnerPool(), pool);
    EXPECT_EQ(b->transform().parent(), nullptr); // top level, not under the pool
}

TEST_F(PoolTest, TheLastReleasedComesBackFirst) {
    Pool* pool = MakePool(10);
    TestBullet* a = Get(pool);
    TestBullet* b = Get(pool);
    TestBullet* c = Get(pool);
    // Released in the order a, c, b, which differs from the order they were made in, so the reuse
    // order b, c, a can only come from the order of release.
    a->DestroyBullet();
    c->DestroyBullet();
    b->DestroyBullet();
    EXPECT_EQ(pool->GetInactiveCount(), 3);
    EXPECT_EQ(pool->GetActiveCount(), 0);
    EXPECT_FALSE(b->gameObject().activeSelf());

    EXPECT_EQ(Get(pool), b);
    EXPECT_EQ(Get(pool), c);
    EXPECT_EQ(Get(pool), a);
    EXPECT_EQ(a->inits, 2);
    EXPECT_TRUE(a->gameObject().activeInHierarchy());
    EXPECT_EQ(pool->GetAllCount(), 3);
    TestBullet* d = Get(pool); // the store is empty again: a new one
    EXPECT_TRUE(d != a && d != b && d != c);
    EXPECT_EQ(pool->GetAllCount(), 4);
    // The peak follows the total made, which rises from three to four here because a, b and c are
    // all in play again.
    EXPECT_EQ(pool->PeakCount(), 4);
}

namespace {
// Shares only the Poolable base with TestBullet, so a pool that makes bullets can never satisfy a
// request for this type.
class OtherPoolable : public Poolable {};
} // namespace

TEST_F(PoolTest, GetAsHandsOutOnlyTheAskedKindAndKeepsAnythingElseWaiting) {
    Pool* pool = MakePool(10);
    EXPECT_NE(pool->GetAs<TestBullet>(), nullptr);
    // A pool whose template makes another kind: the object goes straight back, not left in play.
    EXPECT_EQ(pool->GetAs<OtherPoolable>(), nullptr);
    // The bullet from the first GetAs is still out. The second call found the store empty, made
    // another bullet, could not hand it out as the asked kind and put it back: one active, one
    // waiting, two in all.
    EXPECT_EQ(pool->GetActiveCount(), 1);
    EXPECT_EQ(pool->GetInactiveCount(), 1);
    EXPECT_EQ(pool->GetAllCount(), 2);
}

TEST_F(PoolTest, ReleaseBeyondTheKeepLimitDestroysTheObject) {
    // The limit of 2 bounds how many may wait in the store, not how many may be in play: three are
    // handed out at once without complaint.
    Pool* pool = MakePool(2);
    TestBullet* a = Get(pool);
    TestBullet* b = Get(pool);
    TestBullet* c = Get(pool);
    // A handle, because the raw pointer c must not be used once the object is destroyed; the
    // handle then resolves to null instead.
    Handle<GameObject> third = &c->gameObject();
    a->DestroyBullet();
    b->DestroyBullet();
    EXPECT_EQ(pool->GetAllCount(), 3);
    EXPECT_EQ(pool->GetActiveCount(), 1);

    // a and b already fill the store, so c is destroyed. The total drops from 3 to 2 at once,
    // although the object itself lasts until the frame ends.
    c->DestroyBullet();
    EXPECT_EQ(pool->GetAllCount(), 2);
    EXPECT_EQ(pool->GetActiveCount(), 0);
    EXPECT_EQ(pool->GetInactiveCount(), 2);
    // The peak is a high-water mark and does not come down when the pool shrinks.
    EXPECT_EQ(pool->PeakCount(), 3);
    engine.Frame(kFrame);
    EXPECT_EQ(third.Get(), nullptr); // destroyed at the end of the frame
    // c never entered the store, so the last one stored is b.
    EXPECT_EQ(Get(pool), b);
}

TEST_F(PoolTest, EveryUseBeforeInitPoolLogsAndDoesNothing) {
    // Added directly, with no InitPool call, so each use below meets the uninitialised pool.
    auto* pool = GameObject::Create("raw")->AddComponent<PoolerBase<TestBullet>>();
    TestBullet* stray = GameObject::Create("stray")->AddComponent<TestBullet>();
    struct Case {
        const char* name;
        // Zero stands for "did nothing" in each case, so one expectation in the loop serves
        // pointers, counts and side effects alike.
        std::function<int()> call; // returns what the call returned, as a number
    };
    const std::vector<Case> cases{
        {"Get", [&] { return pool->Get() == nullptr ? 0 : 1; }},
        {"Release",
         [&] {
             // Release returns nothing, so its effect is read from the object: an uninitialised
             // pool must not switch it off.
             pool->Release(stray);
             return stray->gameObject().activeSelf() ? 0 : 1;
         }},
        {"ClearPool",
         [&] {
             // ClearPool has no result to inspect; its case rests on the logged error alone.
             pool->ClearPool();
             return 0;
         }},
        {"GetActiveCount", [&] { return pool->GetActiveCount(); }},
        {"GetAllCount", [&] { return pool->GetAllCount(); }},
        {"GetInactiveCount", [&] { return pool->GetInactiveCount(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new catcher for each case, so that the single expected error belongs to this call and
        // not to an earlier one.
        LogCatcher log;
        EXPECT_EQ(c.call(), 0);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("You need to call InitPool before using it."), std::string::npos) << log.errors[0];
    }
    EXPECT_TRUE(stray->gameObject().activeSelf());
}

TEST_F(PoolTest, AKeepLimitOfZeroOrLessIsRefusedAndThePoolStaysUninitialised) {
    for (int maxSize : {0, -1, -100}) {
        SCOPED_TRACE(maxSize);
        // In place before the pool is made, because the refusal is logged during set-up.
        LogCatcher log;
        Pool* pool = MakePool(maxSize);
        EXPECT_FALSE(pool->IsInitialised());
        // Counted before the Get below, which logs an error of its own.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("Max Size must be greater than 0"), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find("maxSize"), std::string::npos) << log.errors[0];
        EXPECT_EQ(pool->Get(), nullptr);
        EXPECT_TRUE(Logged(log, "You need to call InitPool before using it."));
    }
}

TEST_F(PoolTest, ATemplateThatCannotMakeThePooledTypeGivesNothingAndCountsNothing) {
    // Two ways to fail: a template name that does not exist, and a template whose object is not of
    // the pooled type.
    for (const char* templateName : {"test/pool/no-such-template", kBareTemplate}) {
        SCOPED_TRACE(templateName);
        LogCatcher log;
        Pool* pool = MakePool(10, templateName);
        EXPECT_EQ(pool->Get(), nullptr);
        // A failed Get must leave the total alone, or the pool would go on counting an object
        // nobody holds and nobody can release.
        EXPECT_EQ(pool->GetAllCount(), 0);
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

TEST_F(PoolTest, TheObjectsOwnDoubleReleaseInOneFrameReleasesOnce) {
    Pool* pool = MakePool(10);
    TestBullet* b = Get(pool);
    LogCatcher log;
    b->DestroyBullet();
    // The second call is silent: the object knows it has already gone back. Calling Release on the
    // pool twice, as in the next test, logs an error instead.
    b->DestroyBullet();
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(pool->GetInactiveCount(), 1);
    EXPECT_EQ(Get(pool), b);
    // Had b been stored twice, both calls would return it and two users would share one object.
    EXPECT_NE(Get(pool), b); // it was stored once, so the next is a new object
    EXPECT_EQ(pool->GetAllCount(), 2);
}

TEST_F(PoolTest, ThePoolRefusesAnObjectThatIsAlreadyWaiting) {
    Pool* pool = MakePool(10);
    TestBullet* b = Get(pool);
    // Goes to the pool directly, since a repeated DestroyBullet would not bring up the pool's own
    // check.
    pool->Release(b);
    LogCatcher log;
    pool->Release(b);
    EXPECT_TRUE(Logged(log, "already been released"));
    EXPECT_EQ(pool->GetInactiveCount(), 1);
    EXPECT_EQ(pool->GetActiveCount(), 0);
}

TEST_F(PoolTest, HandlesToAnObjectsOldLifeStopResolvingWhenItIsHandedOutAgain) {
    Pool* pool = MakePool(10);
    TestBullet* b = Get(pool);
    Handle<TestBullet> oldBullet = b;
    Handle<GameObject> oldObject = &b->gameObject();
    engine.Frame(kFrame);
    EXPECT_EQ(oldBullet.Get(), b); // a fresh object's first life is left alone
    EXPECT_EQ(b->selfAtEnable.Get(), b);

    b->DestroyBullet();
    EXPECT_EQ(oldBullet.Get(), b); // waiting in the pool is still the same life
    // The address is the same as before, so a raw pointer could not tell the lives apart; the
    // handles taken earlier can, and resolve to null from here on.
    ASSERT_EQ(Get(pool), b);
    EXPECT_EQ(oldBullet.Get(), nullptr);
    EXPECT_EQ(oldObject.Get(), nullptr);
    // The new life began before activation: what OnEnable took belongs to it.
    EXPECT_EQ(b->selfAtEnable.Get(), b);
    // Only handles from the earlier life expire; one taken now resolves normally.
    EXPECT_EQ(Handle<GameObject>(&b->gameObject()).Get(), &b->gameObject());
}

TEST_F(PoolTest, AnObjectReusedInTheFrameItWasReleasedStillGetsItsDelayedCalls) {
    Pool* pool = MakePool(10);
    TestBullet* b = Get(pool);
    // Set after the first Get, so it takes effect at the next Init. That is why the bullet is
    // released and fetched again straight away.
    b->lifetime = 1.0f;
    b->DestroyBullet();
    ASSERT_EQ(Get(pool), b); // Init schedules the expiry
    engine.Frame(kFrame);
    // Released and handed out again before the frame's delayed calls ran.
    b->DestroyBullet();
    ASSERT_EQ(Get(pool), b); // Init schedules the expiry of the new life
    // Longer than the 1 s lifetime. If dropping the old life's delayed calls also dropped the new
    // one, the bullet would still be in play after this.
    RunSeconds(1.5);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(pool->GetInactiveCount(), 1);
}

TEST_F(PoolTest, ClearPoolDestroysTheWaitingOnesAndKeepsCountingThoseInPlay) {
    Pool* pool = MakePool(10);
    TestBullet* out = Get(pool);
    TestBullet* back = Get(pool);
    Handle<GameObject> waiting = &back->gameObject();
    back->DestroyBullet();
    pool->ClearPool();
    engine.Frame(kFrame);
    EXPECT_EQ(waiting.Get(), nullptr);
    EXPECT_EQ(pool->GetInactiveCount(), 0);
    // The total falls from 2 to 1: the destroyed bullet is no longer counted, the one in play
    // still is.
    EXPECT_EQ(pool->GetAllCount(), 1);
    EXPECT_EQ(pool->GetActiveCount(), 1);
    // An object that was out during the clearing still belongs to the pool and is stored again as
    // usual.
    out->DestroyBullet();
    EXPECT_EQ(pool->GetActiveCount(), 0);
    EXPECT_EQ(pool->GetInactiveCount(), 1);
}

TEST_F(PoolTest, AnObjectWhosePoolIsGoneIsDestroyedInsteadOfReleased) {
    Pool* pool = MakePool(10);
    TestBullet* b = Get(pool);
    Handle<GameObject> object = &b->gameObject();
    GameObject::Destroy(&pool->gameObject());
    // Destruction takes effect at the end of the frame, so the owner is gone only after this. The
    // bullet survives because it sits at top level, not under the pool.
    engine.Frame(kFrame);
    ASSERT_EQ(b->OwnerPool(), nullptr);
    b->DestroyBullet();
    engine.Frame(kFrame);
    EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(PoolTest, AWaitingObjectDestroyedBehindThePoolsBackIsNotHandedOut) {
    Pool* pool = MakePool(10);
    TestBullet* a = Get(pool);
    TestBullet* b = Get(pool);
    a->DestroyBullet();
    b->DestroyBullet();
    // b was released last and would be next in line. The pool has to skip the dead entry, hand out
    // a, and take b off the total, which goes from 2 to 1.
    GameObject::Destroy(&b->gameObject());
    engine.Frame(kFrame);
    EXPECT_EQ(Get(pool), a);
    EXPECT_EQ(pool->GetAllCount(), 1);
}

TEST_F(PoolTest, LastGetTimeIsTheScaledTimeOfTheLatestGet) {
    Pool* pool = MakePool(10);
    RunSeconds(2);
    Time::SetTimeScale(0);
    RunSeconds(5); // paused: scaled time stands still
    Get(pool);
    // Seven seconds of frames have run, but only the two before the pause count as scaled time.
    EXPECT_NEAR(pool->LastGetTime(), 2.0, 1e-6);
}

// [SECTION] CreepPool

class CreepPoolTest : public PoolFixture {
protected:
    CreepPool* MakeCreepPool(float timeForCheckPool = 300) {
        // The fields are filled in between BeginConstruction and EndConstruction so that the pool
        // starts up with these settings in place.
        engine.BeginConstruction();
        auto* pool = GameObject::Create("creeps")->AddComponent<CreepPool>();
        pool->templateName = kBulletTemplate;
        pool->maxSize = 100;
        pool->timeForCheckPool = timeForCheckPool;
        engine.EndConstruction();
        return pool;
    }
};

// Each case is a timeline in wall-clock seconds (frames of 0.25 s): actions on
// the pool, and what it should hold at given moments.
enum class Act {
    GetAndRelease,
    GetAndKeep,
    ReleaseKept,
    Pause,
    Resume,
    Deactivate,
    Activate,
    ExpectWaiting,
    // Compares the total, objects in play included, whereas ExpectWaiting looks only at the store.
    ExpectMade
};
struct Step {
    // Steps must be listed in order of time: the runner only moves forward, so a late entry would
    // simply run at the current moment.
    double at;
    Act act;
    int count = 0; // for the expectations
};
struct Timeline {
    const char* name;
    float timeForCheckPool;
    std::vector<Step> steps;
};

TEST_F(CreepPoolTest, ClearsOnlyAfterTheIdleTimeWithNothingInPlay) {
    // Expectations sit a second either side of a check. Two GetAndRelease steps in a row reuse one
    // object, so one waits, not two. With a pause from 100 to 1100, 200 s of the period remain and
    // the check falls at 1300. With a period of 60, the Get at 70 spares the pool at 120 and it is
    // cleared at 180. Reactivating at 20 starts a new period, ending at 320.
    const std::vector<Timeline> cases{
        {"idle and empty: cleared at the first check",
         300,
         {{0, Act::GetAndRelease},
          {0, Act::GetAndRelease},
          {299, Act::ExpectWaiting, 1},
          {301, Act::ExpectWaiting, 0},
          {301, Act::ExpectMade, 0}}},
        {"one in play at the check: kept; cleared at the next check once it is back",
         300,
         {{0, Act::GetAndKeep},
          {0, Act::GetAndRelease},
          {301, Act::ExpectWaiting, 1},
          {400, Act::ReleaseKept},
          {599, Act::ExpectWaiting, 2},
          {601, Act::ExpectWaiting, 0},
          {601, Act::ExpectMade, 0}}},
        {"a Get since the last check postpones clearing",
         300,
         {{0, Act::GetAndRelease},
          {200, Act::GetAndRelease},
          {301, Act::ExpectWaiting, 1},
          {599, Act::ExpectWaiting, 1},
          {601, Act::ExpectWaiting, 0}}},
        {"paused time does not count",
         300,
         {{0, Act::GetAndRelease},
          {100, Act::Pause},
          {1100, Act::ExpectWaiting, 1},
          {1100, Act::Resume},
          {1299, Act::ExpectWaiting, 1},
          {1301, Act::ExpectWaiting, 0}}},
        {"the check period comes from the settings and repeats",
         60,
         {{0, Act::GetAndRelease},
          {61, Act::ExpectWaiting, 0},
          {70, Act::GetAndRelease},
          {121, Act::ExpectWaiting, 1},
          {181, Act::ExpectWaiting, 0}}},
        {"deactivating the pool's object does not stop the checks for good",
         300,
         {{0, Act::GetAndRelease},
          {10, Act::Deactivate},
          {20, Act::Activate},
          {301, Act::ExpectWaiting, 1},
          {321, Act::ExpectWaiting, 0}}},
    };
    for (const Timeline& t : cases) {
        SCOPED_TRACE(t.name);
        Engine fresh; // each timeline starts at time 0 with its own pool
        // Repeats MakeCreepPool by hand, because that helper brackets construction with the
        // fixture's engine and not with this one.
        fresh.BeginConstruction();
        auto* pool = GameObject::Create("creeps")->AddComponent<CreepPool>();
        pool->templateName = kBulletTemplate;
        pool->maxSize = 100;
        pool->timeForCheckPool = t.timeForCheckPool;
        fresh.EndConstruction();
        std::vector<TestBullet*> kept;
        for (const Step& s : t.steps) {
            // Waits on unscaled time: scaled time stands still after Pause, and the loop would
            // never end. The small tolerance keeps rounding from costing an extra frame, and steps
            // at the same moment run with no frame between them.
            while (Time::unscaledTimeAsDouble() < s.at - 1e-9)
                fresh.Frame(kFrame);
            SCOPED_TRACE("at " + std::to_string(s.at) + " s");
            switch (s.act) {
            case Act::GetAndRelease:
                Get(pool)->DestroyBullet();
                break;
            case Act::GetAndKeep:
                kept.push_back(Get(pool));
                break;
            case Act::ReleaseKept:
                for (TestBullet* b : kept)
                    b->DestroyBullet();
                // Emptied so that a later ReleaseKept would not release the same bullets again.
                kept.clear();
                break;
            case Act::Pause:
                Time::SetTimeScale(0);
                break;
            case Act::Resume:
                Time::SetTimeScale(1);
                break;
            case Act::Deactivate:
                pool->gameObject().SetActive(false);
                break;
            case Act::Activate:
                pool->gameObject().SetActive(true);
                break;
            case Act::ExpectWaiting:
                EXPECT_EQ(pool->GetInactiveCount(), s.count);
                break;
            case Act::ExpectMade:
                EXPECT_EQ(pool->GetAllCount(), s.count);
                break;
            }
        }
    }
}

TEST_F(CreepPoolTest, ANonPositiveCheckPeriodFallsBackInsteadOfSpinning) {
    LogCatcher log;
    CreepPool* pool = MakeCreepPool(0);
    Get(pool)->DestroyBullet();
    RunSeconds(10); // a zero period would reschedule inside the frame forever
    // Still waiting after 10 s, so the refused zero was not replaced by a very short period
    // either.
    EXPECT_EQ(pool->GetInactiveCount(), 1);
    EXPECT_TRUE(Logged(log, "timeForCheckPool must be greater than 0"));
    // Brings the total to 301 s, just past a 300 s period, by which time the fallback check must
    // have cleared the store.
    RunSeconds(291);
    EXPECT_EQ(pool->GetInactiveCount(), 0);
}

} // namespace
