#pragma once
// The fixed ground block: nine tiles (MapController) made once, the eight
// outer ones moved around whichever tile the hero is nearest to once the hero
// leaves the current one. Checked on a repeating call, not every frame.
#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace horde {

class GameplayManager;
class MapController;

class MapLoop : public Component {
public:
    static constexpr InvokeName kCheckMap{"CheckMap"};
    static constexpr float kDefaultUpdateRate = 0.5f;

    MapLoop();

    // [SECTION] Configuration (set by the scene builder)
    Vector2 configVector{20, 20};               // the tile size
    std::string mapTemplate;                    // template making one MapController tile
    GameplayManager* gameplayManager = nullptr; // the shared run manager when not set
    float updateRate = kDefaultUpdateRate;      // seconds between checks

    // [SECTION] State
    std::vector<MapController*> maps;  // the nine tiles, by index
    std::array<Vector2, 9> directions; // each index's offset, in tiles
    int currentMapIndex = 0;
    float distanceFromCurrentMapToPlayer = 0;

    // [SECTION] Life-cycle
    void Start() override;

    // [SECTION] Operations
    // Moves the block when the hero has left the current tile (its border counts as inside).
    void CheckMap();
    // The tile nearest the hero; the lowest index wins a tie.
    int FindNearestMapIndex() const;
    // Places the eight other tiles, in index order, at offsets 1 to 8 around the tile `current`.
    void MoveMapAround(int current);

private:
    Vector2 HeroPosition(bool& found) const;
};

} // namespace horde
