#pragma once
// The scene the horde benchmarks share: a fresh profile and the game data, the
// real hero (its starting skill firing) walking a wide circle as the joystick
// would, the Spawner's pools, and the helpers that keep a horde of a given size
// and 1,000 experience droplets around the hero.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/DataChecks.h"
#include "foes/EnemyBase.h"
#include "pickups/ItemBase.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Profile.h"
#include "skills/SkillSystem.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde::bench {

constexpr float kHeroSpeed = 2.5f; // units per second around a circle of radius 6
constexpr float kHeroCircle = 6.0f;
constexpr int kDroplets = 1000;

// Up to 4,000 foes fill rings from 2 to 16 units around the hero; a bigger
// crowd needs more ground or it starts on top of itself (kept inside the 30
// units at which foes are recycled, with the hero's circle of 6 around it).
inline float SpreadRadius(int foes) {
    return std::min(22.0f, std::max(16.0f, 16.0f * std::sqrt(float(foes) / 4000.0f)));
}

inline Vector2 HeroPath(double t, float speed = kHeroSpeed) {
    float angle = float(t * speed / kHeroCircle) * kRad2Deg;
    return Vector2{kHeroCircle, 0}.Rotated(angle) - Vector2{kHeroCircle, 0};
}

// Steers the hero along its path as the joystick would, through its body.
struct HeroWalker : Component {
    float speed = kHeroSpeed;
    void FixedUpdate() override {
        Vector2 next = HeroPath(Time::fixedTime() + Time::fixedDeltaTime(), speed);
        if (auto* rb = GetComponent<Rigidbody2D>())
            rb->SetVelocity((next - transform().position()) / Time::fixedDeltaTime());
    }
};

// The horde, spread over rings around the hero, kinds in turn.
inline void TopUp(Spawner& spawner, int target, Vector2 around) {
    int alive = EnemyBase::AliveCount();
    Random& rng = Random::Global();
    const float spread = SpreadRadius(target) - 2.0f;
    for (int i = alive; i < target; ++i) {
        EnemyType type = EnemyType(i % 8);
        Poolable* p = spawner.GetEnemyPool(type)->Get();
        if (!p) return;
        float r = 2.0f + spread * std::sqrt(rng.Value());
        p->transform().SetPosition(around + rng.OnUnitCircle() * r);
    }
}

// Droplets lying on the ground from 1 to ~20 units around the hero; the ones
// it walks over are collected and laid again elsewhere.
inline void TopUpDroplets(Spawner& spawner, Vector2 around) {
    Pool* pool = spawner.GetItemPool(ItemType::EXP_Green_S);
    if (!pool) return;
    Random& rng = Random::Global();
    for (int i = pool->GetActiveCount(); i < kDroplets; ++i) {
        Poolable* p = pool->Get();
        if (!p) return;
        float r = 1.0f + 19.0f * std::sqrt(rng.Value());
        p->transform().SetPosition(around + rng.OnUnitCircle() * r);
    }
}

struct Scene {
    Engine engine;
    Spawner* spawner = nullptr;
    PlayerBase* hero = nullptr;
    std::filesystem::path profileDir;
    bool ok = false;

    // `tag` names the bench's own profile folder; `heroSpeed` is the walker's, in units per second.
    explicit Scene(const char* tag, float heroSpeed = kHeroSpeed) {
        profileDir = std::filesystem::temp_directory_path() / (std::string("horde_bench_") + tag);
        std::filesystem::remove_all(profileDir);
        if (!Profile::Open(profileDir)) return;
        if (!LoadGameDataFiles(HORDE_SOURCE_DATA_DIR).empty()) return;
        Random::Seed(7);
        engine.BeginConstruction();
        GameObject* heroObject = Templates::Instantiate("Hero");
        hero = heroObject ? heroObject->GetComponent<PlayerBase>() : nullptr;
        spawner = Spawner::Build(nullptr);
        auto* skills = GameObject::Create("SkillSystem")->AddComponent<SkillSystem>();
        skills->player = hero;
        skills->skillTemplates = SkillTemplateList();
        if (hero) hero->skillSystem = skills;
        engine.EndConstruction();
        if (!hero || !spawner) return;
        // The horde (or the bosses) must keep at it for the whole run, so the hero does not fall.
        hero->MaxHp().SetBaseValue(1e9f);
        hero->SetCurrentHp(1000000000);
        PlayerBase::SetCurrent(hero);
        hero->gameObject().AddComponent<HeroWalker>()->speed = heroSpeed;
        ok = true;
    }
    ~Scene() {
        PlayerBase::SetCurrent(nullptr);
        (void)Profile::Close();
        std::filesystem::remove_all(profileDir);
    }
};

// The hero takes every starting skill of its kit, so the steady benches fire them all.
inline void AddStartingKit(Scene& scene) {
    for (const char* skill : {"SA001", "SA002", "SA004"})
        scene.hero->skillSystem->AddSkill(skill, scene.hero);
}

// A steady horde's top-up: what the kills dropped far behind the hero is
// gathered, as the run's magnets do, so the ground holds about as much from one
// moment to the next; then the horde and the droplets are filled up again.
inline void TopUpSteadyGround(Scene& scene, int foes) {
    Vector2 hero = scene.hero->transform().position();
    scene.engine.ForEachObject([&](GameObject& o) {
        auto* item = o.GetComponent<ItemBase>();
        if (!item || !o.activeInHierarchy() || item->Type() == ItemType::EXP_Green_S) return;
        if (Vector2::Distance(o.transform().position(), hero) < 12) return;
        if (Pool* pool = scene.spawner->GetItemPool(item->Type())) pool->Release(item);
    });
    TopUp(*scene.spawner, foes, hero);
    TopUpDroplets(*scene.spawner, hero);
}

} // namespace horde::bench
