/*
 * Reads the wheel's tuning, fills its slots with prizes, runs the lights around it and pays what
 * they land on. FillWheelPrizes makes up the ring, and WheelSpin runs over it: Reset, one Spin,
 * then repeated calls of Update, with Stop coming from the caller or from the timer. Update slows
 * the lights until they rest and returns true on that one call. PayWheelPrizes turns won prizes
 * into skill upgrades and coins through the WheelSkills callbacks, and OrderForRewardScreen
 * rearranges the cards to show.
 */
#include "screens/LuckyWheelRules.h"

#include <algorithm>
#include <map>

#include "platform/Random.h"
#include "skills/Utils.h"

namespace horde {

// [SECTION] Data

namespace {

constexpr const char* kSizeNames[3] = {"Total_1", "Total_3", "Total_5"};

Status_Highlight ReadHighlight(const DataReader& r) {
    return r.OneOf<Status_Highlight>({{"Status_1", Status_Highlight::Status_1},
                                      {"Status_2", Status_Highlight::Status_2},
                                      {"Status_3", Status_Highlight::Status_3},
                                      {"Status_4", Status_Highlight::Status_4},
                                      {"Status_5", Status_Highlight::Status_5},
                                      {"Status_6", Status_Highlight::Status_6},
                                      {"Status_7", Status_Highlight::Status_7},
                                      {"Status_8", Status_Highlight::Status_8},
                                      {"None", Status_Highlight::None}},
                                     Status_Highlight::None);
}

} // namespace

// Works on a local copy that starts from the defaults and assigns it to into even when errors were
// found; the returned list tells whether the file was good.
std::vector<DataError> LuckyWheelData::Read(const DataFile& file, LuckyWheelData& into) {
    DataReader root = file.Root();
    root.AllowOnly({"sizes", "coinsPerBag", "autoStopSeconds", "highlightColors"});
    LuckyWheelData d;
    d.coinsPerBag = root.Field("coinsPerBag").IntAtLeast(0, d.coinsPerBag);
    d.autoStopSeconds = root.Field("autoStopSeconds").FloatAbove(0, d.autoStopSeconds);
    DataReader colors = root.Field("highlightColors");
    colors.ForEach([&](DataReader c) {
        Color out;
        float* parts[4] = {&out.r, &out.g, &out.b, &out.a};
        c.ForEach([&](size_t k, DataReader v) {
            if (k < 4) *parts[k] = v.FloatInRange(0, 1, 1);
        });
        if (c.Size() != 4) c.Error("expected [r, g, b, a], each 0 to 1");
        d.colors.m_All_Color_Status_Highlighs.push_back(out);
    });
    if (file.Ok() && d.colors.m_All_Color_Status_Highlighs.size() != 9)
        colors.Error("expected 9 colours (Status_1 to Status_8, then None), got " +
                     std::to_string(d.colors.m_All_Color_Status_Highlighs.size()));
    DataReader sizes = root.Field("sizes");
    sizes.AllowOnly({"Total_1", "Total_3", "Total_5"});
    for (int i = 0; i < 3; ++i) {
        DataReader s = sizes.Field(kSizeNames[i]);
        if (!s.ExpectObject()) continue;
        s.AllowOnly(
            {"speedSpin", "speedStopSpin", "timeStop", "speedHideSpin", "timeStartHideSpin", "trail", "openingCoins"});
        Model_Speed_Spin& m = d.speeds[size_t(i)];
        m.speed_Spin = s.Field("speedSpin").FloatAbove(0, m.speed_Spin);
        // A wheel whose interval never grows would never come to rest.
        m.speed_Stop_Spin = s.Field("speedStopSpin").FloatAbove(0, m.speed_Stop_Spin);
        m.time_Stop = s.Field("timeStop").FloatAbove(0, m.time_Stop);
        m.speed_Hide_Spin = s.Field("speedHideSpin").FloatAbove(0, m.speed_Hide_Spin);
        m.time_Start_Hide_Spin = s.Field("timeStartHideSpin").FloatAtLeast(0, m.time_Start_Hide_Spin);
        if (m.speed_Spin >= m.time_Stop)
            s.Field("speedSpin")
                .Error("must be below timeStop (" + std::to_string(m.time_Stop) +
                       "), or the light rests before it has run");
        // Shortening starts when the interval passes timeStop minus this value, so a larger value
        // would start it as soon as the wheel is stopped.
        if (m.time_Start_Hide_Spin >= m.time_Stop)
            s.Field("timeStartHideSpin").Error("must be below timeStop (" + std::to_string(m.time_Stop) + ")");
        s.Field("trail").ForEach([&](DataReader e) { d.trails[size_t(i)].push_back(ReadHighlight(e)); });
        if (d.trails[size_t(i)].size() > size_t(kWheelSlots / SelectorCount(Type_Total_Item_Spin(i))))
            s.Field("trail").Error("longer than the " +
                                   std::to_string(kWheelSlots / SelectorCount(Type_Total_Item_Spin(i))) +
                                   " slots between two lights of this size");
        d.openingCoins[size_t(i)] = s.Field("openingCoins").IntAtLeast(0, d.openingCoins[size_t(i)]);
    }
    into = d;
    return file.Errors();
}

constexpr DataTable<LuckyWheelData> kLuckyWheelTable{
    .name = "lucky wheel", .file = LuckyWheelData::kFile, .read = LuckyWheelData::Read};

int SelectorCount(Type_Total_Item_Spin size) { return 2 * int(size) + 1; }

// [SECTION] Prizes

namespace {

bool Owns(const WheelSkills& skills, Type_Skill s) { return s != Type_Skill::None && skills.level(s) > 0; }

// A spell at full level grows into its super skill once its buff is owned, and only once.
bool CanEarnSuper(const WheelSkills& skills, Type_Skill spell) {
    // The spell's level is left to the callers, which both test it against kWheelMaxLevel first.
    if (!Utils::Check_Is_Skill_Spells(spell)) return false;
    return Owns(skills, Utils::Get_TypeBuff_Connect_With_Spell(spell)) && !Owns(skills, Utils::Get_Super_Skill(spell));
}

const Model_Item_Skill kCoinBag{Type_Skill::Coin, 0};

} // namespace

// Offers owned spells and buffs below the top level, and the super skill in place of a spell that
// has earned it. Those super skills are also returned in supers.
std::array<Model_Item_Skill, kWheelSlots> FillWheelPrizes(const WheelSkills& skills, Random& random,
                                                          std::vector<Type_Skill>& supers) {
    supers.clear();
    std::array<Model_Item_Skill, kWheelSlots> prizes;
    prizes.fill(kCoinBag);
    std::vector<Type_Skill> owned;
    for (Type_Skill s : skills.owned())
        if (Utils::Check_Is_Skill_Spells(s) || Utils::Check_Is_Skill_Buffs(s)) owned.push_back(s);
    if ((skills.fullStar && skills.fullStar()) || owned.empty()) return prizes;

    std::vector<Model_Item_Skill> candidates;
    for (Type_Skill s : owned) {
        int level = skills.level(s);
        if (level < kWheelMaxLevel) {
            candidates.push_back({s, level});
        } else if (CanEarnSuper(skills, s)) {
            Type_Skill super = Utils::Get_Super_Skill(s);
            candidates.push_back({super, level});
            supers.push_back(super);
        }
    }
    // Reached when the owned skills are all at the top and no super skill is earned; it also keeps
    // the modulo below from dividing by zero.
    if (candidates.empty()) candidates.push_back(kCoinBag);
    // Three candidates A, B and C fill the ring as A B C A B C and so on, so their slot counts
    // differ by one at most; the shuffle then breaks up the pattern.
    for (int i = 0; i < kWheelSlots; ++i)
        prizes[size_t(i)] = candidates[size_t(i) % candidates.size()];
    random.Shuffle(prizes);
    return prizes;
}

// Prizes are paid in order and each grant takes effect at once, so a later prize meets the levels
// left by earlier ones. Each prize adds one entry to shown, and only its type is read, not its
// level.
WheelPayout PayWheelPrizes(const std::vector<Model_Item_Skill>& won, const WheelSkills& skills, int coinsPerBag) {
    WheelPayout out;
    std::map<Type_Skill, int> firstSeen; // levels as the payout found them
    auto bag = [&] {
        out.bagCoins += coinsPerBag;
        out.shown.push_back(kCoinBag);
    };
    auto grant = [&](Type_Skill s) {
        skills.upgrade(s);
        if (skills.removeFromPool) skills.removeFromPool(s);
    };
    for (const Model_Item_Skill& prize : won) {
        Type_Skill s = prize.type_Skill;
        if (Utils::Check_Is_Super(s)) {
            // A second light on the same super skill would raise a skill that has one level: it pays a bag.
            if (Owns(skills, s)) {
                bag();
                continue;
            }
            grant(s);
            out.shown.push_back({s, 1});
            continue;
        }
        if (!Utils::Check_Is_Skill_Spells(s) && !Utils::Check_Is_Skill_Buffs(s)) {
            bag();
            continue;
        }
        int level = skills.level(s);
        // emplace leaves an existing entry alone, so this stays the level the skill had when first
        // met in this payout. Take a spell one below the top that is won twice: the first prize
        // raises it to the top, but the second still finds the lower level recorded and pays a
        // bag, not the super skill.
        int recorded = firstSeen.emplace(s, level).first->second;
        if (recorded >= kWheelMaxLevel && CanEarnSuper(skills, s)) {
            Type_Skill super = Utils::Get_Super_Skill(s);
            grant(super);
            out.shown.push_back({super, 1});
        } else if (level < kWheelMaxLevel) {
            grant(s);
            out.shown.push_back({s, skills.level(s)});
        } else {
            bag();
        }
    }
    return out;
}

// Three prizes a b c become b a c. Five, a b c d e, become d b c a e after the first swap and c b
// d a e after the second, so the order of the swaps matters. Other sizes stay as they are.
void OrderForRewardScreen(std::vector<Model_Item_Skill>& shown) {
    if (shown.size() == 3) {
        std::swap(shown[0], shown[1]);
    } else if (shown.size() == 5) {
        std::swap(shown[0], shown[3]);
        std::swap(shown[0], shown[2]);
    }
}

// [SECTION] Running lights

void WheelSpin::Reset(const Model_Speed_Spin& speed, std::vector<Status_Highlight> trail, int selectors,
                      float autoStopSeconds) {
    // Clears m_pressed, which lets Spin work once more. At least one light is kept, so the
    // division by the number of lights in Spin holds.
    m_speed = speed;
    m_trail = std::move(trail);
    m_autoStopSeconds = autoStopSeconds;
    m_interval = speed.speed_Spin;
    m_pressed = m_spinning = m_stopping = m_autoArmed = m_hiding = m_atRest = false;
    m_coinShare = 0;
    m_heads.assign(size_t(std::max(1, selectors)), 0);
    m_lengths.assign(m_heads.size(), 0);
    m_slots.fill(Status_Highlight::None);
}

void WheelSpin::Spin(float now, int a) {
    if (m_pressed) return;
    m_pressed = true;
    m_spinning = true;
    m_lastStep = m_spinAt = now;
    int n = int(m_heads.size());
    // Spreads the lights evenly and drops the fractions. On a ring of 20, three lights with a = 2
    // would start at 2, 8 (from 8.67) and 15 (from 15.33).
    for (int i = 0; i < n; ++i)
        m_heads[size_t(i)] = int(float(kWheelSlots) / float(n) * float(i) + float(a)) % kWheelSlots;
    m_autoArmed = true;
}

// Only marks the wheel as stopping; Update does the slowing. Ignored before Spin, after the lights
// rest and on a second call.
void WheelSpin::Stop() {
    if (!m_spinning || m_stopping) return;
    m_stopping = true;
    m_autoArmed = false;
}

namespace {
// C++ keeps the sign in a remainder, so -1 % n is -1; adding n and taking the remainder again
// gives n - 1, the slot behind 0.
int Wrap(int i) { return ((i % kWheelSlots) + kWheelSlots) % kWheelSlots; }
} // namespace

void WheelSpin::Step(int k) {
    int& head = m_heads[size_t(k)];
    int& length = m_lengths[size_t(k)];
    head = Wrap(head + 1);
    // The trail grows by one slot a step up to its full length. The floor of 0 covers a length
    // that Shorten has taken below zero.
    length = std::min(std::max(length, 0) + 1, int(m_trail.size()));
    for (int j = 0; j < length; ++j)
        m_slots[size_t(Wrap(head - j))] = m_trail[size_t(j)];
}

// Takes one entry off a light's trail without moving the head. With four entries cut to t = 3, the
// slots one and two behind the head take entries 2 and 3, so the tail end closes up on the head.
void WheelSpin::Shorten(int k) {
    int p = int(m_trail.size());
    int h = m_heads[size_t(k)];
    int& length = m_lengths[size_t(k)];
    if (p > 1) m_slots[size_t(Wrap(h - 1))] = Status_Highlight::None;
    --length;
    int t = length;
    for (int j = 1; j <= t - 1 && t >= 2; ++j)
        m_slots[size_t(Wrap(h - j))] = m_trail[size_t(p - t + j)];
    // The lights step and shorten together, so the last one's length stands for the rest.
    if (k == int(m_heads.size()) - 1 && length <= 0) m_hiding = false;
}

bool WheelSpin::Update(float now, float dt, const std::array<Model_Item_Skill, kWheelSlots>& prizes, int supersOnRing) {
    if (m_autoArmed && now - m_spinAt > m_autoStopSeconds) Stop();
    if (m_spinning) {
        // At most one step a call, timed from now, so a long frame delays the lights and is not
        // made up with extra steps.
        if (now - m_lastStep > m_interval) {
            m_slots.fill(Status_Highlight::None);
            for (int k = 0; k < int(m_heads.size()); ++k)
                Step(k);
            m_lastStep = now;
            m_coinShare = std::clamp((now - m_spinAt) / m_autoStopSeconds, 0.f, 1.f);
        }
        if (m_stopping) {
            // For instance, with speed_Spin 0.05, speed_Stop_Spin 0.25 and time_Stop 0.55, the
            // interval takes 2 s to reach its end; with time_Start_Hide_Spin 0.1, shortening
            // begins past 0.45, after 1.6 s.
            m_interval += m_speed.speed_Stop_Spin * dt;
            if (m_interval > m_speed.time_Stop - m_speed.time_Start_Hide_Spin && !m_hiding) {
                m_hiding = true;
                m_lastHide = now;
            }
            if (m_interval > m_speed.time_Stop) {
                ComeToRest(prizes, supersOnRing);
                return true;
            }
        }
    }
    // Runs on its own timer beside the steps. Each step gives a trail one slot back, so it shrinks
    // overall only while this fires more often than the steps do.
    if (m_hiding && now - m_lastHide > m_speed.speed_Hide_Spin) {
        for (int k = 0; k < int(m_heads.size()); ++k)
            Shorten(k);
        m_lastHide = now;
    }
    return false;
}

void WheelSpin::ComeToRest(const std::array<Model_Item_Skill, kWheelSlots>& prizes, int supersOnRing) {
    m_spinning = false;
    m_hiding = false; // a trail still shortening would redraw itself over the won slots
    m_atRest = true;
    m_coinShare = 1;
    m_slots.fill(Status_Highlight::None);
    // Every super skill the hero has earned is won: a light already resting on
    // one keeps it, and the others move on to the next slot holding one, never
    // onto a slot another light holds (that would pay one slot twice).
    auto isSuper = [&](int slot) { return Utils::Check_Is_Super(prizes[size_t(slot)].type_Skill); };
    int left = supersOnRing;
    for (int h : m_heads)
        left -= isSuper(h) ? 1 : 0;
    for (size_t k = 0; k < m_heads.size() && left > 0; ++k) {
        if (isSuper(m_heads[k])) continue;
        for (int step = 1; step < kWheelSlots; ++step) {
            int slot = Wrap(m_heads[k] + step);
            // The count looks at the heads as already moved, so two lights can't be sent to one
            // slot. A light that finds no free slot stays where it is.
            if (!isSuper(slot) || std::ranges::count(m_heads, slot) > 0) continue;
            m_heads[k] = slot;
            --left;
            break;
        }
    }
    for (int h : m_heads)
        m_slots[size_t(h)] = Status_Highlight::Status_1;
}

} // namespace horde
