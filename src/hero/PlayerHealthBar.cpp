#include "hero/PlayerHealthBar.h"

#include "platform/render/SpriteRenderer.h"

namespace horde {

void PlayerHealthBar::UpdateHealthBar(float currentHp, float maxHp) {
    if (!(maxHp > 0) || !(currentHp >= 0) || !(currentHp <= maxHp)) return;
    // The part clipped away is 1 - current / max, so the part drawn is current / max.
    if (fillSprite) fillSprite->SetFloat(fillEffectString, currentHp / maxHp);
}

} // namespace horde
