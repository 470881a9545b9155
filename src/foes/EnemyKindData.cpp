/*
 * Turns the enemy data file into eight records, one per kind, and hands them out by type. Read
 * resets the target to the defaults, lets ReadKind overwrite each record the file names, then
 * reports the kinds it did not meet. Errors gather in the file's readers and are returned
 * together, so one load shows them all. A record's place in the array is its kind's enum value,
 * which both reading and lookup rely on.
 */
#include <algorithm>
#include <string_view>

#include "foes/EnemyKinds.h"
#include "platform/data/DataCatalog.h"

namespace horde {

namespace {

constexpr std::size_t kKindCount = 8;

// The figure every kind is drawn with also has these; a walk cycle under the
// same name would shadow one of them.
constexpr std::string_view kFixedAnimations[] = {"idle", "die"};

EnemyType KindAt(std::size_t i) { return EnemyType(int(i)); }

// Each read passes the record's present value as its fallback. Since Read has just reset the
// records, that value is the default and not one from an earlier load.
void ReadKind(DataReader r, EnemyKindData& k) {
    if (!r.ExpectObject()) return;
    r.AllowOnly({"sprite", "moveAnimationName", "maxHp", "speed", "damage", "attackSpeed", "radius", "mass",
                 "linearDrag", "bodySize", "moveStrength", "moveLength"});
    DataReader sprite = r.Field("sprite");
    k.sprite = sprite.String(k.sprite);
    // Checked only for a real string, so a missing or mistyped value does not get this message as
    // well.
    if (sprite.IsString() && k.sprite.empty()) sprite.Error("must not be empty");
    DataReader move = r.Field("moveAnimationName");
    k.moveAnimationName = move.String(k.moveAnimationName);
    if (move.IsString() && k.moveAnimationName.empty()) move.Error("must not be empty");
    if (std::find(std::begin(kFixedAnimations), std::end(kFixedAnimations), k.moveAnimationName) !=
        std::end(kFixedAnimations))
        move.Error("must differ from the figure's " + DataQuote(k.moveAnimationName) + " animation");

    k.maxHp = r.Field("maxHp").FloatAbove(0, k.maxHp);
    k.speed = r.Field("speed").FloatAtLeast(0, k.speed);
    k.damage = r.Field("damage").FloatAtLeast(0, k.damage);
    k.attackSpeed = r.Field("attackSpeed").FloatAbove(0, k.attackSpeed);
    k.radius = r.Field("radius").FloatAbove(0, k.radius);
    k.mass = r.Field("mass").FloatAbove(0, k.mass);
    k.linearDrag = r.Field("linearDrag").FloatAtLeast(0, k.linearDrag);
    DataReader size = r.Field("bodySize");
    Vector2 bodySize = size.Vec2(k.bodySize);
    // A size such as [0.78, 0] is reported and the record keeps its former size. An absent field
    // skips this error, since bodySize then holds the fallback.
    if (size.Exists() && (bodySize.x <= 0 || bodySize.y <= 0))
        size.Error("both sides must be greater than 0, got " + size.Describe());
    else
        k.bodySize = bodySize;
    k.moveStrength = r.Field("moveStrength").FloatAtLeast(0, k.moveStrength);
    k.moveLength = r.Field("moveLength").FloatAbove(0, k.moveLength);
}

} // namespace

std::array<EnemyKindData, 8> EnemyKindTable::Defaults() {
    std::array<EnemyKindData, kKindCount> kinds;
    for (std::size_t i = 0; i < kKindCount; ++i) {
        kinds[i].type = KindAt(i);
        kinds[i].templateName = "Enemy_" + std::string(EnemyTypeName(KindAt(i)));
    }
    return kinds;
}

EnemyKindTable& EnemyKindTable::Global() { return kEnemyKindTable.Global(); }

// Changes `into` even when it returns errors, so the caller must look at the result before using
// the table.
std::vector<DataError> EnemyKindTable::Read(const DataFile& file, EnemyKindTable& into) {
    into.kinds = Defaults();
    DataReader root = file.Root();
    root.AllowOnly({"kinds"});
    DataReader kinds = root.Field("kinds");
    std::array<bool, kKindCount> seen{};
    kinds.ForEachField([&](const std::string& id, DataReader r) {
        for (std::size_t i = 0; i < kKindCount; ++i)
            if (EnemyTypeName(KindAt(i)) == id) {
                // Marked before the fields are read: a kind with bad fields is reported for those,
                // not also as missing.
                seen[i] = true;
                ReadKind(r, into.kinds[i]);
                return;
            }
        r.Error("unknown kind " + DataQuote(id) + ", expected one of \"SCR001\" ... \"SCR008\"");
    });
    // When "kinds" is absent or not an object, eight "missing kind" errors would only bury the
    // real one.
    if (kinds.IsObject())
        for (std::size_t i = 0; i < kKindCount; ++i)
            if (!seen[i]) kinds.Error("missing kind \"" + std::string(EnemyTypeName(KindAt(i))) + "\"");
    return file.Errors();
}

// The array is assigned over element by element, never replaced, so the
// templates' pointers into it stay good.
constexpr DataTable<EnemyKindTable> kEnemyKindTable{.name = "enemies",
                                                    .file = EnemyKindTable::kFile,
                                                    .read = EnemyKindTable::Read,
                                                    .onError = DataTableOnError::KeepPrevious};

const std::array<EnemyKindData, 8>& EnemyKinds() { return EnemyKindTable::Global().kinds; }

const EnemyKindData& EnemyKind(EnemyType type) {
    // Tested as a signed int before the cast, so -1 and 8 both fall back to index 0 instead of
    // reaching outside the array.
    int i = int(type);
    return EnemyKinds()[std::size_t(i >= 0 && i < int(kKindCount) ? i : 0)];
}

} // namespace horde
