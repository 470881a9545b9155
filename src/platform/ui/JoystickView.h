#pragma once
// Draws the floating movement stick while a finger steers, and keeps the
// stick's radius at a fixed size in canvas units whatever the window's size.
#include "platform/ui/Widgets.h"

namespace horde::ui {

class JoystickView : public Graphic {
public:
    JoystickView() { m_raycastTarget = false; }

    float radius() const { return m_radius; } // canvas units
    void SetRadius(float units) { m_radius = units > 1 ? units : 1; }

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(const DrawContext& ctx) override;

private:
    void ApplyRadius();
    float m_radius = 150;
};

} // namespace horde::ui
