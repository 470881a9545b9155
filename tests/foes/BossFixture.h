#pragma once
// The scene the boss tests share: the bosses' real templates, animator graphs
// and data, the pools their skills draw from, and a hero that writes its hits
// down. A boss made with MakeStill chooses nothing and never walks, so a test
// starts the skill it looks at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/BossFrameworkTemplates.h"
#include "app/BossTemplates.h"
#include "app/ToxicTemplates.h"
#include "foes/BossData.h"
#include "foes/EnemyKinds.h"
#include "hero/PlayerBase.h"
#include "pickups/DropItem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde::test {

inline constexpr double kStep = 0.02;
inline constexpr float kFar = 1000; // a stop distance or pause no fight reaches

// The hero as the bosses see it: hits are written down instead of hurting.
class TestHero : public PlayerBase {
public:
    void DealDamage(int damageNumber) override { hits.push_back({Time::timeAsDouble(), damageNumber}); }
    struct Hit {
        double at;
        int damage;
    };
    std::vector<Hit> hits;
};

class BossFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(AnimationLibrary::Load(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kDropTables.Load(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kEnemyKindTable.Load(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(kBossTable.Load(HORDE_SOURCE_DATA_DIR).empty()); // the bosses' stats and skill numbers
        RegisterEnemyTemplates();
        RegisterBossTemplates();
        RegisterBossFrameworkTemplates(); // the danger markers the skills place
        RegisterToxicTemplates();         // the toxic bullet and puddle of GBS004 and GBS006
        PoolTable table;
        for (auto [pool, templateName] : {std::pair{"GBS001_Skill1_FireBall_Pool", "GBS001_Skill1_FireBall"},
                                          {"GBS001_Skill2_Fire_Pool", "GBS001_Skill2_Fire"},
                                          {"gb002_Skill2_LightBall_Pool", "GB002_Skill2_LightBall"},
                                          {"dangerArea2", "DangerArea2"},
                                          {"dangerArea3", "DangerArea3"},
                                          {"enemySCR005Pool", "Enemy_SCR005"},
                                          {"gb004_Skill1_Bullet_Pool", "GB004_Skill1_Bullet"},
                                          {"gb004_Skill2_Bullet_Pool", "GB004_Skill2_Bullet"},
                                          {"gb005_Skill1_Bullet_Pool", "GB005_Skill1_Bullet"},
                                          {"gb005_Skill3_Effect2_Pool", "GB005_Skill3_Effect2"},
                                          {"gb006_Skill3_Effect_Pool", "GB006_Skill3_Effect"},
                                          {"enemyMBS002Skill1BulletPool", "MBS002_Skill1_Bullet"},
                                          {"enemyMBS002Skill1ToxicPuddlePool", "MBS002_Skill1_ToxicPuddle"},
                                          {"dangerArea", "DangerArea"},
                                          {"enemySCR004Pool", "Enemy_SCR004"}}) {
            PoolSettings s;
            s.name = pool;
            s.templateName = templateName;
            s.maxSize = 50;
            table.pools.push_back(s);
        }
        spawner = Spawner::Build(nullptr, table);
        engine.BeginConstruction();
        heroObject = GameObject::Create("Hero");
        heroObject->SetLayer(LayerMask::NameToLayer("Hero"));
        heroObject->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        heroCollider = heroObject->AddComponent<CircleCollider2D>(0.4f);
        hero = heroObject->AddComponent<TestHero>();
        hero->_collider = heroCollider;
        engine.EndConstruction();
        PlayerBase::SetCurrent(hero);
        Trace::KeepInMemory(true);
        Trace::ClearKept();
    }
    void TearDown() override {
        Trace::KeepInMemory(false);
        Trace::ClearKept();
        PlayerBase::SetCurrent(nullptr);
    }

    template <class Boss> Boss* Make(const char* templateName, Vector2 at) {
        engine.BeginConstruction();
        GameObject* o = Templates::Instantiate(templateName, at);
        engine.EndConstruction();
        return o ? o->GetComponent<Boss>() : nullptr;
    }
    // A boss that chooses nothing and never walks: the test starts its skills.
    template <class Boss> Boss* MakeStill(const char* templateName, Vector2 at) {
        Boss* boss = Make<Boss>(templateName, at);
        if (!boss) return nullptr;
        boss->cd.SetBaseValue(kFar);
        boss->stopDistance = kFar;
        Frame(); // started: not ready for kFar seconds
        return boss;
    }
    void Frame() { engine.Frame(kStep); }
    void Run(double seconds) {
        long frames = std::lround(seconds / kStep);
        for (long i = 0; i < frames; ++i)
            Frame();
    }
    // Frames until the animator is in `state`, at most `seconds`; false when it never got there.
    bool RunUntilState(Animator& animator, const char* state, double seconds) {
        for (long i = 0; i < std::lround(seconds / kStep); ++i) {
            if (animator.IsInState(state)) return true;
            Frame();
        }
        return animator.IsInState(state);
    }
    void PlaceHero(Vector2 at) {
        heroObject->transform().SetPosition(at);
        Physics2D::SyncTransforms();
    }
    std::vector<std::string> SkillsTraced(BossType type) const {
        std::vector<std::string> skills;
        for (const auto& e : Trace::Kept())
            if (e.value("ev", "") == "boss_skill" && e.value("boss", "") == BossTypeName(type))
                skills.push_back(e.value("skill", ""));
        return skills;
    }

    Engine engine;
    Spawner* spawner = nullptr;
    GameObject* heroObject = nullptr;
    CircleCollider2D* heroCollider = nullptr;
    TestHero* hero = nullptr;
};

} // namespace horde::test
