/*
 * Turns the pool file into a PoolTable. Single pools are looked up by the Spawner's own names, map
 * pools are taken in file order, and both share the reading of template and sizes. Problems are
 * recorded on the file and returned together at the end, so a bad entry does not keep later ones
 * from being read.
 */
#include "spawning/PoolData.h"

#include <algorithm>
#include <map>

#include "platform/data/DataCatalog.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

void ReadSizes(const DataReader& r, PoolSettings& s) {
    s.templateName = r.Field("template").String();
    // Limited to a template that is present and really a string, so a missing or mistyped one does
    // not get the empty-text message.
    if (r.Has("template") && s.templateName.empty() && r.Field("template").IsString())
        r.Field("template").Error("expected a template name, got an empty string");
    s.defaultCapacity = r.Field("defaultCapacity").IntAtLeast(0, 10);
    s.maxSize = r.Field("maxSize").IntAtLeast(1, 10000);
}

} // namespace

PoolTable& PoolTable::Global() { return kPoolTable.Global(); }

std::vector<DataError> PoolTable::Read(const DataFile& file, PoolTable& into) {
    // Emptied first, so reading into a table already filled replaces its entries instead of adding
    // to them.
    into.pools.clear();
    into.mapPools.clear();
    DataReader root = file.Root();
    root.AllowOnly({"pools", Spawner::kMapPoolsKey});

    DataReader pools = root.Field("pools");
    if (pools.IsObject()) {
        std::vector<std::string_view> known = Spawner::PoolNames();
        // The loop further down asks only for Spawner names, so a misspelt key would go unnoticed
        // without this pass.
        for (const std::string& key : pools.Keys())
            if (std::find(known.begin(), known.end(), key) == known.end())
                pools.Field(key).Error("unknown pool (not a Spawner pool)");
    }
    for (std::string_view name : Spawner::PoolNames()) {
        DataReader p = pools.Field(name);
        // A pool absent from the file gets no entry, and Find then returns nullptr for its name.
        if (!p.Exists()) continue;
        p.AllowOnly({"template", "kind", "defaultCapacity", "maxSize", "timeForCheckPool"});
        PoolSettings s;
        s.name = std::string(name);
        s.kind =
            p.Field("kind").OneOf<PoolKind>({{"pool", PoolKind::Pool}, {"creep", PoolKind::Creep}}, PoolKind::Pool);
        ReadSizes(p, s);
        if (p.Has("timeForCheckPool")) {
            if (s.kind == PoolKind::Creep)
                s.timeForCheckPool = p.Field("timeForCheckPool").FloatAbove(0, 300);
            else if (p.Field("kind").String() == "pool") // not also for a kind already reported
                p.Field("timeForCheckPool")
                    .Error("only creep pools are checked for idleness; remove it or use kind \"creep\"");
        }
        into.pools.push_back(std::move(s));
    }

    std::map<std::string, std::string> guidOwner;
    root.Field(Spawner::kMapPoolsKey).ForEach([&](std::size_t i, DataReader m) {
        m.AllowOnly({"template", "guid", "defaultCapacity", "maxSize"});
        PoolSettings s;
        s.name = std::string(Spawner::kMapPoolsKey) + "[" + std::to_string(i) + "]";
        ReadSizes(m, s);
        // Two entries with template "A" and no guid both end up with guid "A": the second is
        // reported as clashing with the first, yet still stored.
        s.guid = m.Optional("guid").String(s.templateName);
        if (s.guid.empty()) {
            m.Field("guid").Error("expected a guid, got an empty string");
        } else if (auto [it, fresh] = guidOwner.emplace(s.guid, s.name); !fresh) {
            // GetMapPoolByGUID would never reach this pool.
            m.Field(m.Has("guid") ? "guid" : "template")
                .Error("guid \"" + s.guid + "\" is already used by " + it->second);
        }
        into.mapPools.push_back(std::move(s));
    });
    return file.Errors();
}

constexpr DataTable<PoolTable> kPoolTable{.name = "pools", .file = PoolTable::kFile, .read = PoolTable::Read};

const PoolSettings* PoolTable::Find(std::string_view name) const {
    // Map pools are found by position, as in "mapPools[2]", not by guid.
    for (const auto* list : {&pools, &mapPools})
        for (const PoolSettings& s : *list)
            if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> PoolTable::TemplateNames() const {
    std::vector<std::string> names;
    for (const auto* list : {&pools, &mapPools})
        for (const PoolSettings& s : *list)
            if (!s.templateName.empty()) names.push_back(s.templateName);
    // unique drops only neighbouring repeats, so the sort must come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace horde
