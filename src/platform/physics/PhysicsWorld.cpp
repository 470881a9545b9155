#include "platform/physics/PhysicsWorld.h"

namespace horde {
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
} // namespace horde
