// The common enemies' templates: "Enemy_SCR001" ... "Enemy_SCR008", each an
// object on the Enemy layer with a dynamic fixed-rotation body, a circle
// collider (enemies push each other; they are never triggers), the figure's
// animation player, its renderer and the kind's enemy component filled from
// the kind's record in data/enemies.json; and the hit splash "HitBloodEffect".
#include "pickups/DropItem.h"
#include <memory>

#include "foes/Enemies.h"
#include "foes/EnemyBase.h"
#include "foes/EnemyFigureRenderer.h"
#include "foes/EnemyKinds.h"
#include "foes/HitEffect.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/animation/Figure.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"

namespace horde {

namespace {

std::shared_ptr<const Figure> MakeFigure(const EnemyKindData& k) {
    auto f = std::make_shared<Figure>();
    f->name = k.templateName;
    f->animations.push_back({"idle", FigureMotion::Idle, 1.6f, true, 1});
    f->animations.push_back({k.moveAnimationName, FigureMotion::Run, k.moveLength, true, k.moveStrength});
    f->animations.push_back({"die", FigureMotion::Die, 0.8f, false, 1});
    return f;
}

template <class Enemy> EnemyBase* AddEnemy(GameObject* o) { return o->AddComponent<Enemy>(); }

EnemyBase* AddKind(GameObject* o, EnemyType type) {
    switch (type) {
    case EnemyType::SCR001:
        return AddEnemy<SCR001Enemy>(o);
    case EnemyType::SCR002:
        return AddEnemy<SCR002Enemy>(o);
    case EnemyType::SCR003:
        return AddEnemy<SCR003Enemy>(o);
    case EnemyType::SCR004:
        return AddEnemy<SCR004Enemy>(o);
    case EnemyType::SCR005:
        return AddEnemy<SCR005Enemy>(o);
    case EnemyType::SCR006:
        return AddEnemy<SCR006Enemy>(o);
    case EnemyType::SCR007:
        return AddEnemy<SCR007Enemy>(o);
    case EnemyType::SCR008:
        return AddEnemy<SCR008Enemy>(o);
    }
    return nullptr;
}

GameObject* BuildEnemy(const EnemyKindData& k) {
    static std::array<std::shared_ptr<const Figure>, 8> figures;
    auto& figure = figures[size_t(k.type)];
    if (!figure) figure = MakeFigure(k);

    auto* o = GameObject::Create(k.templateName);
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

    // The drop table (the pickups' DropItem, filled from the kind's table in
    // data/drops.json) goes on this object; EnemyBase finds it by its
    // IDropItem side before the first frame.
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
    enemy->moveAnimationName = k.moveAnimationName;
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

// The builders read the records of EnemyKindTable::Global() when they run, so
// a table loaded after this still reaches every enemy made from then on.
void RegisterEnemyTemplates() {
    for (const EnemyKindData& k : EnemyKinds()) {
        const EnemyKindData* kind = &k;
        Templates::Register(std::string(k.templateName), [kind] { return BuildEnemy(*kind); });
    }
    Templates::Register("HitBloodEffect", [] { return BuildHitBloodEffect(); });
}

} // namespace horde
