/*
 * Parses the minions data file into a MinionTable, checking keys and ranges as it goes. Read
 * resets the target, then takes the cage rules and the butterfly block, handing each entry of
 * levels to ReadLevel, which in turn uses ReadColor for the tint. Problems are gathered as errors
 * rather than stopping the parse, so one pass can report several of them, and the table is filled
 * as far as it goes. kMinionTable ties the file name and Read together, and Global reaches the
 * shared table through it.
 */
#include "skills/MinionData.h"

#include <string>

namespace horde {

namespace {

// Starts from opaque white, so a channel the array does not supply stays 1.
Color ReadColor(DataReader r) {
    Color c{1, 1, 1, 1};
    // The length error is raised only for real arrays; a value of another kind does not get this
    // message.
    if (r.Size() != 4 && r.IsArray()) r.Error("expected [r, g, b, a]");
    float* parts[] = {&c.r, &c.g, &c.b, &c.a};
    // The index guard keeps a fifth element from writing past the four channel pointers.
    r.ForEach([&](std::size_t i, DataReader v) {
        if (i < 4) *parts[i] = v.FloatInRange(0, 1, 1);
    });
    return c;
}

// Builds one level record; its place in the levels array, not a field in it, decides the level it
// serves.
MinionDataByLevel ReadLevel(DataReader r) {
    MinionDataByLevel l;
    r.AllowOnly({"sizeMinion", "minionColor", "bulletDamage", "cd", "bulletSpeed", "bulletNumber", "bulletType"});
    l.sizeMinion = r.Field("sizeMinion").FloatInRange(0.1f, 5, 1);
    l.minionColor = ReadColor(r.Field("minionColor"));
    l.bulletDamage = r.Field("bulletDamage").IntInRange(1, 1000000, 1);
    // A cooldown near zero would fire a fan every frame.
    l.cd = r.Field("cd").FloatInRange(0.05f, 60, 1);
    l.bulletSpeed = r.Field("bulletSpeed").FloatAbove(0, 1);
    l.bulletNumber = r.Field("bulletNumber").IntInRange(1, 16, 1);
    l.bulletType = r.Field("bulletType")
                       .OneOf<ButterFlyBulletType>({{"None", ButterFlyBulletType::None},
                                                    {"White", ButterFlyBulletType::White},
                                                    {"Green", ButterFlyBulletType::Green},
                                                    {"Blue", ButterFlyBulletType::Blue},
                                                    {"Purple", ButterFlyBulletType::Purple},
                                                    {"Yellow", ButterFlyBulletType::Yellow}},
                                                   ButterFlyBulletType::White);
    return l;
}

} // namespace

// Returns the errors collected on the file; the table is written even when there are some, so a
// caller must look at the result.
std::vector<DataError> MinionTable::Read(const DataFile& file, MinionTable& into) {
    // Starting from a fresh table matters because levels are appended below: a second read into
    // the same table would otherwise stack its records after the old ones.
    into = MinionTable{};
    DataReader root = file.Root();
    root.AllowOnly({"cages", "butterfly"});
    DataReader cages = root.Field("cages");
    if (cages.ExpectObject()) {
        cages.AllowOnly({"firstAtLevel", "delaySeconds", "maxCages", "maxMinions", "distanceFromHero"});
        // The last arguments here repeat the member defaults in CageRules, so a changed default
        // has to be changed in both places.
        into.cages.firstAtLevel = cages.Field("firstAtLevel").IntInRange(1, 1000, 5);
        into.cages.delaySeconds = cages.Field("delaySeconds").FloatInRange(0, 3600, 40);
        into.cages.maxCages = cages.Field("maxCages").IntInRange(0, 100, 6);
        into.cages.maxMinions = cages.Field("maxMinions").IntInRange(0, 8, 2);
        into.cages.distanceFromHero = cages.Field("distanceFromHero").FloatInRange(1, 200, 20);
    }
    DataReader b = root.Field("butterfly");
    if (b.ExpectObject()) {
        b.AllowOnly({"moveSpeed", "attackRange", "stopDistance", "distanceToPlayerMax", "levels"});
        into.butterfly.moveSpeed = b.Field("moveSpeed").FloatAbove(0, 7);
        into.butterfly.attackRange = b.Field("attackRange").FloatAbove(0, 6);
        into.butterfly.stopDistance = b.Field("stopDistance").FloatInRange(0, 50, 0.2f);
        into.butterfly.distanceToPlayerMax = b.Field("distanceToPlayerMax").FloatInRange(0, 50, 1.5f);
        // A stop distance at or past the catch-up distance would leave it catching up forever or never stopping.
        if (into.butterfly.stopDistance >= into.butterfly.distanceToPlayerMax)
            b.Field("stopDistance")
                .Error("must be below distanceToPlayerMax (" + std::to_string(into.butterfly.distanceToPlayerMax) +
                       ")");
        DataReader levels = b.Field("levels");
        levels.ForEach([&](DataReader l) {
            if (l.ExpectObject()) into.butterfly.levels.push_back(ReadLevel(l));
        });
        // Entries that are not objects were skipped above, so an array holding only such entries
        // also counts as empty.
        if (levels.IsArray() && into.butterfly.levels.empty()) levels.Error("at least one level");
    }
    return file.Errors();
}

MinionTable& MinionTable::Global() { return kMinionTable.Global(); }

constexpr DataTable<MinionTable> kMinionTable{.name = "minions", .file = MinionTable::kFile, .read = MinionTable::Read};

} // namespace horde
