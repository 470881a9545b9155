// The common enemies' templates: "Enemy_SCR001" ... "Enemy_SCR008", each an
// object on the Enemy layer with a dynamic fixed-rotation body, a circle
// collider (enemies push each other; they are never triggers), the figure's
// animation player, its renderer and the kind's enemy component filled from
// the kind table below; and the hit splash "HitBloodEffect".
#include "pickups/DropItem.h"
#include <memory>

#include "foes/EnemyBase.h"
#include "foes/EnemyFigureRenderer.h"
#include "foes/EnemyKinds.h"
#include "foes/Enemies.h"
#include "foes/HitEffect.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/animation/Figure.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"

namespace horde {

namespace {

using IT = ItemType;

// [SECTION] The kinds
// From the first minute's fodder to the late-run bruisers: the quick ones are
// light and fragile, the slow ones heavy (knock-back barely moves them) and
// rich in experience.
const std::array<EnemyKindData, 8> kKinds{{
    // green blob: the fodder of every map
    {EnemyType::SCR001, "Enemy_SCR001", "enemy_scr001_blob", "hop", 20, 95, 5, 1, 0.34f, 1.0f, 4, {0.78f, 0.72f},
     1.2f, 0.55f, {{{IT::EXP_Green_S, 70}, {IT::Coin, 3}}}, 2},
    // purple bat: fast, frail, bites twice a second
    {EnemyType::SCR002, "Enemy_SCR002", "enemy_scr002_bat", "fly", 12, 165, 4, 2, 0.30f, 0.6f, 3, {0.92f, 0.66f},
     1.5f, 0.28f, {{{IT::EXP_Green_S, 60}, {IT::Coin, 2}}}, 2},
    // skeleton: steady walker, tougher than it looks
    {EnemyType::SCR003, "Enemy_SCR003", "enemy_scr003_skeleton", "walk", 52, 110, 8, 1, 0.36f, 1.4f, 4,
     {0.82f, 0.96f}, 0.8f, 0.7f, {{{IT::EXP_Green_S, 55}, {IT::EXP_Green_M, 15}, {IT::Coin, 4}}}, 3},
    // red imp: quick and spiteful
    {EnemyType::SCR004, "Enemy_SCR004", "enemy_scr004_imp", "walk", 36, 150, 7.5f, 1.5f, 0.33f, 0.9f, 4,
     {0.8f, 0.84f}, 1.3f, 0.42f, {{{IT::EXP_Green_S, 50}, {IT::EXP_Green_M, 20}, {IT::Coin, 4}}}, 3},
    // armoured beetle: slow tank, shrugs off knock-back
    {EnemyType::SCR005, "Enemy_SCR005", "enemy_scr005_beetle", "walk", 140, 72, 12, 0.8f, 0.46f, 4.0f, 6,
     {1.02f, 0.9f}, 0.5f, 0.9f, {{{IT::EXP_Green_M, 60}, {IT::EXP_Orange, 10}, {IT::Coin, 6}}}, 3},
    // ghost: drifts in fast, light as air
    {EnemyType::SCR006, "Enemy_SCR006", "enemy_scr006_ghost", "float", 40, 130, 9, 1, 0.35f, 0.7f, 3,
     {0.84f, 0.94f}, 0.9f, 1.1f, {{{IT::EXP_Green_M, 45}, {IT::Coin, 5}}}, 2},
    // big slime: a wall of jelly, pays well
    {EnemyType::SCR007, "Enemy_SCR007", "enemy_scr007_slime", "hop", 260, 62, 15, 0.7f, 0.62f, 6.0f, 6,
     {1.45f, 1.25f}, 0.9f, 0.9f, {{{IT::EXP_Orange, 55}, {IT::EXP_Violet, 5}, {IT::Coin, 8}}}, 3},
    // wolf: the late-run hunter, fastest of all
    {EnemyType::SCR008, "Enemy_SCR008", "enemy_scr008_wolf", "run", 84, 200, 11, 1.2f, 0.40f, 2.0f, 5,
     {1.12f, 0.82f}, 1.4f, 0.36f, {{{IT::EXP_Green_M, 50}, {IT::EXP_Orange, 12}, {IT::Coin, 6}}}, 3},
}};

std::shared_ptr<const Figure> MakeFigure(const EnemyKindData& k) {
    auto f = std::make_shared<Figure>();
    f->name = std::string(k.templateName);
    f->animations.push_back({"idle", FigureMotion::Idle, 1.6f, true, 1});
    f->animations.push_back({std::string(k.moveAnimationName), FigureMotion::Run, k.moveLength, true, k.moveStrength});
    f->animations.push_back({"die", FigureMotion::Die, 0.8f, false, 1});
    return f;
}

template <class Enemy> EnemyBase* AddEnemy(GameObject* o) { return o->AddComponent<Enemy>(); }

EnemyBase* AddKind(GameObject* o, EnemyType type) {
    switch (type) {
    case EnemyType::SCR001: return AddEnemy<SCR001Enemy>(o);
    case EnemyType::SCR002: return AddEnemy<SCR002Enemy>(o);
    case EnemyType::SCR003: return AddEnemy<SCR003Enemy>(o);
    case EnemyType::SCR004: return AddEnemy<SCR004Enemy>(o);
    case EnemyType::SCR005: return AddEnemy<SCR005Enemy>(o);
    case EnemyType::SCR006: return AddEnemy<SCR006Enemy>(o);
    case EnemyType::SCR007: return AddEnemy<SCR007Enemy>(o);
    case EnemyType::SCR008: return AddEnemy<SCR008Enemy>(o);
    }
    return nullptr;
}

GameObject* BuildEnemy(const EnemyKindData& k) {
    static std::array<std::shared_ptr<const Figure>, 8> figures;
    auto& figure = figures[size_t(k.type)];
    if (!figure) figure = MakeFigure(k);

    auto* o = GameObject::Create(std::string(k.templateName));
    int layer = LayerMask::NameToLayer("Enemy");
    o->SetLayer(layer >= 0 ? layer : 0);

    auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->SetFixedRotation(true);
    body->SetMass(k.mass);
    body->SetLinearDamping(k.linearDrag);
    auto* collider = o->AddComponent<CircleCollider2D>(k.radius);

    auto* skeleton = o->AddComponent<SkeletonAnimation>(figure);
    auto* look = o->AddComponent<EnemyFigureRenderer>();
    look->SetSprites(k.sprite, "shadow");
    look->SetBodySize(k.bodySize);
    look->SetShadow({k.bodySize.x * 0.8f, k.bodySize.x * 0.3f}, k.bodySize.y * 0.42f);
    look->SetSkeleton(skeleton);

    // The drop table (the pickups' DropItem, filled from k.drops) goes on this
    // object; EnemyBase finds it by its IDropItem side before the first frame.
    DropItem::AddTo(*o, EnemyTypeName(k.type));
    EnemyBase* enemy = AddKind(o, k.type);
    enemy->_rigidbody2D = body;
    enemy->_collider = collider;
    enemy->skeletonAnimation = skeleton;
    enemy->characterMeshRenderer = look;
    enemy->maxHp.SetBaseValue(k.maxHp);
    enemy->currentHp.SetBaseValue(k.maxHp);
    enemy->speed.SetBaseValue(k.speed);
    enemy->damage.SetBaseValue(k.damage);
    enemy->attackSpeed.SetBaseValue(k.attackSpeed);
    enemy->attackRange.SetBaseValue(0);
    enemy->moveAnimationName = std::string(k.moveAnimationName);
    return o;
}

GameObject* BuildHitBloodEffect() {
    auto* o = GameObject::Create("HitBloodEffect");
    auto* ps = o->AddComponent<ParticleSystem>();
    auto& s = ps->settings();
    s.duration = 0.45f;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.bursts = {{0, 7}};
    s.startLifetimeMin = 0.2f;
    s.startLifetimeMax = 0.4f;
    s.startSpeedMin = 1.5f;
    s.startSpeedMax = 3.5f;
    s.startSizeMin = 0.08f;
    s.startSizeMax = 0.16f;
    s.startColor = Color{0.78f, 0.06f, 0.1f, 1};
    s.sizeOverLifetime = Curve::Linear(1, 0.3f);
    s.colorOverLifetime = Gradient::TwoColors(Color::White(), Color{1, 1, 1, 0});
    s.gravityModifier = 0.3f;
    s.maxParticles = 16;
    auto* fx = o->AddComponent<HitEffect>();
    fx->hitEffect = ps;
    return o;
}

} // namespace

const std::array<EnemyKindData, 8>& EnemyKinds() { return kKinds; }

const EnemyKindData& EnemyKind(EnemyType type) {
    int i = int(type);
    return kKinds[size_t(i >= 0 && i < 8 ? i : 0)];
}

void RegisterEnemyTemplates() {
    for (const EnemyKindData& k : kKinds) {
        const EnemyKindData* kind = &k;
        Templates::Register(std::string(k.templateName), [kind] { return BuildEnemy(*kind); });
    }
    Templates::Register("HitBloodEffect", [] { return BuildHitBloodEffect(); });
}

} // namespace horde
