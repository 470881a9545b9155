#pragma once
// The 2D physics world over Box2D, owned by the engine.
namespace horde {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    // One fixed step: push moved transforms into bodies, step the world, write
    // body poses back, then deliver trigger and contact callbacks.
    void Step(float dt);
};

} // namespace horde
