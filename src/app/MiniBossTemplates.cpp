// The mini-bosses' templates, "MiniBoss_MBS001" ... "MiniBoss_MBS010", and
// their pooled attacks. A mini-boss is built like a common foe (the Enemy
// layer, a dynamic fixed-rotation body, a circle collider, its figure and
// renderer, its drop table) from its record under "miniBosses" in
// data/bosses.json, plus the ring under it that marks it as a mini-boss and
// what its skill shows: MBS001's aura circle, MBS004's aiming line. Sprites
// are in data/sprites/minibosses.json.
//
//   MiniBoss_MBSnnn  EnemyMBSnnn, Rigidbody2D, CircleCollider2D, SkeletonAnimation,
//                    EnemyFigureRenderer, DropItem ("MBSnnn" of data/drops.json)
//     Halo           SpriteRenderer, flat on the ground
//     Aura           (MBS001) SpriteRenderer, shown while casting
//     AimLine        (MBS004) SpriteRenderer growing from the feet along its up axis
//   MBS003_SkillEffect  the slam's dust burst
//   MBS005_Fire         a flame: a trigger on the EnemyAttack layer
//   MBS007_Bullet       a look with a pool
#include "app/MiniBossTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "foes/BossData.h"
#include "foes/EnemyFigureRenderer.h"
#include "foes/MiniBossEffects.h"
#include "foes/MiniBosses.h"
#include "pickups/DropItem.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/animation/Figure.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {

namespace {

constexpr const char* kMoveAnimation = "walk";
constexpr float kAimLineWidth = 0.25f; // world units at x scale 1; the line is drawn at defaultAimTranformScale.x

// The moves every mini-boss has: the skill's wind-up and strike is "attack",
// squashing and stretching toward the hero, so each cast is told by the body.
std::shared_ptr<const Figure> MakeFigure(const std::string& name) {
    auto f = std::make_shared<Figure>();
    f->name = name;
    f->animations.push_back({"idle", FigureMotion::Idle, 1.6f, true, 1});
    f->animations.push_back({kMoveAnimation, FigureMotion::Run, 0.7f, true, 0.7f});
    f->animations.push_back({"attack", FigureMotion::Attack, 0.5f, false, 1.5f});
    f->animations.push_back({"die", FigureMotion::Die, 0.8f, false, 1});
    return f;
}

GameObject* Child(GameObject& parent, const char* name, Vector2 local) {
    auto* o = GameObject::Create(name, &parent.transform());
    o->transform().SetLocalPosition(local);
    return o;
}

template <class Kind> Kind* BuildBody(MiniBossType type) {
    static std::array<std::shared_ptr<const Figure>, kMiniBossTypeCount> figures;
    const MiniBossRecord& r = MiniBossRecordOf(type);
    auto& figure = figures[size_t(type)];
    if (!figure) figure = MakeFigure(r.templateName);

    auto* o = GameObject::Create(r.templateName);
    int layer = LayerMask::NameToLayer("Enemy");
    o->SetLayer(layer >= 0 ? layer : 0);
    auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->SetFixedRotation(true);
    body->SetMass(r.mass);
    body->SetLinearDamping(r.linearDrag);
    auto* collider = o->AddComponent<CircleCollider2D>(r.radius);

    auto* skeleton = o->AddComponent<SkeletonAnimation>(figure);
    auto* look = o->AddComponent<EnemyFigureRenderer>();
    look->SetSprites(r.sprite, "shadow");
    look->SetBodySize(r.bodySize);
    float feet = r.bodySize.y * 0.42f;
    look->SetShadow({r.bodySize.x * 0.8f, r.bodySize.x * 0.3f}, feet);
    look->SetSkeleton(skeleton);
    // Over the shadow, under the figure: the coloured ring says "mini-boss" at any size.
    auto* halo = Child(*o, "Halo", {0, -feet});
    halo->AddComponent<SpriteRenderer>(r.halo, "Shadow", 6)->SetSize({r.bodySize.x * 1.35f, r.bodySize.x * 0.5f});

    DropItem::AddTo(*o, MiniBossTypeName(type));
    auto* m = o->AddComponent<Kind>();
    m->_rigidbody2D = body;
    m->_collider = collider;
    m->skeletonAnimation = skeleton;
    m->characterMeshRenderer = look;
    m->halo = &halo->transform();
    ApplyMiniBossRecord(r, *m);
    m->maxHp.SetBaseValue(r.hpScaleValue);
    m->currentHp.SetBaseValue(r.hpScaleValue);
    m->moveAnimationName = kMoveAnimation;
    m->skill1TargetLayer = LayerMask::GetMask("Hero");
    return m;
}

GameObject* BuildMBS001() {
    auto* m = BuildBody<EnemyMBS001>(MiniBossType::MBS001);
    const MiniBossRecord& r = MiniBossRecordOf(MiniBossType::MBS001);
    m->skillRate = r.Number("skillRate");
    m->auraRadius = r.Number("auraRadius");
    auto* aura = Child(m->gameObject(), "Aura", {});
    aura->AddComponent<SpriteRenderer>("miniboss_mbs001_aura", "Shadow", 8)
        ->SetSize({m->auraRadius * 2, m->auraRadius * 2});
    aura->SetActive(false);
    m->auraLook = aura;
    return &m->gameObject();
}

GameObject* BuildMBS003() {
    auto* m = BuildBody<EnemyMBS003>(MiniBossType::MBS003);
    const MiniBossRecord& r = MiniBossRecordOf(MiniBossType::MBS003);
    m->playerLayer = m->skill1TargetLayer;
    m->slamDelay = r.Number("slamDelay");
    m->slamRadius = r.Number("slamRadius");
    m->markerGrowSeconds = r.Number("markerGrowSeconds");
    return &m->gameObject();
}

GameObject* BuildMBS004() {
    auto* m = BuildBody<EnemyMBS004>(MiniBossType::MBS004);
    const MiniBossRecord& r = MiniBossRecordOf(MiniBossType::MBS004);
    m->skill1DashForce = r.Number("skill1DashForce");
    m->aimSeconds = r.Number("aimSeconds");
    m->aimLength = r.Number("aimLength");
    auto* aim = Child(m->gameObject(), "AimLine", {});
    aim->AddComponent<SpriteRenderer>("miniboss_mbs004_aim", "Shadow", 9)->SetSize({kAimLineWidth, 1});
    aim->SetActive(false);
    m->aimTranform = &aim->transform();
    return &m->gameObject();
}

GameObject* BuildMBS005() {
    auto* m = BuildBody<EnemyMBS005>(MiniBossType::MBS005);
    const MiniBossRecord& r = MiniBossRecordOf(MiniBossType::MBS005);
    m->fireNumberMax = int(r.Number("fireNumberMax"));
    m->fireRate = r.Number("fireRate");
    m->fireAngle = r.Number("fireAngle");
    m->fireSpeed = r.Number("fireSpeed");
    m->fireLife = r.Number("fireLife");
    m->fireDelay = r.Number("fireDelay");
    return &m->gameObject();
}

GameObject* BuildMBS006() {
    auto* m = BuildBody<EnemyMBS006>(MiniBossType::MBS006);
    const MiniBossRecord& r = MiniBossRecordOf(MiniBossType::MBS006);
    m->skill1DashForce = r.Number("skill1DashForce");
    m->chargeDelay = r.Number("chargeDelay");
    return &m->gameObject();
}

template <class Kind> GameObject* BuildPlain(MiniBossType type) { return &BuildBody<Kind>(type)->gameObject(); }

GameObject* BuildMiniBoss(MiniBossType type) {
    switch (type) {
    case MiniBossType::MBS001:
        return BuildMBS001();
    case MiniBossType::MBS002:
        return BuildPlain<EnemyMBS002>(type);
    case MiniBossType::MBS003:
        return BuildMBS003();
    case MiniBossType::MBS004:
        return BuildMBS004();
    case MiniBossType::MBS005:
        return BuildMBS005();
    case MiniBossType::MBS006:
        return BuildMBS006();
    case MiniBossType::MBS007:
        return BuildPlain<EnemyMBS007>(type);
    case MiniBossType::MBS008:
        return BuildPlain<EnemyMBS008>(type);
    case MiniBossType::MBS009:
        return BuildPlain<EnemyMBS009>(type);
    case MiniBossType::MBS010:
        return BuildPlain<EnemyMBS010>(type);
    }
    return nullptr;
}

// [SECTION] Pooled attacks

GameObject* BuildSlamEffect() {
    auto* o = GameObject::Create("MBS003_SkillEffect");
    auto* ps = o->AddComponent<ParticleSystem>();
    auto& s = ps->settings();
    s.duration = 0.7f;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.bursts = {{0, 36}};
    s.startLifetimeMin = 0.35f;
    s.startLifetimeMax = 0.65f;
    s.startSpeedMin = 3;
    s.startSpeedMax = 6;
    s.startSizeMin = 0.25f;
    s.startSizeMax = 0.5f;
    s.startColor = Color{0.72f, 0.6f, 0.45f, 1};
    s.shapeRadius = 0.8f;
    s.sizeOverLifetime = Curve::Linear(1, 0.3f);
    s.colorOverLifetime = Gradient::TwoColors(Color::White(), Color{1, 1, 1, 0});
    s.maxParticles = 72;
    ps->SetSortingLayer("Effects");
    o->AddComponent<MBS003_Skill_Effect>()->effect = ps;
    return o;
}

GameObject* BuildFlame() {
    auto* o = GameObject::Create("MBS005_Fire");
    int layer = LayerMask::NameToLayer("EnemyAttack");
    o->SetLayer(layer >= 0 ? layer : 0);
    // Moved by position and never pushed: a kinematic body under a trigger.
    o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    o->AddComponent<CircleCollider2D>(0.3f)->SetTrigger(true);
    o->AddComponent<SpriteRenderer>("miniboss_mbs005_flame", "Effects");
    o->AddComponent<MBS005_Fire>();
    return o;
}

GameObject* BuildMBS007Bullet() {
    auto* o = GameObject::Create("MBS007_Bullet");
    o->AddComponent<SpriteRenderer>("miniboss_mbs007_bullet", "Effects");
    o->AddComponent<MBS007Bullet>();
    return o;
}

} // namespace

// The builders read the records of BossTable::Global() when they run, so a
// table loaded after this still reaches every mini-boss made from then on.
void RegisterMiniBossTemplates() {
    for (int i = 0; i < kMiniBossTypeCount; ++i) {
        auto type = MiniBossType(i);
        Templates::Register("MiniBoss_" + std::string(MiniBossTypeName(type)), [type] { return BuildMiniBoss(type); });
    }
    Templates::Register("MBS003_SkillEffect", [] { return BuildSlamEffect(); });
    Templates::Register("MBS005_Fire", [] { return BuildFlame(); });
    Templates::Register("MBS007_Bullet", [] { return BuildMBS007Bullet(); });
}

} // namespace horde
