#pragma once
// The headless player. It steers the hero through the same stick events a
// player's finger, keys or pad raise, so the hero's own handlers do the moving.
//   idle    stands still
//   kite    backs away from the nearest foes and drifts toward pickups,
//           staying in the middle of the screen; with no foe about it walks a
//           slow loop; while a goal stands (a minion cage) it makes for it
//   random  wanders, choosing a new heading every so often from the game's
//           seeded random source
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace horde {

class Collider2D;
class GameObject;
class PlayerBase;

enum class HeroBotMode { None, Idle, Kite, Random };

std::optional<HeroBotMode> ParseHeroBotMode(std::string_view name);

class HeroBot : public Component {
public:
    // What the command line asked for; the run scene reads it.
    static void SetRequestedMode(HeroBotMode mode) { s_requested = mode; }
    static HeroBotMode RequestedMode() { return s_requested; }

    // [SECTION] Settings
    HeroBotMode mode = HeroBotMode::Idle;
    Handle<PlayerBase> hero;
    float senseRadius = 6;        // foes closer than this push the hero away
    float pickupRadius = 8;       // pickups closer than this pull it
    float safeMargin = 0.25f;     // viewport fraction kept free on every side
    float loopPeriod = 16;        // seconds per lap of the loop walked with no foe about
    float randomTurnEvery = 1.5f; // seconds between headings of the random walk

    // Something the kite walk makes for while it exists (the run scene names each
    // minion cage, which a player would walk to); none by default.
    static void SetGoal(GameObject* goal) { s_goal = goal; }
    static GameObject* Goal() { return s_goal.Get(); }

    // The heading for the hero now (length 0 to 1), by the current mode.
    Vector2 Decide();

    void Update() override;
    void OnDisable() override;

private:
    Vector2 Kite();
    Vector2 Wander();
    void Steer(Vector2 axis);

    static inline HeroBotMode s_requested = HeroBotMode::None;
    static inline Handle<GameObject> s_goal;
    bool m_active = false;
    std::vector<Collider2D*> m_near, m_pickups; // kept from frame to frame: a query each frame allocates nothing
    Vector2 m_lastAxis;
    Vector2 m_heading;
    float m_nextTurn = 0;
    float m_loopTime = 0;
};

} // namespace horde
