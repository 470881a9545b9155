#include "skills/MeteorController.h"

#include "platform/GameObject.h"
#include "platform/render/Particles.h"

namespace horde {

void MeteorController::Init() {
    if (flameFx) {
        flameFx->Clear();
        flameFx->Play();
    }
}

void MeteorController::Aim(Vector2 from, Vector2 to) {
    target = to;
    transform().SetPosition(from);
    Vector2 fall = to - from;
    // The rock's art points up: turn its up axis along the fall.
    if (fall.SqrMagnitude() > 0) transform().SetRotation(fall.AngleDeg() - 90);
    if (trail) trail->Clear();
}

void MeteorController::DestroyByPool() { ReleaseToPool(); }

} // namespace horde
