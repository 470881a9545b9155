#pragma once
// The blood splash shown when a foe is hit: a pooled one-shot particle burst
// that goes back to the HitBloodEffect pool when its particles are done.
#include "spawning/Poolable.h"

namespace horde {

class ParticleSystem;

class HitEffect : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};

    ParticleSystem* hitEffect = nullptr; // set by the template

    void Init() override;
    void DestroyByPool();
};

} // namespace horde
