/*
 * Reads the boss file into a BossTable and copies a record's stats onto a boss. BossTable::Read
 * puts defaults in place, then walks the arena, the bosses and the mini-bosses, reporting problems
 * on the readers as it goes and returning them together at the end. RequiredBossNumbers ties each
 * kind to the names its skills read, and ReadNumbers checks the record against that list. Records
 * are indexed by the value of their BossType, so those values must run from 0 to kBossTypeCount -
 * 1 without gaps.
 */
#include "foes/BossData.h"

#include "foes/BossNumbers.h"

#include <algorithm>

#include "foes/BossBase.h"
#include "platform/data/DataCatalog.h"

namespace horde {

namespace {

BossType KindAt(std::size_t i) { return BossType(int(i)); }

void ReadNumbers(DataReader r, BossRecord& b) {
    b.numbers.clear();
    if (!r.ExpectObject()) return;
    r.ForEachField([&](const std::string& name, DataReader n) { b.numbers.emplace_back(name, n.Float()); });
    // Relies on b.type, which Defaults sets before any record is read. Only absent names are
    // reported here; a name that is not on the list is stored without an error.
    for (std::string_view name : RequiredBossNumbers(b.type))
        if (!b.HasNumber(name)) r.Error("missing number " + DataQuote(name) + ", which the boss's skills read");
}

void ReadDrops(DataReader r, BossRecord& b) {
    b.drops.clear();
    r.ForEach([&](DataReader d) {
        std::string name = d.String();
        // The message is only for a real string that is empty; an empty name is not stored,
        // whatever led to it.
        if (d.IsString() && name.empty()) d.Error("must not be empty");
        if (!name.empty()) b.drops.push_back(std::move(name));
    });
}

void ReadBoss(DataReader r, BossRecord& b) {
    if (!r.ExpectObject()) return;
    // A field read below must also be listed here, or files that use it are refused.
    r.AllowOnly({"hpScaleValue", "attackSpeed", "attackDamage", "moveSpeed", "cd", "skill1Damage", "skill2Damage",
                 "skill3Damage", "stopDistance", "radius", "mass", "sprite", "bodySize", "drops", "numbers"});
    b.hpScaleValue = r.Field("hpScaleValue").FloatAtLeast(0, b.hpScaleValue);
    // Above 0, not merely at least 0, because the delay between contact hits is 1 divided by this
    // value.
    b.attackSpeed = r.Field("attackSpeed").FloatAbove(0, b.attackSpeed);
    b.attackDamage = r.Field("attackDamage").FloatAtLeast(0, b.attackDamage);
    b.moveSpeed = r.Field("moveSpeed").FloatAtLeast(0, b.moveSpeed);
    b.cd = r.Field("cd").FloatAtLeast(0, b.cd);
    b.skill1Damage = r.Field("skill1Damage").FloatAtLeast(0, b.skill1Damage);
    b.skill2Damage = r.Field("skill2Damage").FloatAtLeast(0, b.skill2Damage);
    b.skill3Damage = r.Field("skill3Damage").FloatAtLeast(0, b.skill3Damage);
    b.stopDistance = r.Field("stopDistance").FloatAtLeast(0, b.stopDistance);
    b.radius = r.Field("radius").FloatAbove(0, b.radius);
    // The one field here that may be left out; the record then keeps its default mass.
    b.mass = r.Optional("mass").FloatAbove(0, b.mass);
    DataReader sprite = r.Field("sprite");
    b.sprite = sprite.String(b.sprite);
    if (sprite.IsString() && b.sprite.empty()) sprite.Error("must not be empty");
    DataReader size = r.Field("bodySize");
    Vector2 bodySize = size.Vec2(b.bodySize);
    // A size such as [2.2, 0] is reported and the default stays. The Exists test keeps an absent
    // field from also being reported as a bad size.
    if (size.Exists() && (bodySize.x <= 0 || bodySize.y <= 0))
        size.Error("both sides must be greater than 0, got " + size.Describe());
    else
        b.bodySize = bodySize;
    ReadDrops(r.Field("drops"), b);
    ReadNumbers(r.Field("numbers"), b);
}

void ReadArena(DataReader r, BossArenaData& a) {
    if (!r.ExpectObject()) return;
    r.AllowOnly({"size", "wallThickness"});
    DataReader size = r.Field("size");
    // Read into a local first, so a refused size such as [28, 3] leaves the default arena in
    // place. Exactly 4 is accepted.
    Vector2 s = size.Vec2(a.size);
    // Smaller than a few hero widths and the fight has no room; the walls
    // would also start on top of the hero.
    if (size.Exists() && (s.x < 4 || s.y < 4))
        size.Error("both sides must be at least 4, got " + size.Describe());
    else
        a.size = s;
    a.wallThickness = r.Field("wallThickness").FloatAbove(0, a.wallThickness);
}

} // namespace

// Each boss's class adds here the names of the numbers it reads from its
// record, so a record without one is refused at start-up instead of
// playing a skill with 0.
std::vector<std::string_view> RequiredBossNumbers(BossType type) {
    switch (type) {
    case BossType::GBS001:
        return BossNumberNames(kBossGBS001NumberFields);
    case BossType::GBS002:
        return BossNumberNames(kBossGBS002NumberFields);
    case BossType::GBS003:
        return BossNumberNames(kBossGBS003NumberFields);
    case BossType::GBS004:
        return BossNumberNames(kBossGBS004NumberFields);
    case BossType::GBS005:
        return BossNumberNames(kBossGBS005NumberFields);
    case BossType::GBS006:
        return BossNumberNames(kBossGBS006NumberFields);
    }
    // Reached only by a value outside the kinds above; it requires no numbers.
    return {};
}

float BossRecord::Number(std::string_view name) const {
    // The first match wins if a name is stored twice.
    for (const auto& [key, value] : numbers)
        if (key == name) return value;
    // A stored 0 looks the same as a missing name; HasNumber tells them apart.
    return 0;
}

bool BossRecord::HasNumber(std::string_view name) const {
    return std::any_of(numbers.begin(), numbers.end(), [&](const auto& n) { return n.first == name; });
}

std::array<BossRecord, kBossTypeCount> BossTable::Defaults() {
    std::array<BossRecord, kBossTypeCount> bosses;
    for (std::size_t i = 0; i < bosses.size(); ++i) {
        bosses[i].type = KindAt(i);
        bosses[i].templateName = "Boss_" + std::string(BossTypeName(KindAt(i)));
    }
    return bosses;
}

BossTable& BossTable::Global() { return kBossTable.Global(); }

const BossRecord& BossTable::Find(BossType type) const {
    int i = int(type);
    // A value outside the enum's range gets the first record instead of reading past the array.
    return bosses[std::size_t(i >= 0 && i < kBossTypeCount ? i : 0)];
}

std::vector<DataError> BossTable::Read(const DataFile& file, BossTable& into) {
    // Starting from defaults means nothing from an earlier read survives in a field this file
    // leaves out.
    into.arena = BossArenaData{};
    into.bosses = Defaults();
    into.miniBosses = MiniBossDefaults();
    DataReader root = file.Root();
    root.AllowOnly({"arena", "bosses", "miniBosses"});
    ReadArena(root.Field("arena"), into.arena);
    DataReader bosses = root.Field("bosses");
    std::array<bool, kBossTypeCount> seen{};
    bosses.ForEachField([&](const std::string& id, DataReader r) {
        if (std::optional<BossType> type = BossTypeFromName(id)) {
            // Marked before the record is read, so a boss with a faulty record gets that record's
            // errors and not a "missing boss" as well.
            seen[std::size_t(*type)] = true;
            ReadBoss(r, into.bosses[std::size_t(*type)]);
            return;
        }
        r.Error("unknown boss " + DataQuote(id) + ", expected one of \"GBS001\" ... \"GBS006\"");
    });
    // Skipped when "bosses" is not an object, where the loop would only add one "missing boss"
    // error per kind.
    if (bosses.IsObject())
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (!seen[i]) bosses.Error("missing boss \"" + std::string(BossTypeName(KindAt(i))) + "\"");
    ReadMiniBossRecords(root.Field("miniBosses"), into.miniBosses);
    // With errors, the table may be partly filled; whether it is taken is decided by kBossTable's
    // onError setting, not here.
    return file.Errors();
}

// The array is assigned over element by element, never replaced, so the
// templates' pointers into it stay good.
constexpr DataTable<BossTable> kBossTable{
    .name = "bosses", .file = BossTable::kFile, .read = BossTable::Read, .onError = DataTableOnError::KeepPrevious};

const BossRecord& BossRecordOf(BossType type) { return BossTable::Global().Find(type); }

// maxHP is not set here: BossBase::Start works it out from hpScaleValue and the hero's level, so
// the record must be applied before Start runs. Radius, mass, sprite, body size and drops are not
// applied here either.
void ApplyBossRecord(const BossRecord& record, BossBase& boss) {
    boss.type = record.type;
    boss.hpScaleValue = record.hpScaleValue;
    boss.attackSpeed.SetBaseValue(record.attackSpeed);
    boss.attackDamage.SetBaseValue(record.attackDamage);
    boss.moveSpeed.SetBaseValue(record.moveSpeed);
    boss.cd.SetBaseValue(record.cd);
    boss.skill1Damage.SetBaseValue(record.skill1Damage);
    boss.skill2Damage.SetBaseValue(record.skill2Damage);
    boss.skill3Damage.SetBaseValue(record.skill3Damage);
    boss.stopDistance = record.stopDistance;
}

} // namespace horde
