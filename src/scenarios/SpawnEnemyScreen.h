#pragma once
// The spawn-point service: where foes (and some pickups) are placed relative
// to the screen and the hero. Markers lie just outside each edge of the
// screen, in viewport coordinates (0..1 across the visible screen, (0,0)
// bottom-left), so they follow the camera and fit any screen shape; the map
// record says which edges may be used.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace horde {

class Camera;
class MapData;

class SpawnEnemyScreen : public Component {
public:
    static constexpr Vector2 kTop{0, 1}, kBottom{0, -1}, kRight{1, 0}, kLeft{-1, 0};

    // [SECTION] Scene data
    std::vector<Vector2> topPoints, bottomPoints, rightPoints, leftPoints; // viewport points
    bool allowTopPoints = true, allowBottomPoints = true, allowRightPoints = true, allowLeftPoints = true;
    Camera* mainCamera = nullptr; // null: the scene's main camera
    MapData* mapData = nullptr;   // null: the edge flags stay as set

    // [SECTION] State
    std::vector<Vector2> spawnPoints;        // the markers of the allowed edges
    std::vector<Vector2> moveableDirections; // one unit direction per allowed edge
    int randomIndex = 0;
    Vector2 tempPoint;

    // Fills the four edges with `perEdge` markers each, `margin` of the
    // screen's size beyond the edge, spread a little past the corners.
    void LayOutMarkers(int perEdge = 9, float margin = 0.08f);

    // Reads the edge flags of the current map, then SetAllowSpawnPoints.
    void Start() override;

    void SetAllowSpawnPoints(bool allowTop, bool allowBot, bool allowRight, bool allowLeft);
    // A random allowed edge point in the world (z 0); the origin when no edge is allowed.
    Vector2 GetRandomSpawnPoint();
    // The camera's position.
    Vector2 GetCenter() const;
    // The hero's position plus one allowed edge direction, at random, times distance;
    // the origin when no edge is allowed.
    Vector2 GetRandomPointFarFromPlayer(float distance);

private:
    Camera* ViewCamera() const;
};

} // namespace horde
