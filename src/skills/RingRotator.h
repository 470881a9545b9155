#pragma once
// Turns its object continuously about the view axis. The ring skills carry one
// on their own object, so the blades placed at fixed local points circle the
// hero; the boomerang, star and blade sprites carry one on their look child so
// they spin while they fly.
#include "platform/Component.h"

namespace horde {

class RingRotator : public Component {
public:
    float degreesPerSecond = 180; // counter-clockwise; negative turns clockwise

    void Update() override;
};

} // namespace horde
