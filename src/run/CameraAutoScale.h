#pragma once
// Fits the camera to the screen's aspect: a screen narrower than the reference
// shows more height, so the visible width stays that of the reference; a wider
// one keeps the map's height and shows more width.
#include "platform/Component.h"

namespace horde {

class FollowCamera;

class CameraAutoScale : public Component {
public:
    FollowCamera* virtualCamera = nullptr;
    float defaultScreenWidth = 0;
    float defaultScreenHeight = 0;
    float defaultCameraOrthoGraphicSize = 0;

    void Start() override;

    // The orthographic size for a screen of this size; 0 when the reference is unset.
    static float FitSize(float mapSize, float screenW, float screenH, float refW, float refH);
};

} // namespace horde
