#pragma once
// Orthographic cameras. The orthographic size is half the visible height in
// world units; the visible width follows the window's aspect. World y points
// up; screen points are pixels from the top-left corner with y down (SDL's
// mouse and touch convention); viewport points run 0..1 from the bottom-left
// corner to the top-right.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace horde {

// The world-to-screen mapping of one camera for one frame, as plain maths.
struct CameraView {
    Vector2 center;
    float orthographicSize = 5;
    int pixelWidth = 1280, pixelHeight = 720;

    float PixelsPerUnit() const { return float(pixelHeight) / (2 * orthographicSize); }
    float Aspect() const { return float(pixelWidth) / float(pixelHeight); }
    Vector2 WorldToScreen(Vector2 w) const {
        float ppu = PixelsPerUnit();
        return {(w.x - center.x) * ppu + float(pixelWidth) * 0.5f, float(pixelHeight) * 0.5f - (w.y - center.y) * ppu};
    }
    Vector2 ScreenToWorld(Vector2 s) const {
        float ppu = PixelsPerUnit();
        return {(s.x - float(pixelWidth) * 0.5f) / ppu + center.x, (float(pixelHeight) * 0.5f - s.y) / ppu + center.y};
    }
    // The visible world rectangle (lower-left corner and size).
    Rect WorldRect() const {
        float h = orthographicSize * 2, w = h * Aspect();
        return {center.x - w / 2, center.y - h / 2, w, h};
    }
};

class Camera : public Component {
public:
    // The camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();

    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size > 0.01f ? size : 0.01f; }
    Color backgroundColor() const { return m_background; }
    void SetBackgroundColor(Color c) { m_background = c; }

    // A replay plays at the recorded run's pixel size whatever window it has
    // (none, headless): where foes appear and what the screen-wide blast hits
    // follow it. 0 x 0 goes back to the renderer's size.
    static void SetDefaultPixelSize(int width, int height);
    // Output size in pixels: the renderer's target unless set here (tests, offscreen views).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
    void SetPixelSize(int width, int height); // 0, 0: follow the renderer again

    Vector2 WorldToScreenPoint(Vector2 world) const { return View().WorldToScreen(world); }
    Vector2 ScreenToWorldPoint(Vector2 screen) const { return View().ScreenToWorld(screen); }
    Vector2 WorldToViewportPoint(Vector2 world) const;
    Vector2 ViewportToWorldPoint(Vector2 viewport) const;
    Vector2 ScreenToViewportPoint(Vector2 screen) const;
    Vector2 ViewportToScreenPoint(Vector2 viewport) const;
    Rect VisibleWorldRect() const { return View().WorldRect(); }
    CameraView View() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float m_orthographicSize = 8;
    Color m_background{0.29f, 0.36f, 0.25f, 1}; // grass
    int m_pixelWidth = 0, m_pixelHeight = 0;
};

// Smooth 1-D gradient noise in about -1..1, the same for the same (x, seed).
float GradientNoise1D(float x, uint32_t seed);

// Follows a target with a dead zone and smoothing, and shakes on request.
// Needs a Camera on the same object; moves that object's transform in LateUpdate.
class FollowCamera : public Component {
public:
    void SetTarget(GameObject* target) { m_target = target; }
    GameObject* target() const { return m_target.Get(); }

    // The zone around the camera's focus (world units, relative to it) inside which
    // the target moves freely; the camera only moves once the target leaves it.
    void SetDeadZone(Rect zone) { m_deadZone = zone; }
    Rect deadZone() const { return m_deadZone; }
    // Seconds for the camera to close most of the gap (exponential); 0 snaps.
    void SetSmoothTime(float seconds) { m_smoothTime = seconds < 0 ? 0 : seconds; }
    float smoothTime() const { return m_smoothTime; }
    void SetOrthographicSize(float size);
    float orthographicSize() const;

    // Noise shake: amplitude in world units, frequency in Hz, decaying to nothing over duration.
    // A weaker shake does not cut a stronger one short.
    void Shake(float amplitude, float frequency = 18, float duration = 0.35f);
    Vector2 shakeOffset() const { return m_shakeOffset; }
    bool isShaking() const { return m_shakeElapsed < m_shakeDuration; }

    Vector2 focus() const { return m_focus; }
    void SnapToTarget(); // jump to the target, no smoothing (scene start, respawn)

    void Awake() override;
    void LateUpdate() override;
    // One step of the follow and shake; LateUpdate calls it with the frame's delta.
    void Step(float dt);

private:
    Handle<GameObject> m_target;
    Rect m_deadZone{-0.75f, -0.75f, 1.5f, 1.5f};
    float m_smoothTime = 0.15f;
    Vector2 m_focus;
    Vector2 m_shakeOffset;
    float m_shakeAmplitude = 0, m_shakeFrequency = 18, m_shakeDuration = 0, m_shakeElapsed = 0;
    uint32_t m_shakeSeed = 1;
};

} // namespace horde
