/*
 * Keeps a three by three block of ground tiles under the hero without making new ones during the
 * run. Start builds the tiles and schedules CheckMap, which compares the hero's position with the
 * current tile and, once the hero is outside it, picks the nearest tile as current and re-lays the
 * others around it. The tiles in maps keep their index for good; their positions change, so an
 * index says nothing about where a tile lies after the first move.
 */
#include "run/MapLoop.h"

#include <cmath>
#include <limits>

#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "run/GameplayManager.h"
#include "run/MapController.h"

namespace horde {

// Entry 0 must stay the zero offset: Start puts the first current tile there, and MoveMapAround
// skips it by counting from 1.
MapLoop::MapLoop()
    : directions{Vector2{0, 0}, Vector2{0, 1},  Vector2{0, -1}, Vector2{1, 0},  Vector2{-1, 0},
                 Vector2{1, 1}, Vector2{1, -1}, Vector2{-1, 1}, Vector2{-1, -1}} {}

// [SECTION] Life-cycle

void MapLoop::Start() {
    maps.clear();
    for (size_t i = 0; i < directions.size(); ++i) {
        Vector2 local{directions[i].x * configVector.x, directions[i].y * configVector.y};
        GameObject* o = Templates::Instantiate(mapTemplate, {}, &transform());
        // A template that cannot be made still yields a bare object, so every index has a tile and
        // a MapController.
        if (!o) o = GameObject::Create("Map " + std::to_string(i), &transform());
        o->transform().SetLocalPosition(local);
        o->transform().SetLocalRotation(0);
        auto* map = o->GetComponent<MapController>();
        if (!map) map = o->AddComponent<MapController>();
        map->SetData(int(i));
        maps.push_back(map);
    }
    float rate = updateRate;
    // Written as a negation so that NaN is caught along with zero and negative rates.
    if (!(rate > 0)) {
        // A period of 0 would run the check over and over inside one frame.
        Log::Error("MapLoop: updateRate must be greater than 0; using " + std::to_string(kDefaultUpdateRate));
        rate = kDefaultUpdateRate;
    }
    InvokeRepeating(kCheckMap, rate, rate, &MapLoop::CheckMap);
}

// [SECTION] Operations

void MapLoop::CheckMap() {
    bool found = false;
    Vector2 hero = HeroPosition(found);
    if (!found || maps.empty() || currentMapIndex < 0 || size_t(currentMapIndex) >= maps.size()) return;
    Vector2 center = maps[size_t(currentMapIndex)]->transform().position();
    distanceFromCurrentMapToPlayer = Vector2::Distance(hero, center);
    // Each axis is tested against half a tile: with a size of 20 and a centre at 0, x = 10 is
    // inside and x = 10.5 is not.
    bool inside =
        std::fabs(hero.x - center.x) <= configVector.x / 2 && std::fabs(hero.y - center.y) <= configVector.y / 2;
    if (inside) return;
    currentMapIndex = FindNearestMapIndex();
    MoveMapAround(currentMapIndex);
}

int MapLoop::FindNearestMapIndex() const {
    bool found = false;
    Vector2 hero = HeroPosition(found);
    int best = currentMapIndex;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < maps.size(); ++i) {
        float d = Vector2::Distance(hero, maps[i]->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

void MapLoop::MoveMapAround(int current) {
    if (current < 0 || size_t(current) >= maps.size()) return;
    Vector2 center = maps[size_t(current)]->transform().position();
    size_t offset = 1;
    for (size_t i = 0; i < maps.size() && offset < directions.size(); ++i) {
        // The current tile takes no offset, so later tiles move up one: with current 3, tile 2
        // gets offset 3 and tile 4 gets offset 4.
        if (int(i) == current) continue;
        Vector2 d = directions[offset++];
        maps[i]->transform().SetPosition(center + Vector2{d.x * configVector.x, d.y * configVector.y});
    }
}

// [SECTION] Private

Vector2 MapLoop::HeroPosition(bool& found) const {
    GameplayManager* manager = gameplayManager ? gameplayManager : GameplayManager::Instance();
    PlayerBase* hero = manager ? manager->Player() : nullptr;
    if (!hero) hero = PlayerBase::Current();
    // Without a hero the returned position is the origin, a valid place, so callers need this flag
    // to tell the two apart.
    found = hero != nullptr;
    return hero ? hero->transform().position() : Vector2{};
}

} // namespace horde
