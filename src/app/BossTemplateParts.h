#pragma once
// What the bosses' own templates (BossTemplates.cpp, BossTemplates2.cpp)
// build alike: the body with its figure and animator, child points, particle
// bursts and the pooled attacks that hurt the hero on touch.
#include <string>

#include "foes/BossBase.h"
#include "foes/BossData.h"
#include "foes/BossType.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace horde {

class Animator;
class Collider2D;
class EnemyFigureRenderer;
class ParticleSystem;
class Rigidbody2D;
class SkeletonAnimation;

namespace boss_parts {

// A child object of `parent` at a local position.
GameObject* Child(GameObject* parent, const char* name, Vector2 local);

// A one-shot burst of particles on `o` that plays when told.
ParticleSystem* AddBurst(GameObject* o, Color color, int count, float speed, float size, float radius);

// An attack that hurts the hero on touch: a trigger on the EnemyAttack layer,
// on a kinematic body so it is moved by position.
GameObject* BuildTouchAttack(const char* name, const char* sprite, float radius);

// The parts of a boss's object made before its boss component.
struct BodyParts {
    GameObject* object = nullptr;
    Rigidbody2D* body = nullptr;
    Collider2D* collider = nullptr;
    Transform* model = nullptr;
    SkeletonAnimation* skeleton = nullptr;
    EnemyFigureRenderer* look = nullptr;
    Animator* animator = nullptr;
};
// The object on the Enemy layer with a kinematic body, the record's circle
// collider, a figure with one move per state of the named controller, its
// renderer (the hit flash shows on it) and the animator.
BodyParts BuildBody(const char* templateName, const char* controllerName, const BossRecord& record);
// Hands the parts, the record's stats and drops and the hero's layer to the boss.
void FinishBoss(BossBase& boss, const BodyParts& parts, const BossRecord& record);

// A boss of class Boss from the record of `type`, its animator from the named controller.
template <class Boss> Boss* BuildBossBody(const char* templateName, const char* controllerName, BossType type) {
    const BossRecord& record = BossRecordOf(type);
    BodyParts parts = BuildBody(templateName, controllerName, record);
    auto* boss = parts.object->template AddComponent<Boss>();
    FinishBoss(*boss, parts, record);
    return boss;
}

} // namespace boss_parts
} // namespace horde
