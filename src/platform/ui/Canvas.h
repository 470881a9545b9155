#pragma once
// The root of a screen-space UI. A canvas lays its widgets out in a reference
// resolution and scales them to the window: the scale blends between fitting
// the width and fitting the height (match 0 = width, 1 = height, 0.5 = the
// geometric mean), so a portrait phone layout also reads on a landscape desktop
// window. Canvases draw in sort order (higher on top); within one canvas, in
// hierarchy order (a later sibling on top of an earlier one).
//
// CanvasGroup, on any object under a canvas, fades and locks its subtree.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace horde::ui {

class Canvas : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // [SECTION] Scaling
    Vector2 referenceResolution() const { return m_reference; }
    void SetReferenceResolution(Vector2 r) { m_reference = r; }
    float matchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float m) { m_match = Clamp01(m); }
    // Window pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);
    // The canvas's own rect in canvas units: the screen divided by the scale.
    Vector2 Size() const;

    // [SECTION] Order
    int sortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }
    // Enabled canvases, bottom first (sort order, then the order they were enabled in).
    static std::vector<Canvas*> SortedCanvases();

    // [SECTION] The screen
    // Window pixels. The window's drawable size unless set (tests, or a platform
    // layer that knows better); falls back to the reference phone size without a window.
    static Vector2 ScreenSize();
    static void SetScreenSize(Vector2 pixels);
    static void ClearScreenSize();
    // The part of the screen free of notches and rounded corners, in window pixels
    // (top-left origin). Whole screen unless the platform layer sets it.
    static Rect SafeArea();
    static void SetSafeArea(Rect pixels);
    static void ClearSafeArea();

private:
    Vector2 m_reference{1080, 1920};
    float m_match = 0.5f;
    int m_sortOrder = 0;
    long m_enableSeq = 0;
};

class CanvasGroup : public Component {
public:
    float alpha() const { return m_alpha; }
    void SetAlpha(float a) { m_alpha = Clamp01(a); }
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { m_blocksRaycasts = v; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { m_ignoreParentGroups = v; }

    // What the groups on and above `object` add up to (enabled groups only).
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect For(const GameObject& object);

private:
    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace horde::ui
