/*
 * Tracks the enabled cameras, converts points between world, viewport and screen, and moves a
 * camera after a target with an optional shake. Conversions build their view afresh from the
 * transform, orthographic size and pixel size, so they follow changes at once. FollowCamera keeps
 * its unshaken focus apart from the transform: Step moves the focus, works out the shake offset
 * and writes their sum, so the shake never feeds back into the following. Awake takes the first
 * focus from the transform and has to run before the first step.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Time.h"
#include "platform/render/Renderer.h"

namespace horde {
namespace {
// In order of enabling, which decides what main() finds first; a camera enabled again goes to the
// back.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
int g_defaultWidth = 0, g_defaultHeight = 0;
} // namespace

void Camera::SetDefaultPixelSize(int width, int height) {
    g_defaultWidth = std::max(0, width);
    g_defaultHeight = std::max(0, height);
}

// [SECTION] Camera

Camera* Camera::main() {
    auto& list = Cameras();
    for (Camera* c : list)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return list.empty() ? nullptr : list.front();
}

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }

int Camera::pixelWidth() const {
    // Width and height are resolved separately: own size, then the default, then the renderer,
    // then a constant. The floor of 1 keeps the aspect and the conversions from dividing by zero
    // when the output has no size.
    if (m_pixelWidth > 0) return m_pixelWidth;
    if (g_defaultWidth > 0) return g_defaultWidth;
    Renderer* r = Renderer::Current();
    return r ? std::max(1, r->OutputWidth()) : 1280;
}

int Camera::pixelHeight() const {
    if (m_pixelHeight > 0) return m_pixelHeight;
    if (g_defaultHeight > 0) return g_defaultHeight;
    Renderer* r = Renderer::Current();
    return r ? std::max(1, r->OutputHeight()) : 720;
}

void Camera::SetPixelSize(int width, int height) {
    m_pixelWidth = std::max(0, width);
    m_pixelHeight = std::max(0, height);
}

CameraView Camera::View() const {
    return CameraView{transform().position(), m_orthographicSize, pixelWidth(), pixelHeight()};
}

Vector2 Camera::WorldToViewportPoint(Vector2 world) const {
    Rect r = View().WorldRect();
    return {(world.x - r.x) / r.width, (world.y - r.y) / r.height};
}

Vector2 Camera::ViewportToWorldPoint(Vector2 viewport) const {
    Rect r = View().WorldRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height};
}

Vector2 Camera::ScreenToViewportPoint(Vector2 screen) const {
    // The flip turns y down into y up: on a height of 720, screen y 180 becomes 0.75.
    return {screen.x / float(pixelWidth()), 1.0f - screen.y / float(pixelHeight())};
}

Vector2 Camera::ViewportToScreenPoint(Vector2 viewport) const {
    return {viewport.x * float(pixelWidth()), (1.0f - viewport.y) * float(pixelHeight())};
}

// [SECTION] Noise

float GradientNoise1D(float x, uint32_t seed) {
    // Perlin's 1-D gradient noise: a pseudo-random slope at each integer, blended with the quintic fade.
    auto slope = [seed](int32_t i) {
        // Unsigned arithmetic wraps by definition, so negative integers hash as well.
        uint32_t h = uint32_t(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        return float(h & 0xFFFF) / 32767.5f - 1.0f; // -1..1
    };
    // Floor, not truncation, keeps f in 0..1 below zero: x = -0.25 gives i = -1 and f = 0.75.
    float fl = std::floor(x);
    int32_t i = int32_t(fl);
    float f = x - fl;
    // Each slope is multiplied by the signed distance from its integer, so the noise is 0 at whole
    // x. Slopes 1 and -1 at f = 0.5 give a = b = 0.5, doubled to 1.
    float a = slope(i) * f, b = slope(i + 1) * (f - 1);
    float u = f * f * f * (f * (f * 6 - 15) + 10);
    return (a + (b - a) * u) * 2.0f; // the raw range is about +-0.5
}

// [SECTION] FollowCamera

void FollowCamera::Awake() {
    m_focus = transform().position();
    m_shakeSeed = uint32_t(gameObject().Id().index) * 2654435761u + 1;
}

void FollowCamera::SetOrthographicSize(float size) {
    if (Camera* c = GetComponent<Camera>()) c->SetOrthographicSize(size);
}

float FollowCamera::orthographicSize() const {
    Camera* c = GetComponent<Camera>();
    return c ? c->orthographicSize() : 0;
}

void FollowCamera::Shake(float amplitude, float frequency, float duration) {
    if (amplitude <= 0 || duration <= 0) return;
    // The current shake's strength right now, decayed.
    float left = isShaking() ? 1 - m_shakeElapsed / m_shakeDuration : 0;
    // Halfway through a shake of amplitude 1 the strength is 0.25, so a new one of 0.2 is dropped
    // and one of 0.3 takes over.
    if (m_shakeAmplitude * left * left > amplitude) return;
    m_shakeAmplitude = amplitude;
    m_shakeFrequency = frequency > 0 ? frequency : 18;
    m_shakeDuration = duration;
    m_shakeElapsed = 0;
    // A new seed gives the next shake a different path.
    m_shakeSeed = m_shakeSeed * 1664525u + 1013904223u;
}

void FollowCamera::SnapToTarget() {
    // Centres on the target, ignoring the dead zone; without a target the focus stays.
    if (GameObject* t = m_target.Get()) m_focus = t->transform().position();
    transform().SetPosition(m_focus + m_shakeOffset);
}

void FollowCamera::LateUpdate() { Step(Time::deltaTime()); }

void FollowCamera::Step(float dt) {
    if (GameObject* t = m_target.Get()) {
        Vector2 target = t->transform().position();
        Vector2 desired = m_focus;
        Vector2 rel = target - m_focus;
        Vector2 lo = m_deadZone.Min(), hi = m_deadZone.Max();
        // Moves just enough to put the target on the zone's edge: an edge at 0.75 and a target 2
        // to the right shift the focus by 1.25.
        if (rel.x > hi.x)
            desired.x = target.x - hi.x;
        else if (rel.x < lo.x)
            desired.x = target.x - lo.x;
        if (rel.y > hi.y)
            desired.y = target.y - hi.y;
        else if (rel.y < lo.y)
            desired.y = target.y - lo.y;
        // Zero would divide by zero below. Otherwise a step as long as m_smoothTime closes about
        // 63% of the gap, and two half steps towards the same point close just as much.
        if (m_smoothTime <= 0)
            m_focus = desired;
        else
            m_focus = Vector2::LerpUnclamped(m_focus, desired, 1 - std::exp(-dt / m_smoothTime));
    }
    // Cleared first, so the camera returns to the focus once the shake is over.
    m_shakeOffset = {};
    if (isShaking()) {
        m_shakeElapsed += dt;
        // The last step can overshoot the duration; squaring a negative remainder would make the
        // shake grow again.
        float left = std::max(0.0f, 1 - m_shakeElapsed / m_shakeDuration);
        float strength = m_shakeAmplitude * left * left;
        float x = m_shakeElapsed * m_shakeFrequency;
        // With one seed for both axes the shake would run along a diagonal.
        m_shakeOffset = {GradientNoise1D(x, m_shakeSeed) * strength,
                         GradientNoise1D(x, m_shakeSeed ^ 0x5bd1e995u) * strength};
    }
    transform().SetPosition(m_focus + m_shakeOffset);
}

} // namespace horde
