#include "foes/BossBarrier.h"

#include "platform/GameObject.h"

namespace horde {

void BossBarrier::Awake() {
    // For the arena's whole life: a fight is counted even while the walls are still warnings.
    m_spawn = BossEvents::OnBossSpawn.Subscribe([this] { OnBossSpawnHandle(); });
    m_die = BossEvents::OnBossDie.Subscribe([this] { OnBossDieHandle(); });
}

void BossBarrier::Start() {
    if (warnings) warnings->SetActive(true);
    if (fences) fences->SetActive(false);
    Invoke(kHideWarning, kWarningSeconds, &BossBarrier::HideWarning);
    Invoke(kShowFences, kWarningSeconds, &BossBarrier::ShowFences);
}

void BossBarrier::OnDestroy() {
    m_spawn.Reset();
    m_die.Reset();
}

void BossBarrier::HideWarning() {
    if (warnings) warnings->SetActive(false);
}

void BossBarrier::ShowFences() {
    if (fences) fences->SetActive(true);
}

void BossBarrier::OnBossSpawnHandle() {
    if (m_ended) return;
    ++bossNumber;
}

void BossBarrier::OnBossDieHandle() {
    if (m_ended) return;
    --bossNumber;
    if (bossNumber > 0) return;
    // The walls go with the object at the end of the frame; the fight is over now.
    m_ended = true;
    m_spawn.Reset();
    m_die.Reset();
    GameObject::Destroy(&gameObject());
    OnEndFightWithBoss.Raise();
}

} // namespace horde
