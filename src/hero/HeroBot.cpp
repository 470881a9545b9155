#include "hero/HeroBot.h"

#include <cmath>
#include <vector>

#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace horde {
namespace {
constexpr float kDeadAxis = 0.05f;   // headings shorter than this stop the hero
constexpr float kAxisChange = 0.02f; // smaller changes are not worth a new move event
constexpr float kPickupPull = 0.6f;
constexpr float kGoalLean = 0.3f; // how hard a goal pulls while pickups lie near
} // namespace

std::optional<HeroBotMode> ParseHeroBotMode(std::string_view name) {
    if (name == "idle") return HeroBotMode::Idle;
    if (name == "kite") return HeroBotMode::Kite;
    if (name == "random") return HeroBotMode::Random;
    return std::nullopt;
}

Vector2 HeroBot::Decide() {
    if (!hero || hero->IsDied()) return {};
    switch (mode) {
    case HeroBotMode::Kite:
        return Kite();
    case HeroBotMode::Random:
        return Wander();
    case HeroBotMode::Idle:
    case HeroBotMode::None:
        break;
    }
    return {};
}

Vector2 HeroBot::Kite() {
    Vector2 here = hero->transform().position();
    Vector2 push;
    std::vector<Collider2D*>& near = m_near;
    Physics2D::OverlapCircleAll(here, senseRadius, LayerMask::GetMask("Enemy"), near);
    for (Collider2D* foe : near) {
        Vector2 away = here - foe->transform().position();
        float d2 = std::max(away.SqrMagnitude(), 0.01f);
        push += away / d2; // the nearest foes push hardest
    }
    Vector2 pull;
    std::vector<Collider2D*>& pickups = m_pickups;
    Physics2D::OverlapCircleAll(here, pickupRadius, LayerMask::GetMask("Pickup"), pickups);
    float best = 1e30f;
    for (Collider2D* p : pickups) {
        Vector2 to = p->transform().position() - here;
        if (to.SqrMagnitude() < best) {
            best = to.SqrMagnitude();
            pull = to.Normalized() * kPickupPull;
        }
    }

    Vector2 heading;
    GameObject* goal = Goal();
    // Pickups lying near hold the goal back to a lean: a player gathers the drops of a fight on the way.
    Vector2 toGoal =
        goal ? (goal->transform().position() - here).Normalized() * (pickups.empty() ? 1.0f : kGoalLean) : Vector2{};
    if (near.empty()) {
        // No foe about: a slow loop, so the hero keeps moving, or straight for the goal.
        m_loopTime += Time::deltaTime();
        heading = goal ? toGoal + pull : Vector2{1, 0}.Rotated(360.0f * m_loopTime / loopPeriod) * 0.6f + pull;
    } else {
        // The goal pulls about as hard as the horde pushes, so the hero works its way there.
        heading = push.Normalized() + pull + toGoal;
    }

    // Back toward the middle when the hero strays near the screen's edges.
    if (Camera* cam = Camera::main()) {
        Vector2 v = cam->WorldToViewportPoint(here);
        Vector2 toMiddle{0.5f - v.x, 0.5f - v.y};
        if (v.x < safeMargin || v.x > 1 - safeMargin || v.y < safeMargin || v.y > 1 - safeMargin)
            heading += toMiddle.Normalized() * 2.0f;
    }
    return heading.Magnitude() > 1 ? heading.Normalized() : heading;
}

Vector2 HeroBot::Wander() {
    float now = Time::time();
    if (now >= m_nextTurn) {
        Vector2 d = Random::Global().InsideUnitCircle();
        m_heading = d.Magnitude() < 0.2f ? Vector2{} : d.Normalized(); // now and then a pause
        m_nextTurn = now + randomTurnEvery;
    }
    return m_heading;
}

void HeroBot::Steer(Vector2 axis) {
    bool move = axis.Magnitude() >= kDeadAxis && Joystick::Enabled();
    if (!move) {
        if (m_active) {
            m_active = false;
            Joystick::OnJoystickEnd.Raise();
        }
        return;
    }
    if (!m_active) {
        m_active = true;
        Joystick::OnJoystickStart.Raise();
        m_lastAxis = {};
    }
    if ((axis - m_lastAxis).Magnitude() >= kAxisChange) {
        m_lastAxis = axis;
        Joystick::OnJoystickMove.Raise(axis);
    }
}

void HeroBot::Update() {
    if (Time::timeScale() <= 0) return; // paused: a screen is up
    Steer(Decide());
}

void HeroBot::OnDisable() { Steer({}); }

} // namespace horde
