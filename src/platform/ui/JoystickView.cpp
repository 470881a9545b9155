/*
 * Draws the joystick's base and knob as two screen sprites at the positions Joystick holds, and
 * feeds Joystick its radius in window pixels. The radius is set again every LateUpdate, so a
 * changed window or canvas scale is picked up without an event.
 */
#include "platform/ui/JoystickView.h"

#include "platform/input/Joystick.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace horde::ui {

void JoystickView::OnEnable() { ApplyRadius(); }
void JoystickView::LateUpdate() { ApplyRadius(); }

void JoystickView::ApplyRadius() {
    Canvas* c = gameObject().GetComponentInParent<Canvas>();
    // 150 units at scale 2 become 300 pixels; with no canvas above, one unit is one pixel.
    Joystick::SetRadius(m_radius * (c ? c->ScaleFactor() : 1.0f));
}

void JoystickView::Draw(const DrawContext& ctx) {
    if (!ctx.renderer || !Joystick::Visible()) return;
    Color c = DrawColor(ctx.alpha);
    float r = Joystick::Radius();
    Vector2 base = Joystick::BasePosition(), knob = Joystick::KnobPosition();
    Color baseColor = c;
    baseColor.a *= 0.6f;
    ctx.renderer->DrawScreenSprite(ctx.renderer->FindSprite("joystick_base"), {base.x - r, base.y - r, 2 * r, 2 * r},
                                   baseColor);
    // Half the knob's width: a radius of 100 gives a 200 pixel base and a 90 pixel knob.
    float k = r * 0.45f;
    ctx.renderer->DrawScreenSprite(ctx.renderer->FindSprite("joystick_knob"), {knob.x - k, knob.y - k, 2 * k, 2 * k},
                                   c);
}

} // namespace horde::ui
