#pragma once
// Shared by the pool tests: a pooled test object, a fixture with an engine,
// pool builders and a clock that runs game seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "spawning/Pool.h"

namespace horde::test {

// A pooled object that counts its hand-outs and can be told to expire after a delay.
class TestBullet : public Poolable {
public:
    static constexpr InvokeName kExpire{"Expire"};
    void Init() override {
        ++inits;
        if (lifetime > 0) Invoke(kExpire, lifetime, &TestBullet::DestroyBullet);
    }
    void OnEnable() override { selfAtEnable = this; }
    void DestroyBullet() { ReleaseToPool(); }

    int inits = 0;
    float lifetime = 0;              // > 0: releases itself this long after each hand-out
    Handle<TestBullet> selfAtEnable; // taken in OnEnable, so of the life that OnEnable started
};

inline constexpr const char* kBulletTemplate = "test/pool/bullet";
inline constexpr const char* kBareTemplate = "test/pool/bare"; // no Poolable on it

class PoolFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.25; // long frames keep the hour-long runs quick

    PoolFixture() {
        Templates::Register(kBulletTemplate, [] {
            auto* o = GameObject::Create("bullet");
            o->AddComponent<TestBullet>();
            return o;
        });
        Templates::Register(kBareTemplate, [] { return GameObject::Create("bare"); });
    }

    // A pool object set up as the Spawner does: settings first, Awake after.
    template <class P = Pool> P* MakePool(int maxSize, std::string templateName = kBulletTemplate) {
        engine.BeginConstruction();
        auto* pool = GameObject::Create("testPool")->AddComponent<P>();
        pool->templateName = std::move(templateName);
        pool->defaultCapacity = 4;
        pool->maxSize = maxSize;
        engine.EndConstruction();
        return pool;
    }

    static TestBullet* Get(Pool* pool) { return static_cast<TestBullet*>(pool->Get()); }

    void RunSeconds(double seconds) {
        long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i)
            engine.Frame(kFrame);
    }

    static bool Logged(const LogCatcher& log, std::string_view text) {
        return std::any_of(log.errors.begin(), log.errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    }

    ~PoolFixture() override { Time::SetTimeScale(1); }

    Engine engine;
};

} // namespace horde::test
