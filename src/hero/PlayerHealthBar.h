#pragma once
// The bar under the hero: a fill sprite clipped from the right as health drops.
#include <string>

#include "platform/Component.h"

namespace horde {

class SpriteRenderer;

class PlayerHealthBar : public Component {
public:
    SpriteRenderer* fillSprite = nullptr;
    // The renderer's float for right-side clipping. Ours keeps the left part
    // of the given fraction (1 = whole bar), so it is set to the health share.
    std::string fillEffectString = "_ClipRight";

    // Acts only when 0 <= currentHp <= maxHp and maxHp > 0; otherwise the bar keeps its last look.
    void UpdateHealthBar(float currentHp, float maxHp);
};

} // namespace horde
