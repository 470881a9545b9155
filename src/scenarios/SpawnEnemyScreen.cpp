/*
 * Supplies positions for spawning, either just off the screen or at a distance from the hero.
 * LayOutMarkers fills the four edge lists, SetAllowSpawnPoints merges those of the allowed edges
 * into spawnPoints, and the random getters draw from the result. The order matters: the merge
 * copies the markers, so a later layout has no effect on spawnPoints until the merge runs again.
 */
#include "scenarios/SpawnEnemyScreen.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/render/Camera.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "run/GameplayManager.h"
#include "run/MapData.h"

namespace horde {

void SpawnEnemyScreen::LayOutMarkers(int perEdge, float margin) {
    topPoints.clear();
    bottomPoints.clear();
    rightPoints.clear();
    leftPoints.clear();
    if (perEdge <= 0) return;
    for (int i = 0; i < perEdge; ++i) {
        // Runs from -0.05 to 1.05 along the edge: with nine markers the step is 0.1375 and the
        // fifth sits at 0.5. A single marker goes to the middle, which also avoids dividing by
        // zero.
        float t = perEdge == 1 ? 0.5f : -0.05f + 1.1f * float(i) / float(perEdge - 1);
        topPoints.push_back({t, 1 + margin});
        bottomPoints.push_back({t, -margin});
        rightPoints.push_back({1 + margin, t});
        leftPoints.push_back({-margin, t});
    }
}

void SpawnEnemyScreen::Start() {
    if (mapData && Profile::IsOpen()) {
        int index = DataSaved::Get_Loading_Map_Index();
        if (index >= 0 && size_t(index) < mapData->maps.size()) {
            const Map& map = mapData->maps[size_t(index)];
            allowTopPoints = map.isAllowSpawnTop;
            allowBottomPoints = map.isAllowSpawnBottom;
            allowLeftPoints = map.isAllowSpawnLeft;
            allowRightPoints = map.isAllowSpawnRight;
        }
    }
    // Runs even when no map record was found, as spawnPoints would otherwise stay empty and the
    // getter would return the origin.
    SetAllowSpawnPoints(allowTopPoints, allowBottomPoints, allowRightPoints, allowLeftPoints);
}

void SpawnEnemyScreen::SetAllowSpawnPoints(bool allowTop, bool allowBot, bool allowRight, bool allowLeft) {
    allowTopPoints = allowTop;
    allowBottomPoints = allowBot;
    allowRightPoints = allowRight;
    allowLeftPoints = allowLeft;
    spawnPoints.clear();
    // moveableDirections is not emptied: a second call adds to it.
    auto add = [&](bool allowed, const std::vector<Vector2>& points, Vector2 direction) {
        if (!allowed) return;
        spawnPoints.insert(spawnPoints.end(), points.begin(), points.end());
        moveableDirections.push_back(direction);
    };
    add(allowTop, topPoints, kTop);
    add(allowBot, bottomPoints, kBottom);
    add(allowRight, rightPoints, kRight);
    add(allowLeft, leftPoints, kLeft);
}

Camera* SpawnEnemyScreen::ViewCamera() const { return mainCamera ? mainCamera : Camera::main(); }

Vector2 SpawnEnemyScreen::GetRandomSpawnPoint() {
    if (spawnPoints.empty()) return {};
    // The draw is over markers, not edges, so an edge with more markers is picked more often. The
    // check above keeps the range from being zero.
    randomIndex = int(Random::Global().Below(uint32_t(spawnPoints.size())));
    Vector2 marker = spawnPoints[size_t(randomIndex)];
    Camera* camera = ViewCamera();
    // Converted at the moment of the call, so the same marker gives a new world point once the
    // camera has moved.
    tempPoint = camera ? camera->ViewportToWorldPoint(marker) : Vector2{};
    return tempPoint;
}

Vector2 SpawnEnemyScreen::GetCenter() const {
    Camera* camera = ViewCamera();
    return camera ? camera->transform().position() : Vector2{};
}

// Works from the hero rather than the camera: with the hero at (3, 4), distance 10 and the top
// edge drawn, the result is (3, 14).
Vector2 SpawnEnemyScreen::GetRandomPointFarFromPlayer(float distance) {
    if (moveableDirections.empty()) return {};
    Vector2 direction = moveableDirections[Random::Global().Below(uint32_t(moveableDirections.size()))];
    PlayerBase* hero = nullptr;
    if (auto* m = GameplayManager::Instance()) hero = m->Player();
    // Falls back to the current hero when there is no manager or it has no player; with neither,
    // the offset is taken from the origin.
    if (!hero) hero = PlayerBase::Current();
    Vector2 from = hero ? hero->transform().position() : Vector2{};
    return from + direction * distance;
}

} // namespace horde
