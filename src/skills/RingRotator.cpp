#include "skills/RingRotator.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace horde {

void RingRotator::Update() {
    // Kept within one turn so that a long run never loses float precision on the angle.
    float angle = std::fmod(transform().localRotation() + degreesPerSecond * Time::deltaTime(), 360.0f);
    transform().SetLocalRotation(angle);
}

} // namespace horde
