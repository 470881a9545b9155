// Collision callbacks between bodies, and the layer matrix for solid contacts.
#include <set>

#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

TEST_F(PhysicsTest, TwoDynamicBodiesGetEnterAndExitFromTheirOwnSide) {
    GameObject* left = Circle("left", {-2, 0}, kEnemy, 0.5f);
    GameObject* right = Circle("right", {2, 0}, kEnemy, 0.5f);
    CallbackLog* l = Listen(left, "left");
    CallbackLog* r = Listen(right, "right");
    auto* lb = left->GetComponent<Rigidbody2D>();
    auto* rb = right->GetComponent<Rigidbody2D>();
    lb->SetVelocity({2, 0});
    rb->SetVelocity({-2, 0});

    Steps(50);
    ASSERT_EQ(l->enters.size(), 1u);
    ASSERT_EQ(r->enters.size(), 1u);
    const Collision2D& seenByLeft = l->enters[0];
    EXPECT_EQ(seenByLeft.collider, right->GetComponent<Collider2D>());
    EXPECT_EQ(seenByLeft.otherCollider, left->GetComponent<Collider2D>());
    EXPECT_EQ(seenByLeft.rigidbody, rb);
    EXPECT_EQ(&seenByLeft.gameObject(), right);
    EXPECT_NEAR(seenByLeft.point.x, 0.0f, 0.05f);
    EXPECT_NEAR(seenByLeft.normal.x, 1.0f, 1e-4f) << "from the receiver toward the other";
    EXPECT_NEAR(seenByLeft.relativeVelocity.x, -4.0f, 1e-3f) << "the other's velocity minus ours, before impact";
    const Collision2D& seenByRight = r->enters[0];
    EXPECT_EQ(seenByRight.collider, left->GetComponent<Collider2D>());
    EXPECT_NEAR(seenByRight.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(seenByRight.relativeVelocity.x, 4.0f, 1e-3f);
    // Solid: they stopped each other instead of passing through.
    EXPECT_LT(left->transform().position().x, right->transform().position().x);
    EXPECT_TRUE(l->exits.empty());

    lb->SetVelocity({-3, 0});
    rb->SetVelocity({3, 0});
    Steps(5);
    ASSERT_EQ(l->exits.size(), 1u);
    ASSERT_EQ(r->exits.size(), 1u);
    EXPECT_EQ(l->exits[0].collider, right->GetComponent<Collider2D>());
    EXPECT_EQ(Count("left.CollisionEnter(right)"), 1);
    EXPECT_EQ(Count("right.CollisionExit(left)"), 1);
}

namespace {
struct SolidCase {
    const char* name;
    int layerA, layerB;
    bool collide;
};
class SolidMatrix : public PhysicsTest, public ::testing::WithParamInterface<SolidCase> {};
} // namespace

TEST_P(SolidMatrix, BodiesPushOrPassByTheMatrix) {
    const SolidCase& c = GetParam();
    GameObject* a = Circle("a", {-2, 0}, c.layerA, 0.4f);
    GameObject* b = Circle("b", {2, 0}, c.layerB, 0.4f);
    Listen(a, "a");
    a->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
    b->GetComponent<Rigidbody2D>()->SetVelocity({-4, 0});
    Steps(50);
    EXPECT_EQ(a->transform().position().x < b->transform().position().x, c.collide);
    EXPECT_EQ(Count("a.CollisionEnter(b)"), c.collide ? 1 : 0);
    if (!c.collide) {
        EXPECT_EQ(engine.Physics().ContactCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, SolidMatrix,
                         ::testing::Values(SolidCase{"EnemiesPushEachOther", kEnemy, kEnemy, true},
                                           SolidCase{"HeroPushesEnemy", kHero, kEnemy, true},
                                           SolidCase{"HeroesPassThrough", kHero, kHero, false},
                                           SolidCase{"PickupPassesEnemy", kPickup, kEnemy, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChangingTheMatrixEndsAndRestartsLiveContacts) {
    GameObject* hero = Circle("hero", {0, 0}, kHero, 0.5f);
    GameObject* enemy = Circle("enemy", {0.8f, 0}, kEnemy, 0.5f);
    Listen(hero, "hero");
    Steps(2);
    ASSERT_EQ(Count("hero.CollisionEnter(enemy)"), 1);

    Physics2D::SetLayerCollision(kEnemy, kHero, false);
    EXPECT_FALSE(Physics2D::GetLayerCollision(kHero, kEnemy)) << "the matrix is symmetric";
    Steps(1);
    EXPECT_EQ(Count("hero.CollisionExit(enemy)"), 1);
    EXPECT_EQ(engine.Physics().ContactCount(), 0);

    hero->transform().SetPosition({0, 0});
    enemy->transform().SetPosition({0.8f, 0});
    Physics2D::SetLayerCollision(kHero, kEnemy, true);
    Steps(2);
    EXPECT_EQ(Count("hero.CollisionEnter(enemy)"), 2);
}

namespace {
// A block of foes pressed together, each listening, and every other one
// switched off in one frame the way a screen-wide blast kills them: the log
// of what that frame delivered, and the pairs that had met before it.
struct Storm {
    std::vector<std::string> entered; // "a.CollisionEnter(b)" before the blast
    std::vector<std::string> blast;   // every line the blast delivered, in order
};

Storm RunStorm() {
    Engine engine;
    std::vector<std::string> log;
    std::vector<GameObject*> foes;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            std::string name = "f" + std::to_string(x) + std::to_string(y);
            GameObject* o = GameObject::Create(name);
            o->SetLayer(kEnemy);
            o->transform().SetPosition({float(x) * 0.9f, float(y) * 0.9f}); // radius 0.5: each overlaps its neighbours
            o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
            o->AddComponent<CircleCollider2D>(0.5f);
            o->AddComponent<CallbackLog>(log, name);
            foes.push_back(o);
        }
    // One switched-off foe's second listener is disabled: it hears nothing.
    CallbackLog* muted = foes[7]->AddComponent<CallbackLog>(log, "muted");
    muted->SetEnabled(false);
    engine.Frame(Time::fixedDeltaTime());
    Storm storm;
    storm.entered = log;
    log.clear();
    for (size_t i = 0; i < foes.size(); i += 2)
        foes[i + (i / 6) % 2]->GetComponent<Collider2D>()->SetEnabled(false); // a checkerboard
    storm.blast = log;
    return storm;
}
} // namespace

TEST(CollidersSwitchedOffTogether, EachSideThatMetGetsOneExitPerPairInTheSameOrderEveryRun) {
    Physics2D::ApplySettings(TestPhysicsSettings());
    Storm first = RunStorm();
    Storm second = RunStorm();
    Physics2D::ResetSettings();
    ASSERT_GT(first.entered.size(), 100u) << "the block should be pressed together";
    for (const std::string& line : first.blast)
        EXPECT_EQ(line.find("Enter"), std::string::npos) << line;
    // Every Exit answers an Enter, once: a pair of two switched-off foes ends
    // with the first of them and is not ended again by the second.
    std::multiset<std::string> exits(first.blast.begin(), first.blast.end());
    for (const std::string& exit : exits) {
        std::string enter = exit;
        enter.replace(enter.find("Exit"), 4, "Enter");
        EXPECT_EQ(std::count(first.entered.begin(), first.entered.end(), enter), 1) << exit;
        EXPECT_EQ(exits.count(exit), 1u) << exit;
    }
    // And every pair with a switched-off side ended, for both sides.
    size_t ended = 0;
    for (const std::string& enter : first.entered) {
        std::string self = enter.substr(0, enter.find('.'));
        std::string other = enter.substr(enter.find('(') + 1, enter.size() - enter.find('(') - 2);
        auto off = [&](const std::string& name) {
            int x = name[1] - '0', y = name[2] - '0';
            return (x + y) % 2 == 0;
        };
        if (!off(self) && !off(other)) continue;
        ++ended;
        std::string exit = enter;
        exit.replace(exit.find("Enter"), 5, "Exit");
        EXPECT_EQ(exits.count(exit), 1u) << exit;
    }
    EXPECT_EQ(ended, exits.size());
    EXPECT_EQ(first.blast, second.blast) << "the same switches in the same order end the pairs in the same order";
}

namespace {
// A listener whose callbacks come from a base class between it and Component.
struct InheritsItsCallbacks : CallbackLog {
    using CallbackLog::CallbackLog;
};
struct Silent : Component {}; // declares no physics callback
} // namespace

TEST_F(PhysicsTest, CallbacksReachListenersAmongManySilentPartsAndThoseWhoInheritThem) {
    // The world calls only the components whose type declares a callback; a
    // listener must not be missed behind a long row of silent parts (past the
    // 64 it keeps track of), nor when its callbacks are inherited.
    GameObject* crowded = Circle("crowded", {-0.4f, 0}, kEnemy, 0.5f);
    for (int i = 0; i < 70; ++i) {
        crowded->AddComponent<Silent>();
        if (i == 10) crowded->AddComponent<CallbackLog>(log, "early");
    }
    crowded->AddComponent<CallbackLog>(log, "late");
    GameObject* other = Circle("other", {0.4f, 0}, kEnemy, 0.5f);
    other->AddComponent<InheritsItsCallbacks>(log, "heir");
    Listen(crowded, "first"); // after the silent ones too
    Steps(1);
    EXPECT_EQ(Count("early.CollisionEnter(other)"), 1);
    EXPECT_EQ(Count("late.CollisionEnter(other)"), 1);
    EXPECT_EQ(Count("first.CollisionEnter(other)"), 1);
    EXPECT_EQ(Count("heir.CollisionEnter(crowded)"), 1);
    other->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(Count("early.CollisionExit(other)"), 1);
    EXPECT_EQ(Count("late.CollisionExit(other)"), 1);
    EXPECT_EQ(Count("heir.CollisionExit(crowded)"), 1);
}
