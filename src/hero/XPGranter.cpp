#include "hero/XPGranter.h"

#include "platform/GameObject.h"

namespace horde {

void DataXPGrantAllInRuntimeSet::GrantXP(int experience, GameObject* granter) {
    if (!canReceiveXPSet) return;
    // By index: a receiver that leaves the set while receiving shortens the walk.
    for (size_t i = 0; i < canReceiveXPSet->Items.size(); ++i)
        canReceiveXPSet->Items[i]->ReceiveXP(experience, granter);
}

void DataXPGrantInAnArea::GrantXP(int experience, GameObject* granter) {
    // No 3D physics world exists in this game, so the sphere query has nothing
    // to find: every collider is two-dimensional.
    (void)experience;
    (void)granter;
}

void XPGranter::GrantXP() {
    if (xpGrantMethod) xpGrantMethod->GrantXP(experience, &gameObject());
}

Routine XPGranter::GrantEveryInterval() {
    if (!useInterval) co_return;
    while (true) {
        co_await WaitForSeconds(interval);
        GrantXP();
    }
}

void XPGranter::OnEnable() {
    if (!m_routine) m_routine = StartCoroutine(GrantEveryInterval());
}

void XPGranter::OnDisable() {
    StopAllCoroutines();
    m_routine = {};
}

} // namespace horde
