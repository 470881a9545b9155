#pragma once
// The floating damage number: taken from the Spawner's damage-popup pool at
// the hit, it rises and grows, then shrinks and fades and goes back to the
// pool. White below 100, yellow from 100 to 199, orange from 200 up.
#include <cstdint>

#include "platform/Math.h"
#include "spawning/Poolable.h"

namespace horde {

class TextRenderer;

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

class DamagePopup : public Poolable {
public:
    static constexpr const char* kTemplateName = "DamagePopup";

    // [SECTION] Fields
    TextRenderer* damageText = nullptr;
    Color textColor;
    Color32 whiteColor, yellowColor, orangeColor;
    float disappearTime = 0.75f;
    float moveUpTime = 0.5f;
    float moveUpDistance = 0.75f;
    // Rises by one for every popup, so newer numbers draw on top.
    static inline int sortingOrder = 0;

    // A popup from the pool at position showing damageAmount; null without a Spawner or pool.
    static DamagePopup* Create(Vector2 position, int damageAmount);
    void Setup(int damageAmout, bool isCrit);
    // The colour for an amount.
    Color ColorFor(int amount) const;

    // Back to the pool; nothing when already back.
    void DestroyByPool() { ReleaseToPool(); }

    void Init() override {}
    void Awake() override;

    // Registers the template the pool makes popups from.
    static void RegisterTemplate();
};

} // namespace horde
