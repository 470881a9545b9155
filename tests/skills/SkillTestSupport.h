#pragma once
// Shared by the skill tests: a target that writes down its hits, the numbers
// of a skill level with each test file's own defaults, and a small scene with
// the game's skill templates, the pools a file needs, a hero and the skill
// system, which puts the skill table and the physics settings back after each test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "hero/IDamageable.h"
#include "hero/PlayerBase.h"
#include "platform/Engine.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "skills/SkillData.h"
#include "skills/SkillSystem.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde::test {

inline constexpr double kFrame = 1.0 / 60.0;

// [SECTION] Targets

// Something that writes down what hits it, and when.
class FakeTarget : public Component, public IDamageable {
public:
    void DealDamage(int damage) override {
        damages.push_back(damage);
        hitTimes.push_back(Time::timeAsDouble());
    }
    void KnockBack(float strength, float time) override { knockBacks.push_back({strength, time}); }

    // The strength of each knock-back, in order.
    std::vector<float> KnockBackStrengths() const {
        std::vector<float> strengths;
        for (const auto& k : knockBacks)
            strengths.push_back(k.first);
        return strengths;
    }

    std::vector<int> damages;
    std::vector<double> hitTimes;                    // game time of each hit
    std::vector<std::pair<float, float>> knockBacks; // strength, seconds
};

// Where a target stands apart from its spot.
struct TargetSetup {
    const char* name = "target";
    const char* layer = "Enemy";
    float radius = 0.4f;
    // Dynamic like the game's foes (static sensors pair only with dynamic bodies); kinematic otherwise.
    bool dynamic = false;
};

// [SECTION] Skill levels

// The numbers a skill level leaves out in the game's data: all 0. A test file
// derives its own defaults from this, naming only the ones it changes.
struct NoNumbers {
    static constexpr float sizeA = 0, sizeB = 0, damagePercent = 0, coolDown = 0, bulletSpeed = 0, bulletRate = 0,
                           duration = 0, knockBack = 0;
    static constexpr int bulletNumber = 0;
};

// The numbers of one skill level as a case writes them, with designated
// initializers; what a case leaves out is the file's default.
template <class Defaults = NoNumbers> struct LevelNumbers {
    float sizeA = Defaults::sizeA, sizeB = Defaults::sizeB, damagePercent = Defaults::damagePercent,
          coolDown = Defaults::coolDown, bulletSpeed = Defaults::bulletSpeed, bulletRate = Defaults::bulletRate;
    int bulletNumber = Defaults::bulletNumber;
    float duration = Defaults::duration, knockBack = Defaults::knockBack;

    SkillLevelData ToLevel() const {
        SkillLevelData d;
        d.SetSizeA(sizeA);
        d.SetSizeB(sizeB);
        d.SetDamagePercent(damagePercent);
        d.SetCoolDown(coolDown);
        d.SetBulletSpeed(bulletSpeed);
        d.SetBulletRate(bulletRate);
        d.SetBulletNumber(bulletNumber);
        d.SetDuration(duration);
        d.SetKnockBackForce(knockBack);
        return d;
    }
};

// [SECTION] The scene

// What a file's scene is made of apart from the hero and the skill system.
struct SceneSetup {
    std::optional<std::vector<SkillData>> skills = std::nullopt; // the table the test starts with; unset: left as it is
    std::vector<std::pair<const char*, const char*>> pools = {}; // pool name, template name; none: no spawner
    void (*registerTemplates)() = RegisterSkillTemplates;
    std::vector<SkillTemplate> (*templateList)() = SkillTemplateList;
};

// The fixture the skill scenes derive from; `Defaults` are the file's level
// numbers (see LevelNumbers). The derived constructor calls BuildScene; the
// hooks add what a file's scene has beyond the common hero.
template <class Defaults = NoNumbers> class SkillSceneFixture : public ::testing::Test {
protected:
    using Level = LevelNumbers<Defaults>;

    SkillSceneFixture() {
        for (const DataError& e : Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        m_savedTable = SkillDataTable::Global().skills;
    }
    ~SkillSceneFixture() override {
        SkillDataTable::Global().skills = m_savedTable;
        Physics2D::ResetSettings();
        Time::SetTimeScale(1);
    }

    // [SECTION] Building
    static SkillData MakeSkillData(const char* id, const std::vector<Level>& levels) {
        SkillData s;
        s.skillID = id;
        for (const Level& l : levels)
            s.skillLevelDatas.push_back(l.ToLevel());
        return s;
    }

    void BuildScene(const SceneSetup& setup) {
        if (setup.skills) SkillDataTable::Global().skills = *setup.skills;
        setup.registerTemplates();

        if (!setup.pools.empty()) {
            PoolTable table;
            for (auto [pool, templateName] : setup.pools) {
                PoolSettings s;
                s.name = pool;
                s.templateName = templateName;
                s.maxSize = 50;
                table.pools.push_back(s);
            }
            spawner = Spawner::Build(nullptr, table);
        }

        engine.BeginConstruction();
        AddSceneObjects();
        auto* heroObject = GameObject::Create("Hero");
        heroObject->SetLayer(LayerMask::NameToLayer("Hero"));
        FitHeroObject(*heroObject);
        hero = heroObject->AddComponent<PlayerBase>();
        hero->damage.SetBaseValue(10);
        hero->skillCountDown.SetBaseValue(1);
        hero->skillDuration.SetBaseValue(1);
        hero->skillSizeA.SetBaseValue(1);
        hero->enemyLayer = LayerMask::GetMask("Enemy");
        FitHero(*heroObject);
        system = GameObject::Create("SkillSystem")->AddComponent<SkillSystem>();
        system->player = hero;
        system->skillTemplates = setup.templateList();
        engine.EndConstruction();
    }

    // [SECTION] Hooks
    virtual void AddSceneObjects() {}                   // before the hero, such as a camera
    virtual void FitHeroObject(GameObject& /*hero*/) {} // before the hero's PlayerBase is added
    virtual void FitHero(GameObject& /*hero*/) {}       // after the hero's stats, before the skill system

    // [SECTION] Helpers
    FakeTarget* AddTarget(Vector2 at, const TargetSetup& t) {
        auto* o = GameObject::Create(t.name);
        o->SetLayer(LayerMask::NameToLayer(t.layer));
        o->transform().SetPosition(at);
        if (t.dynamic) {
            auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
            body->SetGravityScale(0);
            body->SetFixedRotation(true);
        } else {
            o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        }
        o->AddComponent<CircleCollider2D>(t.radius);
        return o->AddComponent<FakeTarget>();
    }
    FakeTarget* Target(Vector2 at, const char* name = "target") { return AddTarget(at, {.name = name}); }

    // Takes the skill as a card does.
    template <class S> S* Add(const char* id) {
        system->AddSkill(id, hero);
        return dynamic_cast<S*>(hero->skills.Find(id));
    }

    // Runs until game time reaches t.
    void RunUntil(double t) {
        while (Time::timeAsDouble() + kFrame / 2 < t)
            engine.Frame(kFrame);
    }
    void RunFor(double seconds) { RunUntil(Time::timeAsDouble() + seconds); }

    Engine engine;
    Spawner* spawner = nullptr;
    PlayerBase* hero = nullptr;
    SkillSystem* system = nullptr;

private:
    std::vector<SkillData> m_savedTable;
};

} // namespace horde::test
