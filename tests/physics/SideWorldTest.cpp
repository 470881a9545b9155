// The side world: lone triggers on a side layer (the pickups) live in a Box2D
// world of their own, and the colliders that meet them have mirrors there.
// Nothing of it may show: each scene here runs twice, once with the Pickup
// layer aside and once with everything in the main world, and must tell the
// same story step by step.
#include <functional>

#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

namespace {

PhysicsSettings SideSettings(bool side) {
    PhysicsSettings s = TestPhysicsSettings();
    s.sideLayers = side ? 1u << kPickup : 0;
    return s;
}

// A hero body walking right through a gem, its pickup trigger on a child
// object as the game has it, and the handles a case needs to act on them.
struct Walk {
    GameObject* hero = nullptr;
    GameObject* picker = nullptr;
    GameObject* gem = nullptr;
    CallbackLog* pickerLog = nullptr;
    CallbackLog* gemLog = nullptr;
    std::vector<std::string>* log = nullptr;
};

GameObject* Gem(const std::string& name, Vector2 at) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(kPickup);
    o->transform().SetPosition(at);
    o->AddComponent<CircleCollider2D>(0.3f)->SetTrigger(true);
    return o;
}

struct WalkCase {
    const char* name;
    int pickerEnters, pickerExits;            // of "picker.TriggerEnter(gem)" / "...Exit(gem)" over the walk
    std::function<void(Walk&, int step)> act; // before each step; step 0 is before the first
    // A pair that Box2D only touches again (a refilter, a new body type) is
    // looked for at the world's next search for new pairs: at the step's
    // start when something in that world was made or moved since, else at its
    // end. The side world's mirror of the walking hero moves every step; this
    // main world has nothing else that moves, so its Enter comes a step later.
    // Only the order of Enter and Exit is compared then.
    bool sameSteps = true;
};

// The hero starts at x = -3 and walks at 2 units/s (0.04 a step): its 0.5
// trigger and the 0.3 gem overlap from about step 55 to step 95.
std::vector<std::string> RunWalk(const WalkCase& c, bool side, size_t* sideBodies) {
    Physics2D::ApplySettings(SideSettings(side));
    std::vector<std::string> log;
    {
        Engine engine;
        Walk w;
        w.log = &log;
        w.hero = GameObject::Create("hero");
        w.hero->SetLayer(kHero);
        w.hero->transform().SetPosition({-3, 0});
        auto* body = w.hero->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
        w.picker = GameObject::Create("picker", &w.hero->transform());
        w.picker->SetLayer(kHero);
        w.picker->AddComponent<CircleCollider2D>(0.5f)->SetTrigger(true);
        w.pickerLog = w.picker->AddComponent<CallbackLog>(log, "picker");
        w.gem = Gem("gem", {0, 0});
        w.gemLog = w.gem->AddComponent<CallbackLog>(log, "gem");
        body->SetVelocity({2, 0});
        for (int step = 0; step < 120; ++step) {
            if (c.act) c.act(w, step);
            log.push_back("step " + std::to_string(step));
            engine.Frame(Time::fixedDeltaTime());
            if (step == 0) *sideBodies = engine.Physics().SideBodiesInPlay();
        }
    }
    Physics2D::ResetSettings();
    return log;
}

class SideWalk : public ::testing::TestWithParam<WalkCase> {};

} // namespace

TEST_P(SideWalk, TellsTheSameStoryAsTheMainWorld) {
    const WalkCase& c = GetParam();
    size_t sideBodies = 0, mainBodies = 0;
    std::vector<std::string> inMain = RunWalk(c, false, &mainBodies);
    std::vector<std::string> aside = RunWalk(c, true, &sideBodies);
    EXPECT_EQ(mainBodies, 0u);
    EXPECT_EQ(sideBodies, 1u) << "the gem should wait in the side world";
    EXPECT_EQ(std::count(inMain.begin(), inMain.end(), "picker.TriggerEnter(gem)"), c.pickerEnters);
    EXPECT_EQ(std::count(inMain.begin(), inMain.end(), "picker.TriggerExit(gem)"), c.pickerExits);
    if (!c.sameSteps)
        for (auto* log : {&aside, &inMain})
            std::erase_if(*log, [](const std::string& line) {
                return line.rfind("step ", 0) == 0 || line.find("TriggerStay") != std::string::npos;
            });
    for (size_t i = 0; i < std::min(aside.size(), inMain.size()); ++i)
        ASSERT_EQ(aside[i], inMain[i]) << "line " << i;
    EXPECT_EQ(aside.size(), inMain.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SideWalk,
    ::testing::Values(WalkCase{"WalksThrough", 1, 1, nullptr},
                      WalkCase{"GemColliderOffAndOn", 2, 2,
                               [](Walk& w, int step) {
                                   if (step == 65 || step == 72)
                                       w.gem->GetComponent<Collider2D>()->SetEnabled(step == 72);
                               }},
                      WalkCase{"GemDeactivatedAndBack", 2, 2,
                               [](Walk& w, int step) {
                                   if (step == 65 || step == 72) w.gem->SetActive(step == 72);
                               }},
                      WalkCase{"GemDestroyed", 1, 1,
                               [](Walk& w, int step) {
                                   if (step == 65) GameObject::Destroy(w.gem);
                               }},
                      WalkCase{"PickerOffAndOn", 2, 2,
                               [](Walk& w, int step) {
                                   if (step == 65 || step == 72)
                                       w.picker->GetComponent<Collider2D>()->SetEnabled(step == 72);
                               }},
                      WalkCase{"HeroDeactivatedAndBack", 2, 2,
                               [](Walk& w, int step) {
                                   if (step == 65 || step == 72) w.hero->SetActive(step == 72);
                               }},
                      WalkCase{"HeroTurnsKinematicAndBack", 2, 2, // a kinematic body meets no static one
                               [](Walk& w, int step) {
                                   if (step == 65 || step == 72)
                                       w.hero->GetComponent<Rigidbody2D>()->SetBodyType(
                                           step == 72 ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
                               },
                               false},
                      WalkCase{"HeroSimulationOffAndOn", 2, 2,
                               [](Walk& w, int step) {
                                   if (step == 65 || step == 72)
                                       w.hero->GetComponent<Rigidbody2D>()->SetSimulated(step == 72);
                               }},
                      WalkCase{"PickerDestroyed", 1, 0, // a destroyed side gets no callback, its Exit included
                               [](Walk& w, int step) {
                                   if (step == 65) GameObject::Destroy(w.picker);
                               }},
                      WalkCase{"GemSwitchesItselfOffOnEnter", 1, 1,
                               [](Walk& w, int step) {
                                   if (step == 0)
                                       w.gemLog->onTriggerEnter = [&w](Collider2D&) { w.gem->SetActive(false); };
                               }},
                      WalkCase{"PickerDestroysItselfOnEnter", 1, 0,
                               [](Walk& w, int step) {
                                   if (step == 0)
                                       w.pickerLog->onTriggerEnter = [&w](Collider2D&) {
                                           GameObject::Destroy(w.picker);
                                       };
                               }},
                      WalkCase{"GemMakesAnotherOnEnter", 1, 1, // made inside a callback: met from the next step
                               [](Walk& w, int step) {
                                   if (step != 0) return;
                                   w.gemLog->onTriggerEnter = [&w](Collider2D&) {
                                       w.gemLog->onTriggerEnter = nullptr;
                                       Gem("gem2", w.hero->transform().position() + Vector2{0.6f, 0})
                                           ->AddComponent<CallbackLog>(*w.log, "gem2");
                                   };
                               }},
                      WalkCase{"GemTeleportedAwayAndBack", 2, 2,
                               [](Walk& w, int step) {
                                   if (step == 65) w.gem->transform().SetPosition({10, 10});
                                   if (step == 72) w.gem->transform().SetPosition(w.hero->transform().position());
                               }},
                      WalkCase{"GemLeavesTheSideLayersAndComesBack", 2, 2,
                               [](Walk& w, int step) {
                                   if (step == 65 || step == 72) w.gem->SetLayer(step == 72 ? kPickup : kDefault);
                               },
                               false},
                      WalkCase{"GemStopsBeingATriggerAndStartsAgain", 3, 3,
                               [](Walk& w, int step) {
                                   if (step == 65 || step == 72)
                                       w.gem->GetComponent<Collider2D>()->SetTrigger(step == 72);
                               }},
                      WalkCase{"PickerLeavesTheLayersThatMeetGems", 2, 2,
                               [](Walk& w, int step) {
                                   if (step == 65 || step == 72) w.picker->SetLayer(step == 72 ? kHero : kWall);
                               },
                               false},
                      WalkCase{"WorldRebuiltWhileTouching", 1, 1,
                               [](Walk&, int step) {
                                   if (step == 65) Engine::Current().Physics().Rebuild();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
class SideQueries : public PhysicsTest {
protected:
    SideQueries() { Physics2D::ApplySettings(SideSettings(true)); }
    Collider2D* Static(const std::string& name, Vector2 at, int layer, float radius, bool trigger) {
        return Circle(name, at, layer, radius, std::nullopt, trigger)->GetComponent<Collider2D>();
    }
    std::vector<Collider2D*> hits;
};
} // namespace

TEST_F(SideQueries, MixedMasksSearchBothWorldsInCreationOrder) {
    // Made far-to-near and alternating worlds, so an order by world, distance or tree would differ.
    Collider2D* c1 = Static("c1", {2.0f, 0}, kPickup, 0.3f, true); // side
    Collider2D* c2 = Static("c2", {1.5f, 0}, kEnemy, 0.3f, false);
    Collider2D* c3 = Static("c3", {1.0f, 0}, kPickup, 0.3f, true);  // side
    Collider2D* c4 = Static("c4", {0.5f, 0}, kPickup, 0.2f, false); // a solid one stays in the main world
    Collider2D* c5 = Static("c5", {0, 0.5f}, kEnemy, 0.3f, false);
    // The hero's body meets pickups, so it has a mirror in the side world: queries must not see it twice.
    Collider2D* hero = Circle("hero", {0, -0.5f}, kHero, 0.3f)->GetComponent<Collider2D>();
    Steps(1);
    ASSERT_EQ(engine.Physics().SideBodiesInPlay(), 2u);

    struct Case {
        const char* what;
        uint32_t mask;
        std::vector<Collider2D*> expected;
    };
    const Case cases[] = {
        {"all", kAllLayers, {c1, c2, c3, c4, c5, hero}},
        {"pickups", LayerMask::GetMask("Pickup"), {c1, c3, c4}},
        {"enemies and pickups", LayerMask::GetMask("Enemy", "Pickup"), {c1, c2, c3, c4, c5}},
        {"heroes", LayerMask::GetMask("Hero"), {hero}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Physics2D::OverlapCircleAll({0, 0}, 2.5f, c.mask, hits);
        EXPECT_EQ(hits, c.expected);
        Physics2D::OverlapAreaAll({-2.5f, -2.5f}, {2.5f, 2.5f}, c.mask, hits);
        EXPECT_EQ(hits, c.expected);
    }
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.1f}, kAllLayers), c3);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, -0.5f}, 0.01f, kAllLayers, hits), 1u) << "its mirror is no answer";

    // Rays: the nearest hit, whichever world it is in.
    RaycastHit2D hit = Physics2D::Raycast({3, 0}, {-1, 0}, 10, kAllLayers);
    EXPECT_EQ(hit.collider, c1);
    EXPECT_NEAR(hit.distance, 0.7f, 1e-4f);
    hit = Physics2D::Raycast({3, 0}, {-1, 0}, 10, LayerMask::GetMask("Enemy"));
    EXPECT_EQ(hit.collider, c2);
    hit = Physics2D::Raycast({0.1f, 0}, {1, 0}, 10, LayerMask::GetMask("Pickup"));
    EXPECT_EQ(hit.collider, c4) << "the main world's pickup is nearer than the side world's";
    hit = Physics2D::Raycast({0, -3}, {0, 1}, 10, kAllLayers);
    EXPECT_EQ(hit.collider, hero);

    Physics2D::SetQueriesHitTriggers(false);
    Physics2D::OverlapCircleAll({0, 0}, 2.5f, kAllLayers, hits);
    EXPECT_EQ(hits, (std::vector<Collider2D*>{c2, c4, c5, hero}));
}

TEST_F(SideQueries, AColliderMovesWorldWithItsLayerAndQueriesFollowAtOnce) {
    Collider2D* gem = Static("gem", {0, 0}, kPickup, 0.3f, true);
    Steps(1);
    EXPECT_EQ(engine.Physics().SideBodiesInPlay(), 1u);
    const uint32_t pickups = LayerMask::GetMask("Pickup");
    const uint32_t enemies = LayerMask::GetMask("Enemy");

    struct Step {
        int layer;
        size_t sideBodies;
    };
    for (const Step& s : {Step{kEnemy, 0}, Step{kPickup, 1}, Step{kEnemy, 0}}) {
        SCOPED_TRACE(s.layer);
        gem->gameObject().SetLayer(s.layer);
        // Before any step has moved it, queries see the layer it has now.
        EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, s.layer == kPickup ? pickups : enemies), gem);
        EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, s.layer == kPickup ? enemies : pickups), nullptr);
        Steps(1);
        EXPECT_EQ(engine.Physics().SideBodiesInPlay(), s.sideBodies);
        EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, s.layer == kPickup ? pickups : enemies), gem);
    }
    // A setting that takes the layer back out of the side world moves what lies there.
    gem->gameObject().SetLayer(kPickup);
    Steps(1);
    EXPECT_EQ(engine.Physics().SideBodiesInPlay(), 1u);
    Physics2D::ApplySettings(SideSettings(false));
    Steps(1);
    EXPECT_EQ(engine.Physics().SideBodiesInPlay(), 0u);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, pickups), gem);
}
