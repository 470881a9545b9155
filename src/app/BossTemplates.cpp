// The first three bosses' templates, "Boss_GBS001" ... "Boss_GBS003", and the
// pooled attacks they throw ("GBS001_Skill1_FireBall", "GBS001_Skill2_Fire",
// "GB002_Skill2_LightBall"). A boss is an object on the Enemy layer with a
// kinematic body (moved by position, never pushed), a circle collider, its
// figure and renderer (the hit flash shows on it), its animator from
// data/animators/boss_gbsNNN.json with the states' behaviours, and the points
// and parts its skills use. Sprites are in data/sprites/bosses.json.
#include <memory>
#include <string>

#include "app/BossTemplateParts.h"
#include "app/BossTemplates.h"
#include "foes/BossData.h"
#include "foes/BossNumbers.h"
#include "foes/BossStates.h"
#include "foes/EnemyFigureRenderer.h"
#include "foes/GBS001.h"
#include "foes/GBS002.h"
#include "foes/GBS003.h"
#include "pickups/DropItem.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Figure.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {

namespace {

using namespace boss_parts;

GameObject* BuildGBS001() {
    auto* boss = BuildBossBody<BossGBS001>("Boss_GBS001", "boss_gbs001", BossType::GBS001);
    ReadBossNumbers(boss->numbers, kBossGBS001NumberFields,
                    [&](std::string_view name) { return BossRecordOf(BossType::GBS001).Number(name); });
    GameObject* o = &boss->gameObject();
    const BossGBS001Numbers& n = boss->numbers;
    boss->skill1TargetLayer = boss->playerLayer;
    boss->skill1ShakeValue = n.skill1ShakeValue;
    boss->skill1ShakeTime = n.skill1ShakeTime;
    boss->skill3Range = n.skill3Range;
    // The mouth sits on the figure's middle line, so facing either way aims the same.
    boss->firePoint = &Child(o, "FirePoint", {0, 0.9f})->transform();
    auto* breath = Child(o, "FirePointSkill2", {0, 0.7f});
    boss->firePointSkill2 = &breath->transform();
    boss->skill2Effect = AddBurst(breath, Color{1, 0.55f, 0.1f, 1}, 14, 2.5f, 0.3f, 0.3f);
    auto* feet = Child(o, "Skill3Effect", {0, -1.0f});
    boss->skill3Effect = AddBurst(feet, Color{0.85f, 0.6f, 0.35f, 1}, 40, 7, 0.45f, 1.2f);
    AddBossGBS001States(*boss->animator);
    return o;
}

GameObject* BuildGBS002() {
    auto* boss = BuildBossBody<BossGBS002>("Boss_GBS002", "boss_gbs002", BossType::GBS002);
    ReadBossNumbers(boss->numbers, kBossGBS002NumberFields,
                    [&](std::string_view name) { return BossRecordOf(BossType::GBS002).Number(name); });
    GameObject* o = &boss->gameObject();
    boss->skill2Target = boss->playerLayer;
    boss->skill1StopLayer = LayerMask::GetMask("BossBarrier");
    boss->skill2FirePoint = &Child(o, "Skill2FirePoint", {0, 0.8f})->transform();
    auto* aim = Child(o, "AimLine", {});
    auto* line = Child(aim, "AimSprite", {});
    auto* sprite = line->AddComponent<SpriteRenderer>("boss_gbs002_aim", "Effects");
    sprite->SetSize({0.5f, 0});
    boss->skill1AimSprite = sprite;
    aim->SetActive(false);
    AddBossGBS002States(*boss->animator);
    return o;
}

GameObject* BuildGBS003() {
    auto* boss = BuildBossBody<BossGBS003>("Boss_GBS003", "boss_gbs003", BossType::GBS003);
    ReadBossNumbers(boss->numbers, kBossGBS003NumberFields,
                    [&](std::string_view name) { return BossRecordOf(BossType::GBS003).Number(name); });
    GameObject* o = &boss->gameObject();
    const BossGBS003Numbers& n = boss->numbers;
    boss->skill1ShakeValue = n.skill1ShakeValue;
    boss->skill1ShakeTime = n.skill1ShakeTime;
    auto* emitter = Child(o, "LaserFire", {0, 0.6f});
    auto* laser = emitter->AddComponent<BossGBS003_Laser>();
    laser->length = n.skill3LaserLength;
    laser->width = n.skill3LaserWidth;
    laser->warmup = n.skill3LaserWarmup;
    laser->hitCd = n.skill3LaserHitCd;
    laser->turnRate = n.skill3LaserTurnRate;
    auto* beam = Child(emitter, "Beam", {});
    laser->beam = beam->AddComponent<SpriteRenderer>("boss_gbs003_beam", "Effects");
    beam->SetActive(false);
    boss->laserFire = laser;
    boss->skill1StopLayer = LayerMask::GetMask("BossBarrier");
    AddBossGBS003States(*boss->animator);
    return o;
}

// [SECTION] Pooled attacks

GameObject* BuildFireBall() {
    auto* o = GameObject::Create("GBS001_Skill1_FireBall");
    o->AddComponent<SpriteRenderer>("boss_gbs001_fireball", "Effects");
    o->AddComponent<BossGBS001_Skill1_FireBall>();
    return o;
}

GameObject* BuildBreathFlame() {
    GameObject* o = BuildTouchAttack("GBS001_Skill2_Fire", "boss_gbs001_flame", 0.22f);
    o->AddComponent<BossGBS001_Skill2_Fire>();
    return o;
}

GameObject* BuildLightBall() {
    GameObject* o = BuildTouchAttack("GB002_Skill2_LightBall", "boss_gbs002_lightball", 0.4f);
    o->AddComponent<BossGBS002_Skill2_Effect>();
    return o;
}

} // namespace

// The bosses read their controllers when built, so the animators must be
// loaded before the first boss is made (the data load does both, in order).
void RegisterBossTemplates() {
    Templates::Register("Boss_GBS001", [] { return BuildGBS001(); });
    Templates::Register("Boss_GBS002", [] { return BuildGBS002(); });
    Templates::Register("Boss_GBS003", [] { return BuildGBS003(); });
    Templates::Register("GBS001_Skill1_FireBall", [] { return BuildFireBall(); });
    Templates::Register("GBS001_Skill2_Fire", [] { return BuildBreathFlame(); });
    Templates::Register("GB002_Skill2_LightBall", [] { return BuildLightBall(); });
    RegisterBossTemplates2();
}

} // namespace horde
