#pragma once
// What the home screen knows of the maps: one card record per map, in
// carousel order (Data_Map, taken from the map table of data/maps.json), the
// island art of each map (Data_Sprite_Home), and the home's own numbers
// (data/home.json).
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/data/DataTable.h"
#include "run/MapData.h"

namespace horde {

// [SECTION] Map cards

struct Model_Item_Map {
    int id_Map = 0;      // the number shown before the map's name
    bool isLock = false; // the map starts locked
    Type_Map type_Map = Type_Map::Map_1;
    std::string name_Map;      // localisation term of the map's name
    Vector2 characterPosition; // the hero figure on the card, canvas units from its centre
    int unlockTime = 0;        // total play time (seconds) at which a locked map opens

    void Add_Data(const Model_Item_Map& other) { *this = other; }
    // Locked until the player has played unlockTime seconds over all runs.
    bool IsLocked(int playSeconds) const { return isLock && playSeconds < unlockTime; }
};

class Data_Map {
public:
    std::vector<Model_Item_Map> m_All_Data_Map;

    const std::vector<Model_Item_Map>& Get_All_Data_Map() const { return m_All_Data_Map; }
    // The entry at (value modulo the list length); an empty record when the list is empty.
    Model_Item_Map Get_Model_Item_Map(int id) const;
    Model_Item_Map Get_Model_Item_Map(Type_Map type_Map) const { return Get_Model_Item_Map(int(type_Map)); }

    // The cards of the maps in the table, in its order.
    static Data_Map FromMaps(const MapData& maps);
};

class Data_Sprite_Home {
public:
    std::vector<std::string> m_All_Icon_Map; // sprite names, one per Type_Map

    // The sprite at (type modulo the array length); "" when there is none.
    std::string Get_Icon_Map(Type_Map type_Map) const;

    // The islands of data/sprites/home.json.
    static const Data_Sprite_Home& Global();
};

// [SECTION] The home's numbers

struct HomeSettings {
    int reviveCoinPrice = 500; // coins one revive coin costs in the shop
    float slideSeconds = 1;    // how long the carousel takes to slide to the next map

    static std::vector<DataError> Read(const DataFile& file, HomeSettings& into);
};
// data/home.json, checked as "home".
extern const DataTable<HomeSettings> kHomeSettings;

} // namespace horde
