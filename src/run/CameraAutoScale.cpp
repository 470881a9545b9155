#include "run/CameraAutoScale.h"

#include "platform/render/Camera.h"
#include "run/MapData.h"

namespace horde {

float CameraAutoScale::FitSize(float mapSize, float screenW, float screenH, float refW, float refH) {
    if (refW == 0 || refH == 0 || screenW <= 0 || screenH <= 0) return 0;
    float fitted = mapSize / ((screenW / screenH) / (refW / refH));
    // A screen wider than the reference (a desktop window, a tablet) keeps the
    // map's own height rather than zooming in until the hero fills the screen.
    return fitted < mapSize ? mapSize : fitted;
}

void CameraAutoScale::Start() {
    defaultCameraOrthoGraphicSize = MapData::Global().GetCurrentMapData().cameraOrthoGraphicSize;
    if (defaultScreenWidth == 0 || defaultScreenHeight == 0) return;
    Camera* cam = Camera::main();
    if (!virtualCamera || !cam) return;
    float size = FitSize(defaultCameraOrthoGraphicSize, float(cam->pixelWidth()), float(cam->pixelHeight()),
                         defaultScreenWidth, defaultScreenHeight);
    if (size > 0) virtualCamera->SetOrthographicSize(size);
}

} // namespace horde
