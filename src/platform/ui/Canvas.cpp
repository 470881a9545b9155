/*
 * Works out how large a canvas is on the screen, which enabled canvases exist and in what order,
 * and what nested groups do to an object's alpha and input. OnEnable and OnDisable maintain one
 * shared list, which SortedCanvases copies and sorts on request. Screen size and safe area are
 * shared overrides that, until set, fall back to the window. Scale and size are computed afresh at
 * each call, so a resize needs no notification.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/Window.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace horde::ui {
namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}
long g_enableSeq = 0;
std::optional<Vector2> g_screenSize;
std::optional<Rect> g_safeArea;
constexpr Vector2 kFallbackScreen{1080, 1920};
} // namespace

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    m_enableSeq = ++g_enableSeq;
    Enabled().push_back(this);
    UiEvents::Install();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    // A size of zero or less would break the logarithms and the division in Size(), hence scale 1.
    // For example 2160x1920 against 1080x1920 gives logs 1 and 0, so match 0.5 yields 2^0.5, about
    // 1.41.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // Blend in log space, so that a window twice as wide and half as tall keeps scale 1 at match 0.5.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * Clamp01(match));
}

float Canvas::ScaleFactor() const { return ScaleFactorFor(ScreenSize(), m_reference, m_match); }

Vector2 Canvas::Size() const {
    float s = ScaleFactor();
    Vector2 screen = ScreenSize();
    return {screen.x / s, screen.y / s};
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out = Enabled();
    // std::sort is not stable, so equal sort orders need the enable number to decide. Enabling a
    // canvas again gives it a new number and puts it above its equals.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->m_sortOrder != b->m_sortOrder) return a->m_sortOrder < b->m_sortOrder;
        return a->m_enableSeq < b->m_enableSeq;
    });
    return out;
}

Vector2 Canvas::ScreenSize() {
    if (g_screenSize) return *g_screenSize;
    if (Window::IsOpen() && Window::Width() > 0 && Window::Height() > 0)
        return {float(Window::Width()), float(Window::Height())};
    return kFallbackScreen;
}

void Canvas::SetScreenSize(Vector2 pixels) { g_screenSize = pixels; }
void Canvas::ClearScreenSize() { g_screenSize.reset(); }

Rect Canvas::SafeArea() {
    if (g_safeArea) return *g_safeArea;
    Vector2 s = ScreenSize();
    return {0, 0, s.x, s.y};
}

void Canvas::SetSafeArea(Rect pixels) { g_safeArea = pixels; }
void Canvas::ClearSafeArea() { g_safeArea.reset(); }

CanvasGroup::Effect CanvasGroup::For(const GameObject& object) {
    Effect e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto* g = t->gameObject().GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, so its ignore flag cannot end the walk either.
        if (!g || !g->enabled()) continue;
        e.alpha *= g->m_alpha;
        e.interactable = e.interactable && g->m_interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->m_blocksRaycasts;
        // Tested after the values are applied, so this group still counts and only those above it
        // are cut off.
        if (g->m_ignoreParentGroups) break;
    }
    return e;
}

} // namespace horde::ui
