#pragma once
// The camera shake of heavy blows (a boss's stomp or landing). One per run
// scene, on the follow camera's object; Instance() is the scene's.
//
//     if (auto* shaker = CameraShaker::Instance()) shaker->ShakeCamera(0.35f, 0.4f);
#include "platform/Component.h"

namespace horde {

class FollowCamera;

class CameraShaker : public Component {
public:
    static constexpr InvokeName kStopShakeCamera{"StopShakeCamera"};
    // The noise frequency of a shake, in Hz: fast enough to read as a jolt, not a sway.
    static constexpr float kShakeFrequency = 24;

    static CameraShaker* Instance() { return s_instance.Get(); }

    FollowCamera* followCamera = nullptr; // found on the same object when not set

    void Awake() override;
    void OnDestroy() override;

    // Shakes the view `intensity` world units for `time` scaled seconds. A
    // weaker shake does not cut a stronger one short (the follow camera's rule).
    void ShakeCamera(float intensity, float time);
    float amplitudeGain() const { return m_amplitudeGain; }
    float frequencyGain() const { return m_frequencyGain; }

private:
    void StopShakeCamera();

    static inline Handle<CameraShaker> s_instance;
    float m_amplitudeGain = 0, m_frequencyGain = 0;
};

} // namespace horde
