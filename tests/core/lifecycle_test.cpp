// Scene objects, components and their life-cycle order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Templates.h"
#include "platform/Time.h"

using namespace horde;

namespace {
// At 1/60 s a frame is shorter than the 0.02 s fixed step, so a single frame need not hold a
// FixedUpdate; six frames make 0.1 s, which is five steps.
constexpr double kFrame = 1.0 / 60.0;

// One log shared by every Recorder, so the order between different components can be compared.
// Being a function-local static it outlives each test and its engine, and has to be cleared before
// use.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every life-cycle step it receives as "<tag>.<step>".
class Recorder : public Component {
public:
    // The tag is the part of each log entry before the dot. Tests search by its leading letters,
    // so a tag that begins with another tag, such as "vc" and "v", is found along with it.
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    void Awake() override { Calls().push_back(m_tag + ".Awake"); }
    void OnEnable() override { Calls().push_back(m_tag + ".OnEnable"); }
    void Start() override { Calls().push_back(m_tag + ".Start"); }
    void Update() override {
        ++updates;
        Calls().push_back(m_tag + ".Update");
    }
    // Counted but kept out of the log: the tests compare whole lists of calls, and those must not
    // depend on how many fixed steps happened to fit into a frame.
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { Calls().push_back(m_tag + ".LateUpdate"); }
    void OnDisable() override { Calls().push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(m_tag + ".OnDestroy"); }
    int updates = 0;
    int fixedUpdates = 0;

private:
    std::string m_tag;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own engine,
// constructed before SetUp runs. The call log is static and would otherwise carry over, hence the
// clearing. Objects are made through static calls that take no engine, so they rely on this member
// already being alive.
class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    Engine engine;
};

// Keeps the entries that start with the prefix, in the order they were logged, without the
// per-frame steps. rfind with position 0 can only match at the start. ".Update" does not occur
// inside ".LateUpdate", because the dot is followed by another letter, so both need their own
// test.
std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& c : Calls())
        if (c.rfind(prefix, 0) == 0 && c.find(".Update") == std::string::npos &&
            c.find(".LateUpdate") == std::string::npos)
            out.push_back(c);
    return out;
}
} // namespace

TEST_F(LifeCycle, CreatedBeforeEnabledBeforeTheFirstFrame) {
    auto* o = GameObject::Create("hero");
    o->AddComponent<Recorder>("a");
    // Awake and OnEnable have run by the time AddComponent returns, with no frame in between;
    // Start waits for the frame and comes just before the first Update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.Frame(kFrame);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// Inside a template builder Awake is held back until the builder has returned, unlike a plain
// AddComponent on an active object. Afterwards each component gets its Awake and OnEnable together
// before the next one's turn, the root's components before the child's.
TEST_F(LifeCycle, TemplateComponentsAllAwakeAfterTheWholeObjectIsBuilt) {
    // Awake of the first component must already see the second one.
    struct NeedsSibling : Component {
        bool sawSibling = false;
        void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
    };
    Templates::Register("test/pair", [] {
        auto* o = GameObject::Create("pair");
        // Added ahead of the Recorder on purpose: were Awake to run right at AddComponent, the
        // lookup would find no sibling and sawSibling would stay false.
        o->AddComponent<NeedsSibling>();
        o->AddComponent<Recorder>("r");
        auto* child = GameObject::Create("child", &o->transform());
        child->AddComponent<Recorder>("child");
        return o;
    });
    GameObject* o = Templates::Instantiate("test/pair", {3, 4});
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->GetComponent<NeedsSibling>()->sawSibling);
    EXPECT_EQ(o->transform().position(), (Vector2{3, 4}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "child.Awake", "child.OnEnable"}));
    // An unregistered name gives null, so callers have to check the result.
    EXPECT_EQ(Templates::Instantiate("test/none"), nullptr);
}

TEST_F(LifeCycle, NoFrameCallsOnADisabledObjectOrComponent) {
    auto* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>("a");
    engine.Frame(kFrame);
    // Taken as a baseline instead of an assumed number, since one 1/60 s frame may or may not have
    // held a 0.02 s step.
    int fixedBefore = r->fixedUpdates;
    o->SetActive(false);
    for (int i = 0; i < 10; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(r->updates, 1);
    // The two switches are now reversed: the object is on and the component off. No frame runs
    // between these calls, so the moment when both are on adds no update.
    o->SetActive(true);
    r->SetEnabled(false);
    for (int i = 0; i < 10; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(r->fixedUpdates, fixedBefore);
    r->SetEnabled(true);
    engine.Frame(kFrame);
    EXPECT_EQ(r->updates, 2);
    // Start ran once, however often it was enabled.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.Start"), 1);
}

TEST_F(LifeCycle, StartWaitsUntilTheComponentIsFirstEnabled) {
    auto* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>("a");
    // The component was already enabled once by AddComponent. What holds Start back is being
    // disabled when the frame comes, not a missing OnEnable.
    r->SetEnabled(false);
    engine.Frame(kFrame);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.Start"), 0);
    r->SetEnabled(true);
    engine.Frame(kFrame);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.Start"), 1);
}

TEST_F(LifeCycle, DeactivatingAParentDisablesItsChildrenAndActivatingEnablesThem) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform());
    auto* grandchild = GameObject::Create("grandchild", &child->transform());
    // The grandchild gets its recorder before the child does, so the expected "c" before "g" shows
    // that the walk goes from parent to child and does not follow creation order.
    grandchild->AddComponent<Recorder>("g");
    child->AddComponent<Recorder>("c");
    Calls().clear();

    parent->SetActive(false);
    // activeSelf is the object's own switch and stays true; activeInHierarchy also needs every
    // ancestor to be on. Callbacks follow the second one.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c.OnDisable", "g.OnDisable"}));

    Calls().clear();
    child->SetActive(false); // already inactive in the hierarchy: nothing runs
    parent->SetActive(true);
    // The child's own switch is now off, so turning the parent on reaches neither the child nor
    // the grandchild below it. Only switching on the child itself completes the chain.
    EXPECT_TRUE(Calls().empty());
    child->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c.OnEnable", "g.OnEnable"}));
}

TEST_F(LifeCycle, ObjectMadeInactiveAwakesOnlyWhenFirstActivated) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>("c");
    // Under an inactive parent even Awake is put off, not just OnEnable, so code must not count on
    // Awake having run when AddComponent returns.
    EXPECT_TRUE(Calls().empty());
    parent->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifeCycle, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Killer : Component {
        Handle<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            // The handle gives null once the victim is gone, so the killer could go on updating in
            // later frames without touching a dead object.
            if (GameObject* v = victim.Get()) {
                GameObject::Destroy(v);
                GameObject::Destroy(v); // a second request is harmless
                sawVictimAfterDestroy = victim.Get() != nullptr;
            }
        }
    };
    auto* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>("v");
    GameObject::Create("child", &victim->transform())->AddComponent<Recorder>("vc");
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->victim = victim;
    Handle<GameObject> handle = victim;
    size_t before = engine.ObjectCount();

    engine.Frame(kFrame);
    EXPECT_TRUE(killer->sawVictimAfterDestroy); // still there inside the frame
    EXPECT_EQ(handle.Get(), nullptr);           // gone once the frame ended
    // The victim and its child account for the two; the killer stays.
    EXPECT_EQ(engine.ObjectCount(), before - 2);
    // The prefix "v" also picks up the "vc" entries. With "v.OnDestroy" last of them all, the
    // child's OnDestroy, looked for below, must have come before its parent's.
    auto v = Only("v");
    EXPECT_EQ(v.back(), "v.OnDestroy");
    EXPECT_NE(std::find(v.begin(), v.end(), "v.OnDisable"), v.end());
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "vc.OnDestroy"), Calls().end());
}

TEST_F(LifeCycle, DelayedDestroyWaitsScaledSeconds) {
    auto* o = GameObject::Create("o");
    Handle<GameObject> h = o;
    GameObject::Destroy(o, 1.0f);
    // 59 frames come to about 0.983 s, still short of the delay. The 60th brings the clock to 1 s,
    // and the 61st leaves room for rounding in the summed frame times.
    for (int i = 0; i < 59; ++i)
        engine.Frame(kFrame);
    EXPECT_NE(h.Get(), nullptr);
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(h.Get(), nullptr);
}

// A pooled object is reused at the same address, so a raw pointer cannot tell one life from the
// next. BeginNewLife makes earlier handles give null, those to its components included, while a
// handle taken afterwards resolves to the very same object.
TEST_F(LifeCycle, HandlesToAPooledObjectsOldLifeStopResolving) {
    auto* o = GameObject::Create("bullet");
    auto* r = o->AddComponent<Recorder>("b");
    Handle<GameObject> oldObject = o;
    Handle<Recorder> oldComponent = r;
    o->SetActive(false);
    o->BeginNewLife();
    o->SetActive(true);
    EXPECT_EQ(oldObject.Get(), nullptr);
    EXPECT_EQ(oldComponent.Get(), nullptr);
    Handle<GameObject> newObject = o;
    EXPECT_EQ(newObject.Get(), o);
}

TEST_F(LifeCycle, ComponentsAddedDuringAFrameStartInTheNextOne) {
    struct Spawner : Component {
        int made = 0;
        void Update() override {
            // The post-increment makes this true in the first Update only, so a single object is
            // spawned however many frames run.
            if (made++ == 0) GameObject::Create("spawned")->AddComponent<Recorder>("s");
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    engine.Frame(kFrame);
    // Awake and OnEnable run at once even in the middle of the update pass; only Start is left for
    // the following frame.
    EXPECT_EQ(Only("s"), (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    engine.Frame(kFrame);
    EXPECT_EQ(Only("s"), (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start"}));
}

TEST_F(LifeCycle, TransformWorldAndLocalPositions) {
    auto* parent = GameObject::Create("p");
    parent->transform().SetPosition({10, 0});
    parent->transform().SetRotation(90);
    parent->transform().SetLocalScale({2, 2});
    auto* child = GameObject::Create("c", &parent->transform());
    child->transform().SetLocalPosition({1, 0});
    // Local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by the parent's
    // (10, 0), giving (10, 2).
    Vector2 w = child->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // Setting a world position has to undo the parent's transform: (0, 0) less (10, 0) is (-10,
    // 0), turned back it is (0, 10), and divided by the scale it gives local (0, 5). Reading it
    // back applies the forward path again; the tolerance absorbs rounding.
    child->transform().SetPosition({0, 0});
    Vector2 back = child->transform().position();
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // Reparenting keeps the world position.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
    EXPECT_EQ(parent->transform().childCount(), 0u);
}

namespace {
// A step declared by a base class is the derived component's step too; a
// class that declares none of them is left out of every per-frame pass.
class RecorderOfKind : public Recorder {
public:
    // The fixed tag makes the inherited steps log as "kind.…", matching the entry the overridden
    // Start writes by hand.
    RecorderOfKind() : Recorder("kind") {}
    void Start() override { Calls().push_back("kind.Start"); }
};
struct Quiet : Component {};
} // namespace

TEST_F(LifeCycle, InheritedStepsRunAndStepFreeComponentsAreSkipped) {
    auto* o = GameObject::Create("o");
    auto* kind = o->AddComponent<RecorderOfKind>();
    o->AddComponent<Quiet>();
    // Both checks are made at compile time from the type alone. RecorderOfKind declares nothing
    // but Start itself, so reaching kAllPhases proves that steps inherited from Recorder are
    // counted.
    static_assert(Component::PhasesOf<Quiet>() == 0);
    static_assert(Component::PhasesOf<RecorderOfKind>() == Component::kAllPhases);
    for (int i = 0; i < 6; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(kind->updates, 6);
    EXPECT_EQ(kind->fixedUpdates, 5) << "0.1 s of 0.02 s steps";
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "kind.LateUpdate"), 6);

    // Destroyed mid-run: gone from the step lists at the deferred point, the others carry on.
    auto* other = GameObject::Create("other")->AddComponent<Recorder>("other");
    GameObject::Destroy(o);
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(other->updates, 2);
}

namespace {
// An Update that does `act` once, in the frame given, to the other recorders.
struct Switcher : Component {
    // Compared with Time::frameCount(), whose first frame is 1, so the default acts in the second
    // frame, after every recorder has had one full frame.
    long onFrame = 2;
    std::function<void()> act;
    void Update() override {
        // The equality confines the action to one frame. Testing act as well matters because
        // calling an empty std::function throws.
        if (Time::frameCount() == onFrame && act) act();
    }
};

struct MidPassCase {
    const char* name;
    // first and last are recorders made before and after the switcher; the
    // action runs inside the switcher's Update of frame 2.
    std::function<void(Recorder& first, Recorder& last)> act;
    int firstUpdates, lastUpdates; // after three frames
    int lastLateUpdates;
};

// Frame 1 gives every recorder one Update and one LateUpdate, and frames 2 and 3 show the switch.
// Turning off `last` before its turn in frame 2 leaves it at 1 and 1; turning off `first` after
// its turn leaves it at 2. For Destroy the request alone is enough to skip the rest of that frame.
const MidPassCase kMidPassCases[] = {
    {"DisablingOneStillToComeSkipsItThisFrame", [](Recorder&, Recorder& last) { last.SetEnabled(false); }, 3, 1, 1},
    {"DisablingOneAlreadyUpdatedTakesEffectNextFrame", [](Recorder& first, Recorder&) { first.SetEnabled(false); }, 2,
     3, 3},
    {"ReEnablingOneStillToComeUpdatesItThisFrame",
     [](Recorder&, Recorder& last) {
         last.SetEnabled(false);
         last.SetEnabled(true);
     },
     3, 3, 3},
    {"DestroyingOneStillToComeSkipsItThisFrame", [](Recorder&, Recorder& last) { GameObject::Destroy(&last); }, 3, 1,
     1},
    {"DeactivatingTheObjectOfOneStillToComeSkipsItsUpdateAndLateUpdate",
     [](Recorder&, Recorder& last) { last.gameObject().SetActive(false); }, 3, 1, 1},
};
} // namespace

TEST_F(LifeCycle, SwitchesMadeInsideTheUpdatePassFollowTheListOrder) {
    for (const MidPassCase& tc : kMidPassCases) {
        SCOPED_TRACE(tc.name);
        // Each case needs a new engine because the switcher acts when the frame count is 2, so the
        // count has to start over.
        Engine local;
        // Creation order sets the order of the update pass, so these three lines must stay in this
        // order for "already updated" and "still to come" to hold.
        auto* first = GameObject::Create("first")->AddComponent<Recorder>("first");
        auto* switcher = GameObject::Create("switcher")->AddComponent<Switcher>();
        auto* last = GameObject::Create("last")->AddComponent<Recorder>("last");
        switcher->act = [&] { tc.act(*first, *last); };
        Calls().clear();
        for (int i = 0; i < 3; ++i)
            local.Frame(kFrame);
        // Results are read from the log, not from the recorders' own counters: in the destroying
        // case `last` no longer points to a live component by now.
        EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "first.Update"), tc.firstUpdates);
        EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "last.Update"), tc.lastUpdates);
        EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "last.LateUpdate"), tc.lastLateUpdates);
    }
}

namespace {
// Runs a callback from OnEnable: lets a child rearrange its parent's children
// while the parent is being switched on.
struct OnEnableHook : Component {
    std::function<void()> hook;
    void OnEnable() override {
        // AddComponent on an active object would run OnEnable before the caller could set the
        // hook, so an empty one is skipped.
        if (hook) hook();
    }
};
} // namespace

TEST_F(LifeCycle, SwitchingOnWalksTheChildrenItStartedWithEvenIfACallbackMovesThem) {
    auto* root = GameObject::Create("root");
    // Switched off before the children are made, so no callback runs while the tree is built and
    // the hook can be set ahead of its first OnEnable.
    root->SetActive(false);
    auto* a = GameObject::Create("a", &root->transform());
    auto* b = GameObject::Create("b", &root->transform());
    auto* c = GameObject::Create("c", &root->transform());
    auto* bb = GameObject::Create("bb", &b->transform()); // a level deeper
    for (GameObject* o : {a, b, c, bb})
        o->AddComponent<Recorder>(o->name());
    GameObject* added = nullptr;
    a->AddComponent<OnEnableHook>()->hook = [&] {
        // This runs while the root is going through its children a, b, c. At that moment bb is not
        // yet switched on, so c is reached through b and bb first.
        c->transform().SetParent(&bb->transform()); // moved from the root into the level below
        added = GameObject::Create("added", &root->transform());
    };
    Calls().clear();
    root->SetActive(true);
    // c is switched on once, from its new place under bb, and again finds
    // itself already on when the root reaches it in the list it started with.
    std::vector<std::string> enabled;
    for (auto& call : Calls())
        if (call.ends_with(".OnEnable")) enabled.push_back(call);
    EXPECT_EQ(enabled, (std::vector<std::string>{"a.OnEnable", "b.OnEnable", "bb.OnEnable", "c.OnEnable"}));
    // `added` has no recorder and so leaves no trace in the log; being made under a root that is
    // already on is enough to make it active.
    for (GameObject* o : {a, b, c, bb, added})
        EXPECT_TRUE(o->activeInHierarchy()) << o->name();
    EXPECT_EQ(&c->transform().parent()->gameObject(), bb);
}
