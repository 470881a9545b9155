#pragma once
// Layout of a widget inside its parent: anchors (0..1 of the parent's rect),
// pivot, anchored position and size delta, all in canvas units with y up and
// (0,0) at the bottom-left. The canvas turns canvas units into window pixels.
//
//   anchored to the top-right corner, 200x80, 20 units in from both edges:
//     rt->SetAnchors({1, 1}, {1, 1}); rt->SetPivot({1, 1});
//     rt->SetAnchoredPosition({-20, -20}); rt->SetSizeDelta({200, 80});
//   stretched over the whole parent:  rt->Stretch();
#include "platform/Component.h"
#include "platform/Math.h"

namespace horde::ui {

class Canvas;

class RectTransform : public Component {
public:
    // [SECTION] Layout values
    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 a) { m_anchorMin = a; }
    void SetAnchorMax(Vector2 a) { m_anchorMax = a; }
    void SetAnchors(Vector2 min, Vector2 max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    void SetPivot(Vector2 p) { m_pivot = p; }
    void SetAnchoredPosition(Vector2 p) { m_anchoredPosition = p; }
    void SetSizeDelta(Vector2 s) { m_sizeDelta = s; }

    // Shorthands: anchors and pivot at one point of the parent (e.g. {0,1} top-left),
    // stretched over the parent with margins (left, bottom, right, top), or
    // filling the part of the parent between two anchor corners.
    void AnchorAt(Vector2 point, Vector2 offset, Vector2 size);
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void Span(Vector2 anchorMin, Vector2 anchorMax);

    // Replaces the anchors with the screen's safe area (notches, rounded corners),
    // for the one panel under the canvas that holds the HUD.
    void SetFitSafeArea(bool fit) { m_fitSafeArea = fit; }
    bool fitSafeArea() const { return m_fitSafeArea; }

    // [SECTION] Computed rects
    // In canvas units, y up, x/y the lower-left corner.
    Rect CanvasRect() const;
    // In window pixels: x/y the top-left corner, y down, as pointers report positions.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 p) const;

    Canvas* canvas() const;            // the canvas this widget is under (itself if it is one)
    RectTransform* parentRect() const; // the nearest RectTransform above, or null

    // The rect of a child with these values inside a parent rect: the layout rule.
    static Rect Layout(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 anchoredPosition, Vector2 sizeDelta);

private:
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100, 100};
    bool m_fitSafeArea = false;
};

} // namespace horde::ui
