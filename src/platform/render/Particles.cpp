#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"

namespace horde {

// [SECTION] ParticleSystem

void ParticleSystem::Awake() {
    // Its own stream, drawn from the game's: the run's seed fixes it, and how many
    // particles it emits never shifts the game's other random draws.
    Random& g = Random::Global();
    uint64_t seed = uint64_t(g.NextU32()) << 32 | g.NextU32();
    m_random.SetSeed(seed);
    // A pooled effect wakes when its pool makes it, ahead of play: the room
    // taken now keeps its first Play in a fight from growing the list.
    m_particles.reserve(size_t(std::max(0, m_settings.maxParticles)));
    if (m_settings.playOnAwake) Play();
}

void ParticleSystem::Play() {
    m_emitting = true;
    m_time = 0;
    m_emitCarry = 0;
}

void ParticleSystem::Stop() { m_emitting = false; }

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    const ParticleSettings& s = m_settings;
    if (int(m_particles.size()) >= std::max(0, s.maxParticles)) return;
    // An Emit without a Play (or a cap raised since) takes all the room at once.
    if (m_particles.size() == m_particles.capacity()) m_particles.reserve(size_t(s.maxParticles));
    Particle p;
    Vector2 offset = m_random.InsideUnitCircle();
    Vector2 dir;
    if (s.shape == EmitShape::Cone) {
        float half = s.coneAngle * 0.5f;
        dir = transform().up().Rotated(m_random.Range(-half, half));
    } else {
        dir = offset.SqrMagnitude() > 1e-6f ? offset.Normalized() : m_random.OnUnitCircle();
    }
    p.position = transform().position() + offset * s.shapeRadius;
    p.velocity = dir * m_random.Range(s.startSpeedMin, s.startSpeedMax);
    p.lifetime = std::max(0.001f, m_random.Range(s.startLifetimeMin, s.startLifetimeMax));
    p.size = m_random.Range(s.startSizeMin, s.startSizeMax);
    m_particles.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const ParticleSettings& s = m_settings;

    // Age and move what is alive; the dead go by swap-remove (order does not matter for drawing).
    float gravity = -9.81f * s.gravityModifier * dt;
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity.y += gravity;
        p.position += p.velocity * dt;
        ++i;
    }

    // Emit over [m_time, m_time + dt), cycle by cycle.
    float left = dt;
    float duration = std::max(0.001f, s.duration);
    while (m_emitting && left > 0) {
        float start = m_time;
        float step = std::min(left, duration - start);
        float end = start + step;
        m_emitCarry += s.rateOverTime * step;
        int n = int(m_emitCarry);
        m_emitCarry -= float(n);
        Emit(n);
        for (const ParticleBurst& b : s.bursts)
            if (b.time >= start && b.time < end) Emit(b.count);
        m_time = end;
        left -= step;
        if (m_time >= duration - 1e-6f) {
            if (s.looping) {
                m_time = 0;
            } else {
                m_time = duration;
                m_emitting = false;
            }
        }
        if (step <= 0) break;
    }
}

void ParticleSystem::Submit(Renderer& renderer, const CameraView&) {
    if (m_particles.empty()) return;
    if (!m_sprite || m_spriteName != m_settings.sprite) {
        m_spriteName = m_settings.sprite;
        m_sprite = renderer.FindSprite(m_spriteName);
    }
    SpriteDraw d;
    d.sprite = m_sprite;
    d.layer = m_layer;
    d.order = m_order;
    d.blend = m_settings.blend;
    Vector2 base = m_sprite->WorldSize();
    float baseSize = std::max(base.x, base.y);
    for (const Particle& p : m_particles) {
        float t = p.age / p.lifetime;
        float size = p.size * m_settings.sizeOverLifetime.Evaluate(t);
        if (size <= 0) continue;
        d.position = p.position;
        d.color = m_settings.startColor * m_settings.colorOverLifetime.Evaluate(t);
        if (d.color.a <= 0) continue;
        float k = baseSize > 0 ? size / baseSize : size;
        d.scale = {k, k};
        renderer.DrawSprite(d);
    }
}

// [SECTION] TrailRenderer

void TrailRenderer::OnEnable() {
    Renderable::OnEnable();
    m_points.clear(); // a pooled object re-enabled elsewhere must not draw a streak from its old place
}

void TrailRenderer::LateUpdate() { Step(Time::timeAsDouble()); }

void TrailRenderer::Step(double now) {
    m_now = now;
    while (!m_points.empty() && now - m_points.front().time > time)
        m_points.pop_front();
    if (!emitting) return;
    Vector2 pos = transform().position();
    if (m_points.empty() || Vector2::Distance(m_points.back().position, pos) >= minVertexDistance)
        m_points.push_back({pos, now});
}

void TrailRenderer::Submit(Renderer& renderer, const CameraView&) {
    if (m_points.empty() || time <= 0) return;
    // The recorded points, oldest first, then the object itself as the live head.
    std::vector<Point> pts(m_points.begin(), m_points.end());
    Vector2 head = transform().position();
    if (emitting && Vector2::Distance(pts.back().position, head) > 1e-4f) pts.push_back({head, m_now});
    if (pts.size() < 2) return;
    const Sprite* white = renderer.Sprites().White();
    float uc = (white->u0 + white->u1) / 2, vc = (white->v0 + white->v1) / 2;
    m_vertices.clear();
    m_indices.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector2 a = pts[i == 0 ? 0 : i - 1].position, b = pts[i + 1 < pts.size() ? i + 1 : i].position;
        Vector2 dir = (b - a).Normalized();
        Vector2 normal{-dir.y, dir.x};
        float age = Clamp01(float((m_now - pts[i].time) / time)); // 0 at the head, 1 at the tail
        float width = Lerp(startWidth, endWidth, age);
        Color c = colorGradient.Evaluate(age);
        m_vertices.push_back({pts[i].position + normal * (width / 2), c, uc, vc});
        m_vertices.push_back({pts[i].position - normal * (width / 2), c, uc, vc});
        if (i > 0) {
            int k = int(i) * 2;
            for (int idx : {k - 2, k - 1, k, k - 1, k + 1, k})
                m_indices.push_back(idx);
        }
    }
    renderer.DrawWorldTriangles(white, m_vertices, m_indices, m_layer, m_order);
}

} // namespace horde
