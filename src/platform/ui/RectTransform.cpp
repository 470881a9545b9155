/*
 * Computes a UI element's rect from its anchors, pivot, position and size delta. CanvasRect climbs
 * to the nearest rect above, recursively until a canvas or the screen ends the chain, and Layout
 * places each child in its parent, y up. ScreenRect scales the result to window pixels and flips
 * it to y down, which hit tests use.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

namespace horde::ui {

void RectTransform::AnchorAt(Vector2 point, Vector2 offset, Vector2 size) {
    // One point serves as both anchors and pivot, so {1, 1} with offset {-20, -20} puts the top
    // right corner 20 units inside the parent's. As the anchors coincide, the size delta is the
    // full size.
    m_anchorMin = m_anchorMax = m_pivot = point;
    m_anchoredPosition = offset;
    m_sizeDelta = size;
}

void RectTransform::Span(Vector2 anchorMin, Vector2 anchorMax) {
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_pivot = {0.5f, 0.5f};
    m_anchoredPosition = {0, 0};
    m_sizeDelta = {0, 0};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_pivot = {0.5f, 0.5f};
    // With the pivot in the middle, the centre moves by half the difference of the margins.
    m_anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
    // In a parent 100 wide, left 10 and right 30 give width 60 and a centre at 40, so the rect
    // runs from 10 to 70.
    m_sizeDelta = {-(left + right), -(bottom + top)};
}

Rect RectTransform::Layout(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                           Vector2 anchoredPosition, Vector2 sizeDelta) {
    Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vector2 size = hi - lo + sizeDelta;
    // The pivot sits at anchoredPosition from the point between the anchors that the pivot names.
    Vector2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                    lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::CanvasRect() const {
    // The canvas itself ignores its anchors and fills the screen from the origin, which also ends
    // the recursion.
    if (auto* c = GetComponent<Canvas>()) {
        Vector2 s = c->Size();
        return {0, 0, s.x, s.y};
    }
    RectTransform* parent = parentRect();
    Rect parentRect;
    if (parent) {
        parentRect = parent->CanvasRect();
    } else {
        Vector2 s = Canvas::ScreenSize(); // no canvas above: one unit per pixel
        parentRect = {0, 0, s.x, s.y};
    }
    if (m_fitSafeArea) {
        Vector2 screen = Canvas::ScreenSize();
        Rect sa = Canvas::SafeArea();
        if (screen.x > 0 && screen.y > 0) {
            // The safe area is y down and anchors are y up, so its bottom edge gives the lower
            // anchor. On a screen 2000 high, y 100 and height 1850 give anchors 0.025 and 0.95.
            // The element's own anchors, position and size are not used here.
            Vector2 lo{sa.x / screen.x, 1 - (sa.y + sa.height) / screen.y};
            Vector2 hi{(sa.x + sa.width) / screen.x, 1 - sa.y / screen.y};
            return Layout(parentRect, lo, hi, m_pivot, {}, {});
        }
    }
    return Layout(parentRect, m_anchorMin, m_anchorMax, m_pivot, m_anchoredPosition, m_sizeDelta);
}

Rect RectTransform::ScreenRect() const {
    Canvas* c = canvas();
    float scale = c ? c->ScaleFactor() : 1.0f;
    float screenH = Canvas::ScreenSize().y;
    Rect r = CanvasRect();
    // The rect's upper edge becomes the screen y: at scale 1 and height 1920, y 100 with height 50
    // gives 1770.
    return {r.x * scale, screenH - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Rect r = ScreenRect();
    // The far edges are excluded, so two rects that touch never both contain the same point.
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

} // namespace horde::ui
