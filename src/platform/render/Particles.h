#pragma once
// Particle systems and trails, simulated in world space.
//
// A ParticleSystem emits for `duration` seconds (again and again when looping)
// at `rateOverTime` per second plus its bursts; each particle lives a random
// start lifetime, moves at a random start speed in the direction the shape gives
// (circle: outward; cone: around the object's up), falls with the gravity
// modifier, and takes its size and colour from curves over its life. It draws
// the sprite "white_circle" unless told otherwise. Random draws come from its own
// generator, seeded from the game's Random when it wakes, so a run's seed gives
// the same effects.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/render/Renderer.h"

namespace horde {

enum class EmitShape { Circle, Cone };

struct ParticleBurst {
    float time = 0; // seconds into each cycle
    int count = 10;
};

struct ParticleSettings {
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetimeMin = 1, startLifetimeMax = 1;
    float startSpeedMin = 1, startSpeedMax = 2;
    float startSizeMin = 0.2f, startSizeMax = 0.2f; // world units
    Color startColor = Color::White();
    Curve sizeOverLifetime = Curve::Constant(1); // multiplies the start size
    Gradient colorOverLifetime;                  // multiplies the start colour
    float gravityModifier = 0;                   // times 9.81 units/s^2 toward -y
    float rateOverTime = 10;                     // particles per second
    std::vector<ParticleBurst> bursts;
    EmitShape shape = EmitShape::Circle;
    float shapeRadius = 0.1f; // spawn disc radius
    float coneAngle = 30;     // full opening of the cone, degrees
    int maxParticles = 1000;
    std::string sprite = "white_circle";
    BlendMode blend = BlendMode::Alpha;
};

class ParticleSystem : public Renderable {
public:
    ParticleSystem() { m_layer = SortingLayers::IndexOf("Effects"); }
    ParticleSettings& settings() { return m_settings; }
    const ParticleSettings& settings() const { return m_settings; }

    void Play();  // starts a new cycle (keeps living particles)
    void Stop();  // stops emitting; living particles play out
    void Clear(); // removes every particle now
    void Emit(int count);
    // True while emitting and, after Stop or the end of a one-shot, while particles remain.
    bool isPlaying() const { return m_emitting || !m_particles.empty(); }
    bool isEmitting() const { return m_emitting; }
    int particleCount() const { return int(m_particles.size()); }
    float time() const { return m_time; } // seconds into the current cycle
    void SetSeed(uint64_t seed) { m_random.SetSeed(seed); }

    // Advances by dt seconds; Update calls it with the frame's delta.
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void Submit(Renderer& renderer, const CameraView& view) override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age = 0, lifetime = 1, size = 0.2f, rotation = 0;
    };
    void Spawn();

    ParticleSettings m_settings;
    std::vector<Particle> m_particles;
    Random m_random;
    float m_time = 0;
    float m_emitCarry = 0; // fractional particles owed by the rate
    bool m_emitting = false;
    const Sprite* m_sprite = nullptr;
    std::string m_spriteName;
};

// A ribbon behind a moving object, fading over `time` seconds.
class TrailRenderer : public Renderable {
public:
    TrailRenderer() { m_layer = SortingLayers::IndexOf("Effects"); }
    float time = 0.4f;              // seconds a point lives
    float startWidth = 0.3f;        // at the object
    float endWidth = 0.0f;          // at the tail
    float minVertexDistance = 0.1f; // world units between recorded points
    Gradient colorGradient = Gradient::TwoColors(Color::White(), Color{1, 1, 1, 0}); // head to tail
    bool emitting = true;

    void Clear() { m_points.clear(); }
    int pointCount() const { return int(m_points.size()); }

    // Records the object's position at game time `now` and drops expired points; LateUpdate calls it.
    void Step(double now);
    void OnEnable() override;
    void LateUpdate() override;
    void Submit(Renderer& renderer, const CameraView& view) override;

private:
    struct Point {
        Vector2 position;
        double time;
    };
    std::deque<Point> m_points;
    double m_now = 0;
    std::vector<WorldVertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace horde
