// Particle systems: the playing lifecycle, bursts, the cap, and trails.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/Particles.h"

namespace horde {
namespace {

ParticleSystem* MakeSystem(bool looping, float duration, float rate, std::vector<ParticleBurst> bursts, float life) {
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    auto& s = ps->settings();
    s.looping = looping;
    s.duration = duration;
    s.rateOverTime = rate;
    s.bursts = std::move(bursts);
    s.startLifetimeMin = s.startLifetimeMax = life;
    return ps;
}

TEST(ParticleSystem, OneShotPlaysUntilItsLastParticleDies) {
    Engine engine;
    ParticleSystem* ps = MakeSystem(false, 0.5f, 0, {{0, 12}}, 1.0f);
    EXPECT_TRUE(ps->isPlaying()); // playOnAwake
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Simulate(0.5f); // past the duration: no longer emitting, particles alive
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.51f); // ages 1.01 s: all gone
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST(ParticleSystem, StopLetsParticlesPlayOutAndClearEndsAtOnce) {
    Engine engine;
    ParticleSystem* ps = MakeSystem(true, 1, 100, {}, 0.5f);
    ps->Simulate(0.2f);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.2f);
    EXPECT_NEAR(ps->particleCount(), 20, 1); // none added, none old enough to die
    ps->Simulate(0.31f);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    ps->Clear();
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, LoopingRepeatsBurstsAndRespectsTheCap) {
    Engine engine;
    ParticleSystem* ps = MakeSystem(true, 0.5f, 0, {{0.25f, 5}}, 10);
    for (int i = 0; i < 100; ++i)
        ps->Simulate(0.02f); // two seconds: four cycles
    EXPECT_EQ(ps->particleCount(), 20);
    ps->settings().maxParticles = 22;
    for (int i = 0; i < 100; ++i)
        ps->Simulate(0.02f);
    EXPECT_EQ(ps->particleCount(), 22);
    // One long frame still crosses every cycle it covers.
    ParticleSystem* other = MakeSystem(true, 0.5f, 0, {{0.25f, 5}}, 10);
    other->Simulate(1.99f);
    EXPECT_EQ(other->particleCount(), 20);
}

TEST(ParticleSystem, SameSeedSameParticles) {
    Engine engine;
    ParticleSystem* a = MakeSystem(true, 1, 0, {}, 1);
    ParticleSystem* b = MakeSystem(true, 1, 0, {}, 1);
    a->SetSeed(99);
    b->SetSeed(99);
    a->settings().startLifetimeMin = b->settings().startLifetimeMin = 0.2f;
    a->Emit(50);
    b->Emit(50);
    // Lifetimes are drawn per particle: equal seeds die on the same frames.
    for (int i = 0; i < 60; ++i) {
        a->Simulate(0.02f);
        b->Simulate(0.02f);
        ASSERT_EQ(a->particleCount(), b->particleCount()) << i;
    }
}

TEST(TrailRenderer, KeepsPointsForItsTimeAndSpacing) {
    Engine engine;
    auto* go = GameObject::Create("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.25f;
    double now = 0;
    for (int i = 0; i <= 10; ++i) { // 0.1 units a step: a point every third step or so
        go->transform().SetPosition({0.1f * float(i), 0});
        trail->Step(now);
        now += 0.01;
    }
    EXPECT_EQ(trail->pointCount(), 4); // at 0, 0.3, 0.6, 0.9
    trail->Step(now + 1.0);            // everything expired; the object itself starts the trail again
    EXPECT_EQ(trail->pointCount(), 1);
    trail->emitting = false;
    go->transform().SetPosition({5, 5});
    trail->Step(now + 1.1);
    EXPECT_EQ(trail->pointCount(), 1); // not emitting: nothing new, the last point fades out
    trail->Step(now + 2.0);
    EXPECT_EQ(trail->pointCount(), 0);
}

} // namespace
} // namespace horde
