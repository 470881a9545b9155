#pragma once
// Drop tables: what a dying foe or a broken wooden chest leaves behind. One
// draw picks at most one pickup: a number in [0, 100] is walked through the
// entries' chances in order, and the first entry whose running sum reaches it
// drops; a table adding up to less than 100 drops nothing the rest of the time.
//
// The tables live in data/drops.json, by owner:
//
//     { "tables": { "SCR001": { "spread": 1, "itemDropList": [
//                       { "itemType": "EXP_Green_S", "dropChancePercent": 70 },
//                       { "itemType": "Coin", "dropChancePercent": 3 } ] },
//                   "Chest_Wood": { ... }, "MBS001": { ... }, "Boss_Chest": { ... } } }
//
// SCR001..SCR008 are the common enemies, MBS001..MBS010 the mini-bosses,
// Chest_Wood the wooden chest, and the Boss_ tables the ones every boss carries.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foes/IDropItem.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/data/DataTable.h"
#include "spawning/ItemType.h"

namespace horde {

class GameObject;
class Poolable;

struct ItemDrop {
    ItemType itemType = ItemType::EXP_Green_S;
    float dropChancePercent = 0;
};

// Reads an ItemType by its name ("EXP_Green_S"), recording an error for any other text.
ItemType ReadItemType(const DataReader& r);

struct DropTable {
    std::vector<ItemDrop> itemDropList;
    float spread = 1;
};

class DropTables {
public:
    static constexpr const char* kFile = "drops.json";
    // The tables a complete file must hold.
    static const std::vector<std::string>& RequiredNames();

    std::map<std::string, DropTable, std::less<>> tables;

    const DropTable* Find(std::string_view name) const;

    static DropTables& Global();
    static std::vector<DataError> Read(const DataFile& file, DropTables& into);
};

// data/drops.json, checked as "drops".
extern const DataTable<DropTables> kDropTables;

class DropItem : public Component, public IDropItem {
public:
    // [SECTION] Configuration
    std::vector<ItemDrop> itemDropList;
    float spread = 1; // how far from the owner a drop may land on each axis

    // [SECTION] State of the last draw
    float randomPercent = 0;
    Vector2 randomPosition;

    // One draw on the table: places at most one pickup near the owner.
    void Drop() override;
    // The entry a draw of r picks (the first whose running sum reaches r); nullptr for none.
    const ItemDrop* Pick(float r) const;
    // Places one pickup of that kind within spread of the owner; nullptr when
    // the kind is outside the list or has no pool.
    Poolable* SpawnItem(ItemType itemType);

    void SetTable(const DropTable& table);
    // Adds a DropItem with the named table of DropTables::Global() (an empty
    // table, and one log line, when there is no such table).
    static DropItem* AddTo(GameObject& owner, std::string_view tableName);
};

} // namespace horde
