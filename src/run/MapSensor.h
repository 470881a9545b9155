#pragma once
// One neighbour point of a ground tile: a child transform of the tile placed
// where the centre of the neighbouring tile must be.
#include "run/SensorPointType.h"

namespace horde {

class Transform;

struct MapSensor {
    SensorPointType sensorPointType = SensorPointType::Top;
    Transform* sensorTransform = nullptr; // a child of the tile; lives as long as the tile
};

} // namespace horde
