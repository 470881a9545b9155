/*
 * Loads the table of card texts, icons and shapes and draws skill cards from it. A load parses the
 * JSON and then copies in names and descriptions from the skill table, while a check parses into a
 * throwaway object and compares sprites and terms with the known ones. Drawing reads the one
 * global table: Fill_Skill_Card finds the record, binds the texts, then sets icon, stars and the
 * evolution part. Lookups fall back to wrapped entries, empty records or square shapes instead of
 * failing.
 */
#include "screens/SkillCards.h"

#include <algorithm>
#include <cmath>

#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/data/DataCatalog.h"
#include "platform/render/SpriteRecipes.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "profile/DataSaved.h"
#include "skills/SkillData.h"
#include "skills/Utils.h"

namespace horde {

namespace {

// Entries per skill family, used both to build the skill records and to check the list lengths in
// the file.
constexpr int kFamilySize = 8;

// Takes the index modulo the table's size. C++ keeps the sign of a negative remainder, so n is
// added and the result reduced again: with 8 entries, 9 gives 1 and -1 gives 7. The result is null
// only for an empty table, and it points into the vector, so it lasts only until the table is
// changed.
template <class T> const T* Wrapped(const std::vector<T>& table, int index) {
    if (table.empty()) return nullptr;
    int n = int(table.size());
    return &table[size_t(((index % n) + n) % n)];
}

// A static record, so that Get_Data_Skill can return a reference that outlives the call even when
// a table is empty.
const Data_Item_Skill& EmptyRecord() {
    static const Data_Item_Skill empty;
    return empty;
}

const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

} // namespace

// [SECTION] Data records

const std::string& Data_Item_Skill::Get_Descriptions_EN(int level) const {
    // Negative indexes are raised to 0 before wrapping. Without that, a level 0 card, which asks
    // for entry -1, would show the last description instead of the first.
    const std::string* d = Wrapped(descriptions_EN, std::max(level, 0));
    return d ? *d : EmptyText();
}

// The family decides the table and the base taken off the id: 0 for spells, 100 for buffs, 200 for
// the rest. Restore_HP and Coin must be tested before the last branch, because that one accepts
// whatever is left and would wrap their ids into some super's record.
const Data_Item_Skill& Data_Manager_Skill::Get_Data_Skill(Type_Skill type_Skill) const {
    int v = int(type_Skill);
    const Data_Item_Skill* d = nullptr;
    if (Utils::Check_Is_Skill_Spells(type_Skill))
        d = Wrapped(m_All_Data_Skill_Spells, v);
    else if (Utils::Check_Is_Skill_Buffs(type_Skill))
        d = Wrapped(m_All_Data_Skill_Buffs, v - 100);
    else if (type_Skill == Type_Skill::Restore_HP)
        return m_Data_Item_Restore_HP;
    else if (type_Skill == Type_Skill::Coin)
        return m_Data_Item_Coin;
    else
        d = Wrapped(m_All_Data_Skill_Supers, v - 200);
    return d ? *d : EmptyRecord();
}

std::string Data_Sprite_Icon::Get_Icon_Magic_Spell(int id) const {
    // The empty slot's id has to stop here, since Wrapped would turn -1 into the last spell's
    // icon.
    if (id == -1) return {};
    const std::string* s = Wrapped(m_All_Icon_Magic_Spell, id);
    return s ? *s : std::string();
}

std::string Data_Sprite_Icon::Get_Icon_Magic_Buff(int id) const {
    // Ids below the family's base give no picture. Without this test, 99 would become -1 and wrap
    // to the last buff. Ids past the end do wrap: with eight icons, 108 shows the first.
    if (id < 100) return {};
    const std::string* s = Wrapped(m_All_Icon_Magic_Buff, id - 100);
    return s ? *s : std::string();
}

std::string Data_Sprite_Icon::Get_Icon_Magic_Super(int id) const {
    if (id < 200) return {};
    const std::string* s = Wrapped(m_All_Icon_Magic_Super, id - 200);
    return s ? *s : std::string();
}

const std::string& Data_Sprite_Icon::Get_BG_Title_Select_Skill(Type_Skill type_Skill) const {
    if (Utils::Check_Is_Skill_Spells(type_Skill)) return m_BG_Title_Select_Skill_Spell;
    if (Utils::Check_Is_Skill_Buffs(type_Skill)) return m_BG_Title_Select_Skill_Buff;
    if (Utils::Check_Is_Super(type_Skill)) return m_BG_Title_Select_Skill_Super;
    return m_BG_Title_Select_Skill_Normal;
}

namespace {
// A shape outside the table is 1 rather than a wrapped neighbour's, so the width simply equals the
// height.
float RatioAt(const std::vector<float>& table, int index) {
    return index >= 0 && index < int(table.size()) ? table[size_t(index)] : 1.0f;
}
} // namespace

float Data_Ratio::Get_Ratio_H_W_Icon_Magic_Spell(int id) const { return RatioAt(m_Ratio_H_W_Icon_Magic_Spells, id); }
float Data_Ratio::Get_Ratio_H_W_Icon_Magic_Buff(int id) const {
    return RatioAt(m_Ratio_H_W_Icon_Magic_Buffs, id - 100);
}
// Supers have no shapes of their own in the file, so id 203 takes the shape of spell 3.
float Data_Ratio::Get_Ratio_H_W_Icon_Magic_Super(int id) const {
    return RatioAt(m_Ratio_H_W_Icon_Magic_Spells, id - 200);
}

// [SECTION] Loading

SkillCardData& SkillCardData::Global() { return kSkillCardTable.Global(); }

// Rebuilds the three skill tables from the skill table and leaves the Coin and Restore_HP records
// alone. Calling it again is harmless to the count, as each table is cleared first.
void SkillCardData::TakeSkillRecords() {
    auto fill = [](std::vector<Data_Item_Skill>& table, int base) {
        table.clear();
        for (int i = 0; i < kFamilySize; ++i) {
            Type_Skill t = Type_Skill(base + i);
            Data_Item_Skill d;
            d.model_Item_Skill = Model_Item_Spell(t, 0);
            // A skill that is not found still gets its entry, with empty texts. Skipping it would
            // shift every later skill of the family to a wrong index.
            if (const SkillData* s = SkillDataTable::Global().Find(Type_SkillName(t))) {
                d.name_Skill_EN = d.name_Skill_VI = s->skillName;
                d.descriptions_EN = d.descriptions_VI = s->levelDescriptions;
            }
            table.push_back(std::move(d));
        }
    };
    fill(m_Data_Manager_Skill.m_All_Data_Skill_Spells, 0);
    fill(m_Data_Manager_Skill.m_All_Data_Skill_Buffs, 100);
    fill(m_Data_Manager_Skill.m_All_Data_Skill_Supers, 200);
}

// Parses into a fresh object and moves that over the target at the end, even when errors were
// found, so the caller has to look at the returned list. The move also discards the target's 24
// skill records, which have to be taken again afterwards.
std::vector<DataError> SkillCardData::Read(const DataFile& file, SkillCardData& into,
                                           const std::vector<std::string>* knownSprites,
                                           const std::vector<std::string>* englishTerms) {
    DataReader root = file.Root();
    SkillCardData d;
    auto sprite = [&](const DataReader& r) {
        std::string name = r.String();
        // The string test keeps these messages to real strings, so a field of another type is not
        // also reported as empty or unknown. Without a list of known sprites only emptiness is
        // checked.
        if (r.IsString() && name.empty())
            r.Error("must not be empty");
        else if (r.IsString() && knownSprites &&
                 std::find(knownSprites->begin(), knownSprites->end(), name) == knownSprites->end())
            r.Error("no sprite is called \"" + name + "\" (data/sprites/*.json)");
        return name;
    };
    auto term = [&](const DataReader& r) {
        std::string t = r.String();
        if (r.IsString() && englishTerms &&
            std::find(englishTerms->begin(), englishTerms->end(), t) == englishTerms->end())
            r.Error("\"" + t + "\" is not a term of data/lang/English.json");
        return t;
    };
    // Coin and Restore_HP are not part of the 24 skills, so their texts come from this file along
    // with the picture and shape. The record keeps level 0; the level on show is set on a copy
    // when a card is drawn.
    auto fallbackCard = [&](const DataReader& r, Data_Item_Skill& rec, std::string& icon, float& ratio, Type_Skill t) {
        r.AllowOnly({"name", "descriptions", "icon", "ratio"});
        rec.name_Skill_EN = rec.name_Skill_VI = term(r.Field("name"));
        r.Field("descriptions").ForEach([&](DataReader e) { rec.descriptions_EN.push_back(term(e)); });
        if (r.Field("descriptions").IsArray() && rec.descriptions_EN.empty())
            r.Field("descriptions").Error("needs at least one term");
        rec.descriptions_VI = rec.descriptions_EN;
        rec.model_Item_Skill = Model_Item_Spell(t, 0);
        icon = sprite(r.Field("icon"));
        ratio = r.Field("ratio").FloatAbove(0, 1);
    };
    // Reads one family's list in id order. Icon and ratio are appended together, so the same index
    // fits both tables. A null ratios pointer, as for the supers, means that the entries hold an
    // icon only.
    auto family = [&](const char* field, std::vector<std::string>& icons, std::vector<float>* ratios) {
        DataReader list = root.Field(field);
        list.ForEach([&](DataReader e) {
            if (ratios)
                e.AllowOnly({"icon", "ratio"});
            else
                e.AllowOnly({"icon"});
            icons.push_back(sprite(e.Field("icon")));
            if (ratios) ratios->push_back(e.Field("ratio").FloatAbove(0, 1));
        });
        // The length must match exactly, because a short list would still be usable through
        // wrapping and show wrong pictures: with seven icons, spell 7 would get the icon of spell
        // 0.
        if (list.IsArray() && list.Size() != size_t(kFamilySize))
            list.Error("expected " + std::to_string(kFamilySize) + " entries, one per skill, got " +
                       std::to_string(list.Size()));
    };

    // With no document to read, the object keeps its defaults: empty tables, square shapes and the
    // built-in caption term.
    if (root.Exists()) {
        root.AllowOnly({"coin", "restoreHP", "stars", "titleBackgrounds", "rewardIcons", "spells", "buffs", "supers",
                        "evolutionText"});
        fallbackCard(root.Field("coin"), d.m_Data_Manager_Skill.m_Data_Item_Coin, d.m_Data_Sprite_Icon.m_Icon_Bag_Coin,
                     d.m_Data_Ratio.m_Ratio_Bag_Coin, Type_Skill::Coin);
        fallbackCard(root.Field("restoreHP"), d.m_Data_Manager_Skill.m_Data_Item_Restore_HP,
                     d.m_Data_Sprite_Icon.m_Icon_Restore_HP, d.m_Data_Ratio.m_Ratio_Restore_HP, Type_Skill::Restore_HP);
        DataReader stars = root.Field("stars");
        stars.AllowOnly({"active", "inactive", "super"});
        d.m_Data_Sprite_Icon.m_Star_Active = sprite(stars.Field("active"));
        d.m_Data_Sprite_Icon.m_Star_Inactive = sprite(stars.Field("inactive"));
        d.m_Data_Sprite_Icon.m_Star_Super = sprite(stars.Field("super"));
        DataReader bg = root.Field("titleBackgrounds");
        bg.AllowOnly({"normal", "spell", "buff", "super"});
        d.m_Data_Sprite_Icon.m_BG_Title_Select_Skill_Normal = sprite(bg.Field("normal"));
        d.m_Data_Sprite_Icon.m_BG_Title_Select_Skill_Spell = sprite(bg.Field("spell"));
        d.m_Data_Sprite_Icon.m_BG_Title_Select_Skill_Buff = sprite(bg.Field("buff"));
        d.m_Data_Sprite_Icon.m_BG_Title_Select_Skill_Super = sprite(bg.Field("super"));
        root.Field("rewardIcons").ForEach([&](DataReader e) {
            d.m_Data_Sprite_Icon.m_All_Icon_Rewards.push_back(sprite(e));
        });
        family("spells", d.m_Data_Sprite_Icon.m_All_Icon_Magic_Spell, &d.m_Data_Ratio.m_Ratio_H_W_Icon_Magic_Spells);
        family("buffs", d.m_Data_Sprite_Icon.m_All_Icon_Magic_Buff, &d.m_Data_Ratio.m_Ratio_H_W_Icon_Magic_Buffs);
        family("supers", d.m_Data_Sprite_Icon.m_All_Icon_Magic_Super, nullptr);
        d.evolutionText = term(root.Field("evolutionText"));
    }
    into = std::move(d);
    return file.Errors();
}

namespace {

// Every sprite name the game can draw: the engine's own and the recipes of data/sprites/.
std::vector<std::string> KnownSprites(const std::filesystem::path& dataDir, std::vector<DataError>& errors) {
    std::vector<std::string> names;
    for (const SpriteRecipe& r : BuiltInRecipes())
        names.push_back(r.name);
    // With an error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "sprites", ec)) {
        if (entry.path().extension() != ".json") continue;
        DataFile f = DataFile::Load(dataDir, "sprites/" + entry.path().filename().string());
        for (const SpriteRecipe& r : ReadRecipes(f))
            names.push_back(r.name);
        // Every recipe file adds its names, but only the errors of the skill icons belong to this
        // check, so those of other files are not passed on.
        if (entry.path().filename() == "skill_icons.json")
            errors.insert(errors.end(), f.Errors().begin(), f.Errors().end());
    }
    std::error_code ec2;
    // Image files count as sprites under their file name without extension, so star.png is known
    // as star.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(HORDE_SOURCE_ASSETS_DIR) / "sprites", ec2))
        names.push_back(entry.path().stem().string());
    return names;
}

// The terms are the top-level keys of the file. If its root is not an object the list stays empty,
// and the check then reports each term the cards use.
std::vector<std::string> EnglishTerms(const std::filesystem::path& dataDir) {
    std::vector<std::string> terms;
    DataFile f = DataFile::Load(dataDir, "lang/English.json");
    if (f.Root().IsObject()) terms = f.Root().Keys();
    return terms;
}

// The order matters: Read replaces the whole object, so records taken before it would be lost. No
// name lists are passed here, so unknown sprites and terms are reported by the check and not by a
// load.
std::vector<DataError> ReadCards(const DataFile& file, SkillCardData& into) {
    std::vector<DataError> errors = SkillCardData::Read(file, into);
    into.TakeSkillRecords();
    return errors;
}

// Reads into a scratch object, so the cards in use stay as they are. The skill records are not
// taken, since their texts do not come from this file.
std::vector<DataError> CheckCards(const std::filesystem::path& dataDir) {
    std::vector<DataError> errors;
    std::vector<std::string> sprites = KnownSprites(dataDir, errors);
    std::vector<std::string> terms = EnglishTerms(dataDir);
    SkillCardData scratch;
    auto more = SkillCardData::Read(DataFile::Load(dataDir, SkillCardData::kFile), scratch, &sprites, &terms);
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

} // namespace

// The extern declaration in the header gives this constant external linkage, which constexpr alone
// would not.
constexpr DataTable<SkillCardData> kSkillCardTable{
    .name = "cards", .file = SkillCardData::kFile, .read = ReadCards, .check = CheckCards};

// [SECTION] Star animator

ui::RectTransform* Anim_Star::Rect() { return GetComponent<ui::RectTransform>(); }

// The rest size is noted once, at the first call that finds a rect, and restored on each later
// call. Noting it every time would let a star caught in the middle of a pop keep its swollen size.
// A size set from elsewhere after that first call is overwritten.
void Anim_Star::Play(std::string_view state) {
    ui::RectTransform* r = Rect();
    if (r && !m_hasRest) {
        m_restSize = r->sizeDelta();
        m_hasRest = true;
    }
    m_state = std::string(state);
    m_started = Time::unscaledTimeAsDouble();
    if (r && m_hasRest) r->SetSizeDelta(m_restSize);
}

// The pop follows half a sine wave: the star is at its rest size at the start, 1.45 times as large
// after 0.2 seconds and back at rest after 0.4. The state stays "play" afterwards, so the rest
// size is written on each update until another state is played.
void Anim_Star::Update() {
    if (m_state != "play" || !m_hasRest) return;
    ui::RectTransform* r = Rect();
    if (!r) return;
    double t = (Time::unscaledTimeAsDouble() - m_started) / kPopSeconds;
    if (t >= 1) {
        r->SetSizeDelta(m_restSize);
        return;
    }
    float grow = 1 + 0.45f * float(std::sin(t * 3.14159265358979));
    r->SetSizeDelta(m_restSize * grow);
}

// [SECTION] Drawing operations

Model_Item_Spell SkillCardUtils::Clone_Item_Magic(const Model_Item_Spell& model) {
    return Model_Item_Spell(model.type_Skill, model.level);
}
Model_Item_Spell SkillCardUtils::Clone_Item_Magic(Type_Skill type_Skill, int level) {
    return Model_Item_Spell(type_Skill, level);
}
Model_Item_Spell SkillCardUtils::Clone_Item_Hide_Magic_Spell() { return Model_Item_Spell(Type_Skill::None, 0); }
Model_Item_Spell SkillCardUtils::Clone_Item_Hide_Magic_Buff() { return Model_Item_Spell(Type_Skill::None, 0); }

// Sets the level on a copy, because the input is usually the shared record of the global table.
Data_Item_Skill SkillCardUtils::Clone_Data_Item_Skill(const Data_Item_Skill& input, int level) {
    Data_Item_Skill d = input;
    d.model_Item_Skill.level = level;
    return d;
}

// The height is fixed and the width follows from the shape, so a ratio of 0.5 at height 100 gives
// 50 by 100. Coin and Restore_HP are scaled down on both axes: at 135 they are 121.5 high, and as
// wide with a ratio of 1.
bool SkillCardUtils::Icon_For(Type_Skill skill, float h, std::string& sprite, Vector2& size) {
    const SkillCardData& data = SkillCardData::Global();
    const Data_Sprite_Icon& icons = data.m_Data_Sprite_Icon;
    const Data_Ratio& ratio = data.m_Data_Ratio;
    int id = int(skill);
    if (Utils::Check_Is_Skill_Spells(skill)) {
        sprite = icons.Get_Icon_Magic_Spell(id);
        size = {ratio.Get_Ratio_H_W_Icon_Magic_Spell(id) * h, h};
    } else if (Utils::Check_Is_Skill_Buffs(skill)) {
        sprite = icons.Get_Icon_Magic_Buff(id);
        size = {ratio.Get_Ratio_H_W_Icon_Magic_Buff(id) * h, h};
    } else if (Utils::Check_Is_Super(skill)) {
        sprite = icons.Get_Icon_Magic_Super(id);
        size = {ratio.Get_Ratio_H_W_Icon_Magic_Super(id) * h, h};
    } else if (skill == Type_Skill::Restore_HP) {
        sprite = icons.m_Icon_Restore_HP;
        size = {ratio.m_Ratio_Restore_HP * kFallbackIconShare * h, kFallbackIconShare * h};
    } else if (skill == Type_Skill::Coin) {
        sprite = icons.m_Icon_Bag_Coin;
        size = {ratio.m_Ratio_Bag_Coin * kFallbackIconShare * h, kFallbackIconShare * h};
    } else {
        return false;
    }
    return true;
}

// For an empty slot the image and its size stay as they were, so hiding the old picture is left to
// the caller.
void SkillCardUtils::Updat_Icon(Type_Skill skill, ui::Image* icon, ui::RectTransform* rec_Icon, float default_Height) {
    std::string sprite;
    Vector2 size;
    if (!Icon_For(skill, default_Height, sprite, size)) return;
    if (icon) {
        icon->SetSprite(sprite);
        icon->SetPreserveAspect(true);
    }
    if (rec_Icon) rec_Icon->SetSizeDelta(size);
}

void SkillCardUtils::Update_Connect_Skill_Icon(Type_Skill type_Skill, ui::Image* icon) {
    if (!Utils::Check_Is_Skill_Buffs(type_Skill) || !icon) return;
    Type_Skill spell = Utils::Get_Spell_Connect_With_Buff(type_Skill);
    const SkillCardData& data = SkillCardData::Global();
    icon->SetSprite(data.m_Data_Sprite_Icon.Get_Icon_Magic_Spell(int(spell)));
    icon->SetPreserveAspect(true);
    float ratio = data.m_Data_Ratio.Get_Ratio_H_W_Icon_Magic_Spell(int(spell));
    // The size uses the spell's shape, not the buff's, since it is the spell's picture that is
    // drawn.
    icon->rect().SetSizeDelta({ratio * kConnectIconHeight, kConnectIconHeight});
}

// Chooses among three layouts: no stars for Coin and Restore_HP, one special star for a super, and
// five stars lit up to the level for the others. Passing null for anims draws the same stars
// without the pop.
void SkillCardUtils::Update_Layout_Star(Type_Skill skill, const std::array<ui::Image*, kStars>& stars,
                                        const std::array<Anim_Star*, kStars>* anims, int level) {
    const Data_Sprite_Icon& icons = SkillCardData::Global().m_Data_Sprite_Icon;
    auto show = [](ui::Image* star, bool on) {
        if (star) star->gameObject().SetActive(on);
    };
    if (skill == Type_Skill::Coin || skill == Type_Skill::Restore_HP) {
        for (ui::Image* s : stars)
            show(s, false);
        return;
    }
    // A super shows just its first star, whatever its level. The others are switched off because
    // the widgets may have shown an ordinary skill before.
    if (Utils::Check_Is_Super(skill)) {
        for (int i = 0; i < kStars; ++i)
            show(stars[size_t(i)], i == 0);
        if (stars[0]) stars[0]->SetSprite(icons.m_Star_Super);
        return;
    }
    // All five are switched on again, as an earlier Coin or super card may have hidden them.
    for (ui::Image* s : stars)
        show(s, true);
    // The clamp keeps the star indexes inside the array: level 7 lights five stars and a negative
    // level none.
    int c = std::clamp(level, 0, kStars);
    if (anims && !anims->empty()) {
        // Every star goes back to rest first, which ends a pop left from the previous card. Then
        // the newest one pops: index 2 for level 3, and the first star for levels below 1.
        for (Anim_Star* a : *anims)
            if (a) a->Play("Idle");
        int newest = level < 1 ? 0 : c - 1;
        if (Anim_Star* a = (*anims)[size_t(newest)]) a->Play("play");
    }
    for (int i = 0; i < c; ++i)
        if (stars[size_t(i)]) stars[size_t(i)]->SetSprite(icons.m_Star_Active);
    // The stars above the level get the empty sprite: at level 3 those are indexes 3 and 4. From
    // level 5 on none are left.
    if (level <= 4)
        for (int i = std::max(level, 0); i < kStars; ++i)
            if (stars[size_t(i)]) stars[size_t(i)]->SetSprite(icons.m_Star_Inactive);
}

// [SECTION] The card recipe

std::string Skill_Card_Title(const Model_Item_Skill& model) {
    const Data_Item_Skill& rec = SkillCardData::Global().m_Data_Manager_Skill.Get_Data_Skill(model.type_Skill);
    Data_Item_Skill d = SkillCardUtils::Clone_Data_Item_Skill(rec, model.level);
    return d.name_Skill_EN.empty() ? std::string() : Localization::Translate(d.name_Skill_EN);
}

std::string Skill_Card_Description(const Model_Item_Skill& model) {
    const Data_Item_Skill& rec = SkillCardData::Global().m_Data_Manager_Skill.Get_Data_Skill(model.type_Skill);
    Data_Item_Skill d = SkillCardUtils::Clone_Data_Item_Skill(rec, model.level);
    // Offers count levels from 1 and the list from 0, so level 1 reads the first entry. A level
    // beyond the list wraps round to its start.
    const std::string& term = d.Get_Descriptions_EN(model.level - 1);
    return term.empty() ? std::string() : Localization::Translate(term);
}

void Fill_Skill_Card(const Model_Item_Skill& model, const SkillCardView& view) {
    const SkillCardData& data = SkillCardData::Global();
    // The kind is then taken from the record that was found, not from the offer, so icon, stars
    // and background match the record the texts come from.
    Data_Item_Skill d =
        SkillCardUtils::Clone_Data_Item_Skill(data.m_Data_Manager_Skill.Get_Data_Skill(model.type_Skill), model.level);
    Type_Skill skill = d.model_Item_Skill.type_Skill;
    // Bound, so a card on screen follows a change of language.
    ui::BindText(view.title, [model] { return Skill_Card_Title(model); });
    // The offer and the fitting function are captured by value because the binding can run after
    // this call, when the view may be gone. Fitting happens inside the binding, so a text in a new
    // language is laid out anew.
    ui::BindText(view.description, [model, fit = view.fitDescription] {
        std::string text = Skill_Card_Description(model);
        return fit ? fit(text) : text;
    });
    SkillCardUtils::Updat_Icon(skill, view.icon, view.iconRect, view.defaultHeight);
    SkillCardUtils::Update_Layout_Star(skill, view.stars, view.starAnims, model.level);
    bool buff = Utils::Check_Is_Skill_Buffs(skill);
    // Set both ways, so a card reused for another skill loses the evolution part of an earlier
    // buff.
    if (view.evolution) view.evolution->SetActive(buff);
    if (buff) {
        if (view.evolutionText) ui::BindTerm(view.evolutionText, data.evolutionText);
        SkillCardUtils::Update_Connect_Skill_Icon(skill, view.evolutionIcon);
    }
    if (view.titleBackground) view.titleBackground->SetSprite(data.m_Data_Sprite_Icon.Get_BG_Title_Select_Skill(skill));
}

} // namespace horde
