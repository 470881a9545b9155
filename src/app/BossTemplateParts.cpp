/*
 * Assembles a boss object in two halves around its own component, and makes the child points,
 * bursts and touch attacks that the templates add. BuildBody creates the object and returns its
 * parts, the caller adds the boss class, and FinishBoss then hands it the parts, stats and drops.
 * Both halves must get the same record. The figure and the animator come from one controller,
 * which keeps moves and states matched by name.
 */
#include "app/BossTemplateParts.h"

#include <memory>

#include "foes/BossStates.h"
#include "foes/EnemyFigureRenderer.h"
#include "pickups/DropItem.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Figure.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace horde::boss_parts {

namespace {

// The figure's moves, one per animator state: a wind-up or strike for every
// skill state, so each attack is told by the body as well as by its marker.
std::shared_ptr<const Figure> MakeFigure(std::string name, const AnimatorController* controller) {
    auto f = std::make_shared<Figure>();
    f->name = std::move(name);
    // Without a controller the figure has a name but no moves.
    if (!controller) return f;
    for (const AnimatorState& s : controller->states()) {
        // Any state not named idle, run or die keeps these values, so a new skill state gets an
        // attack move without a change here.
        FigureMotion motion = FigureMotion::Attack;
        float strength = 1.3f;
        if (s.name == "idle")
            motion = FigureMotion::Idle, strength = 1;
        else if (s.name == "run")
            motion = FigureMotion::Run, strength = 0.6f;
        else if (s.name == "die")
            motion = FigureMotion::Die, strength = 1;
        // The move copies the state's name, length and loop flag, so the body's motion lasts as
        // long as the state it shows.
        f->animations.push_back({s.name, motion, s.length, s.loop, strength});
    }
    return f;
}

} // namespace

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
    // Twice the count leaves room for a second play while the first one's particles are still
    // alive.
    s.maxParticles = count * 2;
    ps->SetSortingLayer("Effects");
    return ps;
}

GameObject* BuildTouchAttack(const char* name, const char* sprite, float radius) {
    auto* o = GameObject::Create(name);
    int layer = LayerMask::NameToLayer("EnemyAttack");
    // An unknown layer falls back to 0, here without a log line.
    o->SetLayer(layer >= 0 ? layer : 0);
    o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    // A trigger reports the overlap but does not push what it touches.
    o->AddComponent<CircleCollider2D>(radius)->SetTrigger(true);
    o->AddComponent<SpriteRenderer>(sprite, "Effects");
    return o;
}

BodyParts BuildBody(const char* templateName, const char* controllerName, const BossRecord& record) {
    BodyParts p;
    auto* o = GameObject::Create(templateName);
    p.object = o;
    int layer = LayerMask::NameToLayer("Enemy");
    o->SetLayer(layer >= 0 ? layer : 0);
    p.body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    p.body->SetFixedRotation(true);
    p.collider = o->AddComponent<CircleCollider2D>(record.radius);

    auto controller = AnimationLibrary::Controller(controllerName);
    p.model = &Child(o, "Model", {})->transform();
    // The figure is built from the same controller that the animator gets below. Using another
    // would leave states without a move of their name.
    p.skeleton = o->AddComponent<SkeletonAnimation>(MakeFigure(templateName, controller.get()));
    p.look = o->AddComponent<EnemyFigureRenderer>();
    p.look->SetSprites(record.sprite, "shadow");
    p.look->SetBodySize(record.bodySize);
    p.look->SetShadow({record.bodySize.x * 0.8f, record.bodySize.x * 0.28f}, record.bodySize.y * 0.42f);
    // The renderer and, through FinishBoss, the boss's poses share this one skeleton.
    p.look->SetSkeleton(p.skeleton);
    p.animator = o->AddComponent<Animator>(controller);
    return p;
}

// The boss component must already be on the parts' object. Run this once, as each call appends the
// record's drops again.
void FinishBoss(BossBase& boss, const BodyParts& parts, const BossRecord& record) {
    boss.type = record.type;
    boss.animator = parts.animator;
    boss.modelTransform = parts.model;
    boss._collider = parts.collider;
    boss._rigidbody2D = parts.body;
    boss.characterMeshRenderer = parts.look;
    ApplyBossRecord(record, boss);
    for (const std::string& table : record.drops)
        boss.dropItems.push_back(DropItem::AddTo(*parts.object, table));
    boss.playerLayer = LayerMask::GetMask("Hero");
    // The poses need both the animator and the skeleton, so the parts must come from BuildBody.
    AddBossPoses(*parts.animator, parts.skeleton);
}

} // namespace horde::boss_parts
