#include "home/Data_Map.h"

namespace horde {

namespace {
// A negative value still lands on an entry, as the positive one would wrap.
size_t Wrap(int value, size_t count) {
    long n = long(count);
    return size_t(((long(value) % n) + n) % n);
}
} // namespace

Model_Item_Map Data_Map::Get_Model_Item_Map(int id) const {
    if (m_All_Data_Map.empty()) return {};
    return m_All_Data_Map[Wrap(id, m_All_Data_Map.size())];
}

Data_Map Data_Map::FromMaps(const MapData& maps) {
    Data_Map data;
    for (const Map& m : maps.maps)
        data.m_All_Data_Map.push_back({.id_Map = m.id_Map,
                                       .isLock = m.isLock,
                                       .type_Map = m.type_Map,
                                       .name_Map = m.name,
                                       .characterPosition = m.characterPosition,
                                       .unlockTime = m.unlockTime});
    return data;
}

std::string Data_Sprite_Home::Get_Icon_Map(Type_Map type_Map) const {
    if (m_All_Icon_Map.empty()) return {};
    return m_All_Icon_Map[Wrap(int(type_Map), m_All_Icon_Map.size())];
}

const Data_Sprite_Home& Data_Sprite_Home::Global() {
    static const Data_Sprite_Home icons{{"home_island_1", "home_island_2", "home_island_3", "home_island_4",
                                         "home_island_5", "home_island_6", "home_island_7", "home_island_8",
                                         "home_island_9", "home_island_10"}};
    return icons;
}

std::vector<DataError> HomeSettings::Read(const DataFile& file, HomeSettings& into) {
    DataReader root = file.Root();
    root.AllowOnly({"reviveCoinPrice", "slideSeconds"});
    into.reviveCoinPrice = root.Field("reviveCoinPrice").IntInRange(1, 1000000, into.reviveCoinPrice);
    // Slower than this and the player waits on every map; 0 would be a jump, which the slide code does not expect.
    into.slideSeconds = root.Field("slideSeconds").FloatInRange(0.05f, 3, into.slideSeconds);
    return file.Errors();
}

constexpr DataTable<HomeSettings> kHomeSettings{.name = "home", .file = "home.json", .read = HomeSettings::Read};

} // namespace horde
