#pragma once
// The arena fence of a boss fight, made by the boss scenario at the screen's
// centre 2 s before the boss: warning marks for 2 s, then walls (real
// colliders) that keep the hero inside until the last boss of the fight dies.
#include "foes/BossEvents.h"
#include "platform/Component.h"

namespace horde {

class GameObject;
class Transform;

class BossBarrier : public Component, public BossBarrierEvents {
public:
    static constexpr InvokeName kHideWarning{"HideWarning"};
    static constexpr InvokeName kShowFences{"ShowFences"};
    static constexpr float kWarningSeconds = 2;

    // [SECTION] Fields (filled by the arena template)
    Transform* topLeftTransform = nullptr;
    Transform* bottomRightTransform = nullptr;
    GameObject* fences = nullptr;   // the walls
    GameObject* warnings = nullptr; // the marks where the walls will rise
    int bossNumber = 0;             // bosses alive in this fight

    // Listens from its making, so a boss that starts in the same frame as the arena is counted.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HideWarning();
    void ShowFences();
    void OnBossSpawnHandle();
    void OnBossDieHandle();

    Subscription m_spawn, m_die;
    bool m_ended = false; // OnEndFightWithBoss was raised; the object is on its way out
};

} // namespace horde
