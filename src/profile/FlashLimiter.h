#pragma once
// Flashes of light are held to at most three in any one second: more than
// that is what sets off photosensitive seizures. Every hit flash and screen
// flash asks before it shows; one over the limit is held back (not shown),
// the blow itself still lands. On by default; the settings screen can lift it.
//
//     if (FlashLimiter::TryFlash()) characterMeshRenderer->Flash();
namespace horde {

class FlashLimiter {
public:
    static constexpr int kMaxFlashes = 3;
    static constexpr double kWindowSeconds = 1.0;

    // True, and the flash is counted, when fewer than kMaxFlashes were allowed
    // in the kWindowSeconds before `now` (real seconds).
    bool Allow(double now);
    void Reset();

    // The game's one limiter on real (unscaled) time, when the player's setting
    // asks for it; always true while it is off.
    static bool TryFlash();
    static FlashLimiter& Shared();

private:
    double m_times[kMaxFlashes] = {};
    unsigned long long m_engine = 0; // the engine generation the times belong to (the shared limiter)
    int m_count = 0;                 // flashes recorded, up to kMaxFlashes
    int m_next = 0;                  // the oldest of them once the ring is full
};

} // namespace horde
