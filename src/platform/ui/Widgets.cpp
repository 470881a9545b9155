/*
 * Turns each widget's rect, colour and content into renderer calls. A Draw leaves early when there
 * is nothing to show, takes its colour from DrawColor, and reads its place from the RectTransform,
 * which rect() adds on demand. Images choose between nine-slice, radial fan and clipped sprite,
 * then add a ring if the Selectable on the same object has focus. Lengths kept in canvas units are
 * multiplied by the context's scale here; the screen rect is used as it comes.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace horde::ui {
namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
horde::ScreenRect ToScreen(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
constexpr std::string_view kPanelSprite = "ui_panel";
} // namespace

// [SECTION] Graphic

void Graphic::Awake() {
    m_rect = GetComponent<RectTransform>();
    if (!m_rect) m_rect = gameObject().AddComponent<RectTransform>();
}

// The pointer is cached in a mutable member, so even a call on a const graphic may add a
// RectTransform to its object.
RectTransform& Graphic::rect() const {
    if (!m_rect) m_rect = GetComponent<RectTransform>();
    if (!m_rect) m_rect = gameObject().AddComponent<RectTransform>();
    return *m_rect;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = m_color;
    if (auto* s = GetComponent<Selectable>()) c = Multiply(c, s->Tint());
    // Alphas multiply: without a Selectable, a panel's 0.88 in a group at 0.5 is drawn at 0.44.
    c.a *= groupAlpha;
    return c;
}

// [SECTION] Image

void Image::SetSprite(std::string_view name) {
    Renderer* r = Renderer::Current();
    // With no renderer running the sprite becomes null and the name is not kept, so the call must
    // be repeated once there is one.
    m_sprite = r ? r->FindSprite(name) : nullptr;
    if (m_sprite && m_sprite->placeholder) m_sprite = nullptr; // a plain rect reads better than magenta
}

// Shrinks one side and keeps the other. A 200 x 100 rect with aspect 1 is too wide (2 > 1), so it
// becomes 100 x 100, moved 50 to the right. An empty rect or a non-positive aspect returns r
// unchanged, which also avoids dividing by zero.
Rect Image::FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    float w = r.width, h = r.height;
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

Rect Image::HorizontalFill(const Rect& r, float amount) { return {r.x, r.y, r.width * Clamp01(amount), r.height}; }

// Walks the rect's outline by angle and adds a point at each corner passed, since a straight line
// between two sides would cut the corner off. For a square and amount 0.25 the sweep is 90
// degrees: centre, top middle, the corner at 45 degrees, then the middle of the side, so four
// points.
std::vector<Vector2> Image::RadialFillFan(const Rect& r, float amount, bool clockwise) {
    amount = Clamp01(amount);
    std::vector<Vector2> fan;
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return fan;
    Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    float hw = r.width / 2, hh = r.height / 2;
    float sweep = amount * 2 * kPi;
    // Angles run from 12 o'clock; the rect's corners are where the edge bends.
    float corner = std::atan2(hw, hh);
    // These must stay in ascending order, because the fan joins neighbouring points.
    float corners[] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
    auto edgePoint = [&](float theta) {
        float dx = std::sin(theta) * (clockwise ? 1.0f : -1.0f), dy = -std::cos(theta); // y down
        // The nearer of the vertical and horizontal sides stops the ray. A ray parallel to a side
        // never meets it, so that distance becomes huge instead of a division by zero.
        float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    fan.push_back(c);
    fan.push_back(edgePoint(0));
    for (float a : corners)
        if (a < sweep) fan.push_back(edgePoint(a));
    fan.push_back(edgePoint(sweep));
    return fan;
}

void Image::Draw(const DrawContext& ctx) {
    if (!ctx.renderer) return;
    DrawBody(ctx);
    DrawFocusRing(ctx);
}

void Image::DrawFocusRing(const DrawContext& ctx) {
    auto* s = GetComponent<Selectable>();
    if (!s || s->State() != SelectionState::Focused) return;
    // At scale 1 the pad of 8 is exactly the halo of 3 plus the line of 5, so the gold ends at the
    // control's edge. Change the three together.
    float pad = 8 * ctx.scale; // the ring's gold band hugs the control's edge
    Rect r = rect().ScreenRect();
    horde::ScreenRect ring{r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad};
    // Two bands: a soft halo outside and a solid gold line hugging the control.
    auto frame = [&](horde::ScreenRect f, float w, Color c) {
        ctx.renderer->DrawScreenRect({f.x, f.y, f.width, w}, c);
        ctx.renderer->DrawScreenRect({f.x, f.y + f.height - w, f.width, w}, c);
        // The side strips leave out the corners already covered by the top and bottom ones; drawn
        // twice, a translucent halo would be denser there.
        ctx.renderer->DrawScreenRect({f.x, f.y + w, w, f.height - 2 * w}, c);
        ctx.renderer->DrawScreenRect({f.x + f.width - w, f.y + w, w, f.height - 2 * w}, c);
    };
    float halo = std::max(1.0f, 3 * ctx.scale), line = std::max(2.0f, 5 * ctx.scale);
    frame(ring, halo, {1, 0.95f, 0.7f, 0.45f * ctx.alpha});
    frame({ring.x + halo, ring.y + halo, ring.width - 2 * halo, ring.height - 2 * halo}, line,
          {1, 0.84f, 0.25f, ctx.alpha});
}

void Image::DrawBody(const DrawContext& ctx) {
    if (m_fillAmount <= 0) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    // A button's state sprite (pressed, disabled) stands in for the image's own.
    const Sprite* sprite = m_sprite;
    // Chosen before the aspect is fitted, so the rect follows the proportions of the sprite really
    // drawn.
    if (auto* s = GetComponent<Selectable>())
        if (const Sprite* swap = s->StateSprite()) sprite = swap;
    Rect r = rect().ScreenRect();
    if (m_preserveAspect && sprite && sprite->height > 0)
        r = FitAspect(r, float(sprite->width) / float(sprite->height));
    if (m_type == ImageType::Sliced && sprite && sprite->HasBorder()) {
        ctx.renderer->DrawScreenNineSlice(sprite, ToScreen(r), c, ctx.scale);
        return;
    }
    if (m_type == ImageType::Filled && m_fillMethod == FillMethod::Radial360) {
        // A full turn needs no fan, so the plain quad is drawn.
        if (m_fillAmount >= 1) {
            if (sprite)
                ctx.renderer->DrawScreenSprite(sprite, ToScreen(r), c);
            else
                ctx.renderer->DrawScreenRect(ToScreen(r), c);
            return;
        }
        // The fan: centre first, then the edge points; UVs follow the point's place in the rect.
        std::vector<Vector2> fan = RadialFillFan(r, m_fillAmount, m_fillClockwise);
        // An empty rect gives an empty fan; leaving here also keeps the UV divisions below from
        // dividing by zero.
        if (fan.size() < 3) return;
        std::vector<ScreenVertex> vertices;
        vertices.reserve(fan.size());
        for (Vector2 p : fan)
            vertices.push_back({p, c, (p.x - r.x) / r.width, (p.y - r.y) / r.height});
        std::vector<int> indices;
        indices.reserve((fan.size() - 2) * 3);
        // Each triangle joins the centre to two neighbouring edge points: four points give 0-1-2
        // and 0-2-3.
        for (int i = 1; i + 1 < int(fan.size()); ++i)
            indices.insert(indices.end(), {0, i, i + 1});
        ctx.renderer->DrawScreenGeometry(sprite, vertices, indices);
        return;
    }
    // Simple images, and sliced ones whose sprite has no border, end up here and are drawn whole.
    float clip = m_type == ImageType::Filled ? m_fillAmount : 1.0f;
    if (sprite)
        ctx.renderer->DrawScreenSprite(sprite, ToScreen(r), c, clip);
    else
        ctx.renderer->DrawScreenRect(ToScreen(HorizontalFill(r, clip)), c);
}

// [SECTION] EdgeGlow

void EdgeGlow::Draw(const DrawContext& ctx) {
    if (!ctx.renderer || m_width <= 0) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    Rect r = rect().ScreenRect();
    // Held to half the shorter side so the inner corners cannot cross: 120 units at scale 2 ask
    // for 240 pixels, but a 400 x 300 rect allows 150.
    float w = std::min({m_width * ctx.scale, r.width / 2, r.height / 2});
    // Keeps the colour and drops only the alpha, so the blend between vertices does not darken on
    // its way to clear.
    Color clear{c.r, c.g, c.b, 0};
    // Outer corners 0-3 clockwise from the top-left, inner corners 4-7; each side a quad of two triangles.
    ScreenVertex v[8] = {
        {{r.x, r.y}, c},
        {{r.x + r.width, r.y}, c},
        {{r.x + r.width, r.y + r.height}, c},
        {{r.x, r.y + r.height}, c},
        {{r.x + w, r.y + w}, clear},
        {{r.x + r.width - w, r.y + w}, clear},
        {{r.x + r.width - w, r.y + r.height - w}, clear},
        {{r.x + w, r.y + r.height - w}, clear},
    };
    const int indices[] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    ctx.renderer->DrawScreenGeometry(nullptr, v, indices);
}

// [SECTION] Panel

Panel::Panel() {
    SetType(ImageType::Sliced);
    m_color = {0.08f, 0.09f, 0.13f, 0.88f};
}

void Panel::Awake() {
    Image::Awake();
    // A sprite set before Awake is kept.
    if (!sprite()) SetSprite(kPanelSprite);
}

// [SECTION] Text

Text::Text() { m_raycastTarget = false; }

// Relies on TextAnchor listing three columns per row from the top: LowerCenter is 7, so column 1
// and row 2, the middle of the bottom edge.
Vector2 Text::AnchorPoint(const Rect& r, TextAnchor a) {
    int col = int(a) % 3, row = int(a) / 3;
    return {r.x + r.width * 0.5f * float(col), r.y + r.height * 0.5f * float(row)};
}

void Text::Draw(const DrawContext& ctx) {
    if (!ctx.renderer || m_text.empty()) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    TextStyle style;
    style.size = std::max(1, int(std::lround(m_fontSize * ctx.scale)));
    style.bold = m_bold;
    style.color = c;
    style.outline = int(std::lround(m_outlineWidth * ctx.scale));
    style.outlineColor = m_outlineColor;
    style.outlineColor.a *= ctx.alpha;
    int col = int(m_alignment) % 3, row = int(m_alignment) / 3;
    style.align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
    style.valign = row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
    Rect r = rect().ScreenRect();
    if (m_minFitScale < 1 && r.width > 0 && r.height > 0) {
        // Both ways: a line too wide, or lines that stack higher than the rect.
        auto overflows = [&](Vector2 size) { return size.x > r.width || size.y > r.height; };
        Vector2 size = ctx.renderer->MeasureText(m_text, style);
        if (overflows(size)) {
            // The tighter direction decides: text 400 wide in a rect of 300 gives 0.75, so size 40
            // becomes 30, unless the minimum scale is higher.
            float fit =
                std::max(m_minFitScale, std::min(r.width / std::max(size.x, 1.0f), r.height / std::max(size.y, 1.0f)));
            fit = std::min(fit, 1.0f);
            style.size = std::max(1, int(std::floor(float(style.size) * fit)));
            style.outline = std::max(style.outline > 0 ? 1 : 0, int(std::lround(float(style.outline) * fit)));
            int smallest = std::max(1, int(std::floor(m_fontSize * ctx.scale * m_minFitScale)));
            // Rounded glyph sizes need not shrink in exact proportion, so the text is measured
            // again and stepped down until it fits or reaches the smallest size allowed.
            while (style.size > smallest && overflows(ctx.renderer->MeasureText(m_text, style)))
                --style.size;
        }
    }
    ctx.renderer->DrawScreenText(m_text, AnchorPoint(r, m_alignment), style);
}

} // namespace horde::ui
