/*
 * Drives a flying companion: each frame it looks for enemies in range, fires when ready, beats its
 * wings, and trails a follow point taken from the hero through a two-state machine. UpgradeMinion
 * loads a level's numbers, which the butterfly's Fire turns into a fan of bullets.
 */
#include "skills/MinionBase.h"

#include <cmath>

#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/ButterFlyBullet.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Levels

void MinionBase::UpgradeMinion() {
    // m_currentLevel counts the levels applied, so level n reads record n - 1, and a call past the
    // last record changes nothing.
    if (size_t(m_currentLevel) >= kind.levels.size()) return;
    ++m_currentLevel;
    const MinionDataByLevel& d = kind.levels[size_t(m_currentLevel - 1)];
    // Kept apart from the transform, whose scale Update overwrites every frame from this value.
    m_baseScale = d.sizeMinion;
    if (minionTransform) minionTransform->SetLocalScale({d.sizeMinion, d.sizeMinion});
    if (figure) figure->SetColor(d.minionColor);
    attackDamage = float(d.bulletDamage);
    bulletNumber = float(d.bulletNumber);
    bulletSpeed = d.bulletSpeed;
    attackCD = d.cd;
    bulletType = d.bulletType;
}

// [SECTION] Life-cycle steps

void MinionBase::Start() {
    if (!player) player = PlayerBase::Current();
    minionState = MinionState::Idle;
    if (PlayerBase* hero = player.Get(); hero && !followTransform)
        followTransform = &hero->GetFollowTransform()->gameObject();
}

void MinionBase::Update() {
    GameObject* followObject = followTransform.Get();
    // With nothing to follow the whole step is skipped, attacks and wing beat included.
    if (!followObject) return;
    Transform* follow = &followObject->transform();
    distanceToPlayer = Vector2::Distance(transform().position(), follow->position());

    Physics2D::OverlapCircleAll(transform().position(), attackRange, enemyLayer, m_enemyColliders);
    if (!m_enemyColliders.empty() && isReadyAttack) {
        // The cooldown is booked before Fire and is spent even when Fire finds no hero or pool and
        // launches nothing.
        isReadyAttack = false;
        Invoke(kMakeAttackReady, attackCD, &MinionBase::MakeAttackReady);
        Fire();
    }

    // The wings beat: the figure narrows and widens about its middle.
    if (minionTransform) {
        // The absolute cosine runs from 0 to 1, so the width swings between 0.7 and 1.0 of the
        // base, nearly three times a second; the height stays.
        float beat = 0.7f + 0.3f * std::abs(std::cos(Time::time() * 9.0f));
        minionTransform->SetLocalScale({m_baseScale * beat, m_baseScale});
    }

    // Two distances keep the minion from jittering at one border: with a stop distance of 1 and a
    // maximum of 3, it sets off beyond 3 and flies on until it is within 1.
    switch (minionState) {
    case MinionState::MoveToPlayer:
        if (distanceToPlayer > stopDistance) {
            UpdateMoveToPlayer();
            return;
        }
        minionState = MinionState::Idle;
        break;
    case MinionState::Idle:
        if (distanceToPlayer > distanceToPlayerMax) minionState = MinionState::MoveToPlayer;
        break;
    default:
        break;
    }
}

void MinionBase::UpdateMoveToPlayer() {
    GameObject* follow = followTransform.Get();
    if (!follow) return;
    Vector2 target = follow->transform().position();
    transform().SetPosition(Vector2::MoveTowards(transform().position(), target, moveSpeed * Time::deltaTime()));
    // Faces the way it flies: right while the slot is to its right.
    if (figure) figure->SetFlipX(!(transform().position().x < target.x));
}

// [SECTION] The butterfly

Vector2 ButterFlyMinionController::FanDirection(Vector2 aim, int b, int n) {
    // A single bullet flies straight at the aim, which also keeps n - 1 below from being zero.
    if (n <= 1) return aim;
    // The fan runs evenly from plus half to minus half its width: three bullets over 60 degrees
    // turn by 30, 0 and -30.
    return aim.Rotated(kFanDegrees / 2 - kFanDegrees / float(n - 1) * float(b));
}

void ButterFlyMinionController::Fire() {
    PlayerBase* hero = player.Get();
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->ButterFlyBullet() : nullptr;
    if (!hero || !pool) return;
    // The hero's query gives the target minus the hero's position; the bullets
    // leave from the minion, a step to the side, so they aim from here at the same point.
    Vector2 target = hero->transform().position() + hero->GetClosestDirection(enemyLayer, kAimRange);
    currentAttackDirection = target - transform().position();
    // The count drops its fraction while the damage is rounded up, so 12.3 hits for 13.
    int n = int(bulletNumber);
    int damage = int(std::ceil(attackDamage));
    for (int b = 0; b < n; ++b) {
        auto* bullet = pool->GetAs<ButterFlyBullet>();
        // An empty pool ends the volley early; the bullets already launched keep their places in
        // the fan.
        if (!bullet) return;
        bullet->transform().SetPosition(transform().position());
        bullet->SetData(damage, bulletSpeed, FanDirection(currentAttackDirection, b, n), enemyLayer, kBulletLifetime,
                        bulletType);
    }
}

} // namespace horde
