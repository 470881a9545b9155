// The first three bosses' templates, "Boss_GBS001" ... "Boss_GBS003", and the
// pooled attacks they throw ("GBS001_Skill1_FireBall", "GBS001_Skill2_Fire",
// "GB002_Skill2_LightBall"). A boss is an object on the Enemy layer with a
// kinematic body (moved by position, never pushed), a circle collider, its
// figure and renderer (the hit flash shows on it), its animator from
// data/animators/boss_gbsNNN.json with the states' behaviours, and the points
// and parts its skills use. Sprites are in data/sprites/bosses.json.
#include <memory>
#include <string>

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

// The figure's moves, one per animator state: a wind-up or strike for every
// skill state, so each attack is told by the body as well as by its marker.
std::shared_ptr<const Figure> MakeFigure(std::string name, const AnimatorController* controller) {
    auto f = std::make_shared<Figure>();
    f->name = std::move(name);
    if (!controller) return f;
    for (const AnimatorState& s : controller->states()) {
        FigureMotion motion = FigureMotion::Attack;
        float strength = 1.3f;
        if (s.name == "idle")
            motion = FigureMotion::Idle, strength = 1;
        else if (s.name == "run")
            motion = FigureMotion::Run, strength = 0.6f;
        else if (s.name == "die")
            motion = FigureMotion::Die, strength = 1;
        f->animations.push_back({s.name, motion, s.length, s.loop, strength});
    }
    return f;
}

GameObject* Child(GameObject* parent, const char* name, Vector2 local) {
    auto* o = GameObject::Create(name, &parent->transform());
    o->transform().SetLocalPosition(local);
    return o;
}

ParticleSystem* AddBurst(GameObject* o, Color color, int count, float speed, float size, float radius) {
    auto* ps = o->AddComponent<ParticleSystem>();
    auto& s = ps->settings();
    s.duration = 0.6f;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.bursts = {{0, count}};
    s.startLifetimeMin = 0.3f;
    s.startLifetimeMax = 0.6f;
    s.startSpeedMin = speed * 0.5f;
    s.startSpeedMax = speed;
    s.startSizeMin = size * 0.6f;
    s.startSizeMax = size;
    s.startColor = color;
    s.shapeRadius = radius;
    s.sizeOverLifetime = Curve::Linear(1, 0.2f);
    s.colorOverLifetime = Gradient::TwoColors(Color::White(), Color{1, 1, 1, 0});
    s.maxParticles = count * 2;
    ps->SetSortingLayer("Effects");
    return ps;
}

// What every boss has; the caller adds its own parts.
template <class Boss> Boss* BuildBossBody(const char* templateName, const char* controllerName, BossType type) {
    const BossRecord& record = BossRecordOf(type);
    auto* o = GameObject::Create(templateName);
    int layer = LayerMask::NameToLayer("Enemy");
    o->SetLayer(layer >= 0 ? layer : 0);
    auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    body->SetFixedRotation(true);
    auto* collider = o->AddComponent<CircleCollider2D>(record.radius);

    auto controller = AnimationLibrary::Controller(controllerName);
    auto* model = Child(o, "Model", {});
    auto* skeleton = o->AddComponent<SkeletonAnimation>(MakeFigure(templateName, controller.get()));
    auto* look = o->AddComponent<EnemyFigureRenderer>();
    look->SetSprites(record.sprite, "shadow");
    look->SetBodySize(record.bodySize);
    look->SetShadow({record.bodySize.x * 0.8f, record.bodySize.x * 0.28f}, record.bodySize.y * 0.42f);
    look->SetSkeleton(skeleton);
    auto* animator = o->AddComponent<Animator>(controller);

    auto* boss = o->AddComponent<Boss>();
    boss->type = type;
    boss->animator = animator;
    boss->modelTransform = &model->transform();
    boss->_collider = collider;
    boss->_rigidbody2D = body;
    boss->characterMeshRenderer = look;
    ApplyBossRecord(record, *boss);
    for (const std::string& table : record.drops)
        boss->dropItems.push_back(DropItem::AddTo(*o, table));
    boss->playerLayer = LayerMask::GetMask("Hero");
    AddBossPoses(*animator, skeleton);
    return boss;
}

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

// An attack that hurts the hero on touch: a trigger on the EnemyAttack layer,
// on a kinematic body so it is moved by position.
GameObject* BuildTouchAttack(const char* name, const char* sprite, float radius) {
    auto* o = GameObject::Create(name);
    int layer = LayerMask::NameToLayer("EnemyAttack");
    o->SetLayer(layer >= 0 ? layer : 0);
    o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    o->AddComponent<CircleCollider2D>(radius)->SetTrigger(true);
    o->AddComponent<SpriteRenderer>(sprite, "Effects");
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
}

} // namespace horde
