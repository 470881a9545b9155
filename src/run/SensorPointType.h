#pragma once
// Where a ground tile's sensor sits around the tile. Descriptive only: the
// tile checks its sensors in array order, whatever their type.

namespace horde {

enum class SensorPointType {
    Top = 0,
    Left = 1,
    Right = 2,
    Bottom = 3,
    TopLeft = 4,
    TopRight = 5,
    BottomLeft = 6,
    BottomRight = 7,
};

// The member's name ("TopLeft"); the tiles name their sensor children after it.
inline const char* SensorPointTypeName(SensorPointType type) {
    switch (type) {
    case SensorPointType::Top:
        return "Top";
    case SensorPointType::Left:
        return "Left";
    case SensorPointType::Right:
        return "Right";
    case SensorPointType::Bottom:
        return "Bottom";
    case SensorPointType::TopLeft:
        return "TopLeft";
    case SensorPointType::TopRight:
        return "TopRight";
    case SensorPointType::BottomLeft:
        return "BottomLeft";
    case SensorPointType::BottomRight:
        return "BottomRight";
    }
    return "";
}

} // namespace horde
