/*
 * Gives each physics test an engine with known layers and no gravity, so bodies move only as the
 * test makes them. The fixture applies the settings when it is built and resets them when it ends,
 * as they are reached through static Physics2D calls. A test makes bodies with Circle, attaches
 * recorders with Listen, advances with Steps and then reads the log. Recorders made by Listen
 * share that one vector, so the order of callbacks across objects is kept too.
 */
#pragma once
// Helpers shared by the physics tests: a small layer set, an engine stepped in
// whole fixed steps, bodies made in one line, and a component that writes down
// every physics callback it gets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <algorithm>
#include <optional>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"

namespace horde::test {

enum TestLayer { kDefault = 0, kHero = 1, kEnemy = 2, kPickup = 3, kWall = 4 };

// Hero-Enemy, Enemy-Enemy, Hero-Pickup, Wall with Hero and Enemy; nothing else.
inline PhysicsSettings TestPhysicsSettings() {
    PhysicsSettings s = PhysicsSettings::Defaults();
    s.layerNames[kHero] = "Hero";
    s.layerNames[kEnemy] = "Enemy";
    s.layerNames[kPickup] = "Pickup";
    s.layerNames[kWall] = "Wall";
    s.collides.fill(0);
    // Sets the bit on both sides, since each layer has its own row: pair(kHero, kEnemy) puts bit 2
    // in row 1 and bit 1 in row 2.
    auto pair = [&](int a, int b) {
        s.collides[size_t(a)] |= 1u << b;
        s.collides[size_t(b)] |= 1u << a;
    };
    pair(kDefault, kDefault);
    pair(kHero, kEnemy);
    pair(kEnemy, kEnemy);
    pair(kHero, kPickup);
    pair(kWall, kHero);
    pair(kWall, kEnemy);
    s.gravity = {0, 0};
    return s;
}

// Writes "<tag>.<Callback>(<other object>)" for every physics callback.
class CallbackLog : public Component {
public:
    CallbackLog(std::vector<std::string>& log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}

    void OnTriggerEnter2D(Collider2D& other) override {
        Add("TriggerEnter", other);
        // The line is written first, so it comes before anything the hook itself causes to be
        // logged.
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay2D(Collider2D& other) override { Add("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter2D(Collision2D& c) override {
        Add("CollisionEnter", *c.collider);
        enters.push_back(c);
    }
    void OnCollisionExit2D(Collision2D& c) override {
        Add("CollisionExit", *c.collider);
        exits.push_back(c);
    }

    // Matches the start of a line up to the bracket, whoever the other object is. The bracket
    // stops "Trigger" from counting "TriggerEnter" lines, and the tag keeps out recorders with
    // other tags.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& line : m_log)
            if (line.rfind(m_tag + "." + what + "(", 0) == 0) ++n;
        return n;
    }

    std::function<void(Collider2D&)> onTriggerEnter;
    std::vector<Collision2D> enters, exits;

private:
    void Add(const char* what, Collider2D& other) {
        m_log.push_back(m_tag + "." + what + "(" + other.gameObject().name() + ")");
    }
    std::vector<std::string>& m_log;
    std::string m_tag;
};

class PhysicsTest : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, and still alive when the destructor
    // resets the settings.
    PhysicsTest() { Physics2D::ApplySettings(TestPhysicsSettings()); }
    ~PhysicsTest() override { Physics2D::ResetSettings(); }

    // Frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(Time::fixedDeltaTime());
    }

    // The position is set before the components go on, so queries find the collider in place
    // without a step or a sync. Pass std::nullopt for a collider with no Rigidbody2D.
    GameObject* Circle(const std::string& name, Vector2 at, int layer, float radius,
                       std::optional<RigidbodyType2D> body = RigidbodyType2D::Dynamic, bool trigger = false) {
        GameObject* o = GameObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        if (body) o->AddComponent<Rigidbody2D>(*body);
        auto* c = o->AddComponent<CircleCollider2D>(radius);
        c->SetTrigger(trigger);
        return o;
    }

    CallbackLog* Listen(GameObject* o, const std::string& tag) { return o->AddComponent<CallbackLog>(log, tag); }

    int Count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }

    Engine engine;
    std::vector<std::string> log;
};

} // namespace horde::test
