// The mini-boss records of data/bosses.json ("miniBosses"), beside the bosses'
// in the same table: the shared stats of every kind, its body and looks, and
// the numbers of its own skill, each checked against the bounds its skill
// needs.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "foes/BossData.h"
#include "foes/MiniBossBase.h"

namespace horde {

namespace {

// The enum's int values double as array indices, so record i belongs to the kind whose value is i;
// the values have to run from 0 to kMiniBossTypeCount - 1 without gaps.
MiniBossType KindAt(std::size_t i) { return MiniBossType(int(i)); }

// One number a kind's skill reads: its name and the least value that makes sense.
struct SkillNumber {
    std::string_view name;
    float min = 0;
    bool above = false; // strictly greater than min
    // Wins over `above`: ReadNumbers tests it first and then asks for an integer of at least
    // int(min).
    bool whole = false; // a count
};

// The skill numbers of each kind, in the order the kinds are listed. Keep
// these in step with what the kinds' templates read (app/MiniBossTemplates.cpp).
std::vector<SkillNumber> SkillNumbersOf(MiniBossType type) {
    switch (type) {
    case MiniBossType::MBS001: // aura
        return {{"skillRate", 0, true}, {"auraRadius", 0, true}};
    case MiniBossType::MBS003: // slam
        return {{"slamDelay", 0}, {"slamRadius", 0, true}, {"markerGrowSeconds", 0, true}};
    case MiniBossType::MBS004: // aimed dash
        return {{"skill1DashForce", 0}, {"aimSeconds", 0}, {"aimLength", 0, true}};
    case MiniBossType::MBS005: // fan of flames
        return {{"fireNumberMax", 1, false, true},
                {"fireRate", 0, true},
                {"fireAngle", 0},
                {"fireSpeed", 0},
                {"fireLife", 0, true},
                {"fireDelay", 0}};
    case MiniBossType::MBS006: // charge
        return {{"skill1DashForce", 0}, {"chargeDelay", 0}};
    // An empty list has two effects: ReadMiniBoss lets "numbers" be left out, and ReadNumbers
    // reports whatever name is given there.
    default:
        return {};
    }
}

// Needs m.type set beforehand, as it picks the list of wanted numbers. The old numbers are dropped
// before the object check, so a reader that holds no object leaves the list empty and Number()
// answers 0 for every name.
void ReadNumbers(DataReader r, MiniBossRecord& m) {
    m.numbers.clear();
    if (!r.ExpectObject()) return;
    const std::vector<SkillNumber> wanted = SkillNumbersOf(m.type);
    r.ForEachField([&](const std::string& name, DataReader n) {
        auto found = std::find_if(wanted.begin(), wanted.end(), [&](const SkillNumber& s) { return s.name == name; });
        // An unknown name is reported with the names that would be right and is not stored: for
        // MBS006 the message lists skill1DashForce and chargeDelay, for MBS002 it says "none".
        if (found == wanted.end()) {
            std::string known;
            for (const SkillNumber& s : wanted)
                known += (known.empty() ? "" : ", ") + DataQuote(s.name);
            n.Error("unknown number: " + std::string(MiniBossTypeName(m.type)) + "'s skill reads " +
                    (known.empty() ? "none" : known));
            return;
        }
        // Three kinds of bound: fireNumberMax takes whole numbers from 1 up, auraRadius must be
        // more than 0, and slamDelay may be exactly 0.
        float value = found->whole   ? float(n.IntAtLeast(int(found->min)))
                      : found->above ? n.FloatAbove(found->min)
                                     : n.FloatAtLeast(found->min);
        m.numbers.emplace_back(name, value);
    });
    // The loop above sees only the names that are present, so missing ones need this second pass
    // over the wanted list.
    for (const SkillNumber& s : wanted)
        if (!r.Has(s.name)) r.Error("missing number " + DataQuote(s.name) + ", which the mini-boss's skill reads");
}

// The record must already carry its type, which decides the skill numbers it needs. The single
// fields come first, and the checks that weigh one value against another come last.
void ReadMiniBoss(DataReader r, MiniBossRecord& m) {
    if (!r.ExpectObject()) return;
    r.AllowOnly({"hpScaleValue", "speed", "damage", "attackSpeed", "skill1Range", "skill1CD", "skill1CastTime",
                 "skill1Damage", "skillBulletSpeed", "radius", "mass", "linearDrag", "bodySize", "sprite", "halo",
                 "numbers"});
    m.hpScaleValue = r.Field("hpScaleValue").FloatAbove(0, m.hpScaleValue);
    m.speed = r.Field("speed").FloatAtLeast(0, m.speed);
    m.damage = r.Field("damage").FloatAtLeast(0, m.damage);
    m.attackSpeed = r.Field("attackSpeed").FloatAbove(0, m.attackSpeed);
    m.skill1Range = r.Field("skill1Range").FloatAtLeast(0, m.skill1Range);
    m.skill1CD = r.Field("skill1CD").FloatAtLeast(0, m.skill1CD);
    // Read before the numbers, because the check at the end holds aimSeconds and chargeDelay
    // against it.
    m.skill1CastTime = r.Field("skill1CastTime").FloatAbove(0, m.skill1CastTime);
    m.skill1Damage = r.Field("skill1Damage").FloatAtLeast(0, m.skill1Damage);
    m.skillBulletSpeed = r.Field("skillBulletSpeed").FloatAbove(0, m.skillBulletSpeed);
    m.radius = r.Field("radius").FloatAbove(0, m.radius);
    m.mass = r.Field("mass").FloatAbove(0, m.mass);
    m.linearDrag = r.Field("linearDrag").FloatAtLeast(0, m.linearDrag);
    // Read into a local first, so that a size with a side of 0 or less is refused as a whole:
    // {1.5, 0} gives an error and the record keeps the size it had.
    DataReader size = r.Field("bodySize");
    Vector2 bodySize = size.Vec2(m.bodySize);
    if (size.Exists() && (bodySize.x <= 0 || bodySize.y <= 0))
        size.Error("both sides must be greater than 0, got " + size.Describe());
    else
        m.bodySize = bodySize;
    // Both names take the same path through a pointer to their member. The IsString test keeps a
    // value of another type from being reported as empty too.
    for (auto [name, into] : {std::pair{"sprite", &m.sprite}, {"halo", &m.halo}}) {
        DataReader field = r.Field(name);
        *into = field.String(*into);
        if (field.IsString() && into->empty()) field.Error("must not be empty");
    }
    // A kind whose skill reads no numbers of its own may leave them out.
    DataReader numbers = SkillNumbersOf(m.type).empty() ? r.Optional("numbers") : r.Field("numbers");
    // Has to run before the check below, which reads the values back through m.Number. That check
    // is strict: with a skill1CastTime of 0.5, an aimSeconds of 0.5 is refused and 0.4 passes.
    // Kinds without either name skip it.
    ReadNumbers(numbers, m);
    // A dash or charge that would start after the cast is over would run
    // while the mini-boss walks again: the walk would cancel it at once.
    for (std::string_view late : {"aimSeconds", "chargeDelay"})
        if (numbers.Has(late) && m.Number(late) >= m.skill1CastTime)
            numbers.Field(late).Error("must be shorter than skill1CastTime (" + numbers.Field(late).Describe() +
                                      " >= " + r.Field("skill1CastTime").Describe() + ")");
}

} // namespace

// The views stay valid after the temporary list is gone, because they point at the string literals
// in SkillNumbersOf.
std::vector<std::string_view> MiniBossNumberNames(MiniBossType type) {
    std::vector<std::string_view> names;
    for (const SkillNumber& s : SkillNumbersOf(type))
        names.push_back(s.name);
    return names;
}

// A name that is not in the list gives 0, which a caller cannot tell from a stored 0.
float MiniBossRecord::Number(std::string_view name) const {
    for (const auto& [key, value] : numbers)
        if (key == name) return value;
    return 0;
}

// Sets the two things the JSON cannot: the type, which ReadMiniBoss relies on, and the template
// name, such as "MiniBoss_MBS004". A "templateName" field in the data is not among the allowed
// ones.
std::array<MiniBossRecord, kMiniBossTypeCount> MiniBossDefaults() {
    std::array<MiniBossRecord, kMiniBossTypeCount> records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].type = KindAt(i);
        records[i].templateName = "MiniBoss_" + std::string(MiniBossTypeName(KindAt(i)));
    }
    return records;
}

// Expects records that already have their types, as MiniBossDefaults makes them, and fills them in
// place.
void ReadMiniBossRecords(DataReader r, std::array<MiniBossRecord, kMiniBossTypeCount>& into) {
    std::array<bool, kMiniBossTypeCount> seen{};
    r.ForEachField([&](const std::string& id, DataReader record) {
        if (std::optional<MiniBossType> type = MiniBossTypeFromName(id)) {
            // Marked before the record is read, so a kind whose record has errors is not reported
            // as missing as well.
            seen[std::size_t(*type)] = true;
            ReadMiniBoss(record, into[std::size_t(*type)]);
            return;
        }
        record.Error("unknown mini-boss " + DataQuote(id) + ", expected one of \"MBS001\" ... \"MBS010\"");
    });
    // Data that is no object would otherwise bring one "missing" error per kind.
    if (r.IsObject())
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (!seen[i]) r.Error("missing mini-boss \"" + std::string(MiniBossTypeName(KindAt(i))) + "\"");
}

// A type outside the table falls back to the record at index 0, so the reference is valid for any
// value.
const MiniBossRecord& BossTable::FindMiniBoss(MiniBossType type) const {
    int i = int(type);
    return miniBosses[std::size_t(i >= 0 && i < kMiniBossTypeCount ? i : 0)];
}

const MiniBossRecord& MiniBossRecordOf(MiniBossType type) { return BossTable::Global().FindMiniBoss(type); }

// Hands over the shared stats only; the record's body, looks and skill numbers are not applied
// here.
void ApplyMiniBossRecord(const MiniBossRecord& record, MiniBossBase& miniBoss) {
    miniBoss.hpScaleValue = record.hpScaleValue;
    miniBoss.speed.SetBaseValue(record.speed);
    miniBoss.damage.SetBaseValue(record.damage);
    miniBoss.attackSpeed.SetBaseValue(record.attackSpeed);
    miniBoss.attackRange.SetBaseValue(0);
    miniBoss.skill1Range = record.skill1Range;
    miniBoss.skill1CD = record.skill1CD;
    miniBoss.skill1CastTime = record.skill1CastTime;
    // The record holds a fraction but the mini-boss deals whole points. Rounding up makes 7.2 into
    // 8 and keeps a small positive damage from becoming 0.
    miniBoss.skill1Damage = CeilToInt(record.skill1Damage);
    miniBoss.skillBulletSpeed = record.skillBulletSpeed;
}

} // namespace horde
