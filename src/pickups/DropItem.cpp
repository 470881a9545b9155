/*
 * Loads the drop tables and rolls pickups from them. DropTables::Read fills the tables from the
 * data file and collects mistakes as errors instead of stopping at the first, and kDropTables ties
 * that reader to its file. AddTo copies one table into a DropItem, so a later change to the tables
 * does not reach components that already exist. Drop draws a number, Pick turns it into an entry,
 * and SpawnItem takes the pickup from its pool and places it.
 */
#include "pickups/DropItem.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/data/DataCatalog.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Tables

const std::vector<std::string>& DropTables::RequiredNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= 8; ++i)
            n.push_back("SCR00" + std::to_string(i));
        // Numbers are padded to three digits, so the tenth name needs its own case: MBS009 is
        // followed by MBS010.
        for (int i = 1; i <= 10; ++i)
            n.push_back(i < 10 ? "MBS00" + std::to_string(i) : "MBS010");
        n.push_back("Chest_Wood");
        n.push_back("Boss_Chest");
        n.push_back("Boss_Exp");
        n.push_back("Boss_Coin");
        return n;
    }();
    return names;
}

const DropTable* DropTables::Find(std::string_view name) const {
    auto it = tables.find(name);
    return it == tables.end() ? nullptr : &it->second;
}

DropTables& DropTables::Global() { return kDropTables.Global(); }

ItemType ReadItemType(const DataReader& r) {
    std::string name = r.String();
    if (auto t = ItemTypeFromName(name)) return *t;
    if (r.IsString()) {
        std::string all;
        for (ItemType t : kAllItemTypes)
            all += (all.empty() ? "\"" : ", \"") + std::string(ItemTypeName(t)) + "\"";
        r.Error("expected one of " + all + ", got \"" + name + "\"");
    }
    // A valid kind is returned even after an error, so the reader can go on and report further
    // mistakes in the same pass.
    return ItemType::EXP_Green_S;
}

std::vector<DataError> DropTables::Read(const DataFile& file, DropTables& into) {
    // Reading again starts from nothing, so a table dropped from the file does not linger.
    into.tables.clear();
    DataReader root = file.Root();
    root.AllowOnly({"tables"});
    DataReader tables = root.Field("tables");
    tables.ForEachField([&](const std::string& name, DataReader t) {
        t.AllowOnly({"spread", "itemDropList"});
        DropTable table;
        table.spread = t.Optional("spread").FloatAtLeast(0, 1);
        float total = 0;
        t.Field("itemDropList").ForEach([&](DataReader e) {
            e.AllowOnly({"itemType", "dropChancePercent"});
            ItemDrop d;
            d.itemType = ReadItemType(e.Field("itemType"));
            d.dropChancePercent = e.Field("dropChancePercent").FloatInRange(0, 100, 0);
            total += d.dropChancePercent;
            table.itemDropList.push_back(d);
        });
        // The small margin lets chances meant to total exactly 100 pass despite float rounding. A
        // table over the limit is reported but still stored.
        if (total > 100.0001f)
            t.Field("itemDropList").Error("the chances add up to " + std::to_string(total) + ", more than 100");
        into.tables[name] = std::move(table);
    });
    // Without this test a wrongly typed "tables" value would also bring 22 missing-table errors.
    if (tables.IsObject())
        for (const std::string& name : RequiredNames())
            if (!into.Find(name)) tables.Error("missing table \"" + name + "\"");
    return file.Errors();
}

// The extern declaration in the header gives this constant external linkage; on its own, a
// constexpr object would be private to one source file.
constexpr DataTable<DropTables> kDropTables{.name = "drops", .file = DropTables::kFile, .read = DropTables::Read};

// [SECTION] The component

void DropItem::SetTable(const DropTable& table) {
    itemDropList = table.itemDropList;
    spread = table.spread;
}

DropItem* DropItem::AddTo(GameObject& owner, std::string_view tableName) {
    auto* drop = owner.AddComponent<DropItem>();
    if (const DropTable* table = DropTables::Global().Find(tableName))
        drop->SetTable(*table);
    else
        Log::Error("DropItem: data/drops.json has no table \"" + std::string(tableName) + "\"; " + owner.name() +
                   " drops nothing");
    return drop;
}

// With chances 70 and 3, a draw of 70 picks the first entry, 72 the second (running sum 73), and
// 80 passes both and picks nothing.
const ItemDrop* DropItem::Pick(float r) const {
    float sum = 0;
    for (const ItemDrop& d : itemDropList) {
        sum += d.dropChancePercent;
        if (r <= sum) return &d;
    }
    return nullptr;
}

void DropItem::Drop() {
    randomPercent = Random::Global().Range(0.0f, 100.0f);
    if (const ItemDrop* d = Pick(randomPercent)) SpawnItem(d->itemType);
}

Poolable* DropItem::SpawnItem(ItemType itemType) {
    // Refused before the two draws below, so a kind outside the list does not advance the shared
    // random sequence.
    if (!IsValidItemType(itemType)) return nullptr;
    float x = Random::Global().Range(-spread, spread);
    float y = Random::Global().Range(-spread, spread);
    // The axes are drawn separately, so drops fill a square: with spread 1 a corner lies about
    // 1.41 units from the owner.
    randomPosition = transform().position() + Vector2{x, y};
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->GetItemPool(itemType) : nullptr;
    Poolable* item = pool ? pool->Get() : nullptr;
    if (item) item->transform().SetPosition(randomPosition);
    return item;
}

} // namespace horde
