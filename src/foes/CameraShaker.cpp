#include "foes/CameraShaker.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "profile/DataSaved.h"

namespace horde {

void CameraShaker::Awake() {
    s_instance = this;
    if (!followCamera) followCamera = GetComponent<FollowCamera>();
}

void CameraShaker::OnDestroy() {
    if (s_instance.Get() == this) s_instance = nullptr;
}

void CameraShaker::ShakeCamera(float intensity, float time) {
    if (!DataSaved::Get_Screen_Shake()) return; // the player turned shaking off: the blow lands all the same
    m_amplitudeGain = intensity;
    m_frequencyGain = kShakeFrequency;
    // The follow camera's shake fades out over its length; it is cut at the
    // end of `time` in any case, when the gains go back to zero.
    if (followCamera) followCamera->Shake(intensity, kShakeFrequency, time);
    CancelInvoke(kStopShakeCamera);
    Invoke(kStopShakeCamera, time, &CameraShaker::StopShakeCamera);
}

void CameraShaker::StopShakeCamera() {
    m_amplitudeGain = 0;
    m_frequencyGain = 0;
}

} // namespace horde
