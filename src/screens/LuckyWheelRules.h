#pragma once
// The chest lucky wheel's rules, apart from its widgets so that they can be
// tried on a made-up hero: which 16 prizes a ring holds, how the running
// lights step, slow down and come to rest, and what the won prizes pay.
// Everything is driven by the caller's clock (the wheel's is unscaled time,
// since play is paused while it is up).
#include <array>
#include <functional>
#include <vector>

#include "hero/Type_Skill.h"
#include "platform/data/DataTable.h"
#include "profile/Data_Color.h"
#include "run/Model_Item_Skill.h"
#include "run/RunConfig.h"

namespace horde {

class Random;

// Slot looks: Status_1 is a won slot (and the head of a light), None unlit.
enum class Status_Highlight {
    Status_1 = 0,
    Status_2,
    Status_3,
    Status_4,
    Status_5,
    Status_6,
    Status_7,
    Status_8,
    None
};

// How the running light of one wheel size moves, in seconds.
struct Model_Speed_Spin {
    float speed_Spin = 0.05f;          // step interval at the start
    float speed_Stop_Spin = 0.25f;     // growth of the step interval per second once stopping
    float time_Stop = 0.5f;            // the step interval at which the wheel comes to rest
    float speed_Hide_Spin = 0.05f;     // interval between two shortenings of the trail
    float time_Start_Hide_Spin = 0.1f; // how far below time_Stop the trail starts to shorten
};

// data/lucky_wheel.json, indexed by Type_Total_Item_Spin.
struct LuckyWheelData {
    std::array<Model_Speed_Spin, 3> speeds{};
    std::array<std::vector<Status_Highlight>, 3> trails{}; // entry 0 the head, entry k the k-th slot behind it
    std::array<int, 3> openingCoins{55, 165, 300};         // coins each opening pays by size
    int coinsPerBag = 50;
    float autoStopSeconds = 5; // after the spin press the wheel starts stopping by itself
    Data_Color colors;         // by Status_Highlight, None last

    static constexpr const char* kFile = "lucky_wheel.json";
    static std::vector<DataError> Read(const DataFile& file, LuckyWheelData& into);
};
extern const DataTable<LuckyWheelData> kLuckyWheelTable;

// What the wheel reads and changes of the hero's skills.
struct WheelSkills {
    std::function<std::vector<Type_Skill>()> owned; // spells, buffs and supers, in the skill system's order
    std::function<int(Type_Skill)> level;           // 1-based; 0 when not owned, 5 is full
    std::function<void(Type_Skill)> upgrade;        // adds at level 1 or raises one level
    std::function<bool()> fullStar;                 // the build is complete
    std::function<void(Type_Skill)> removeFromPool; // the prize leaves the level-up offers
};

constexpr int kWheelSlots = 16;
constexpr int kWheelMaxLevel = 5;
int SelectorCount(Type_Total_Item_Spin size); // 1, 3 or 5

// The 16 prizes, shuffled; the super skills placed on the ring go to supers.
std::array<Model_Item_Skill, kWheelSlots> FillWheelPrizes(const WheelSkills& skills, Random& random,
                                                          std::vector<Type_Skill>& supers);

// One won prize once paid: what the reward card shows (a coin bag as Coin, level 0).
struct WheelPayout {
    std::vector<Model_Item_Skill> shown; // in selector order
    int bagCoins = 0;                    // coins of the coin bags among them
};
// Pays the prizes in selector order. The run coins are the caller's to add.
WheelPayout PayWheelPrizes(const std::vector<Model_Item_Skill>& won, const WheelSkills& skills, int coinsPerBag);
// The reward screen's order: with 3 the first two swap; with 5 the first and fourth, then the first and third.
void OrderForRewardScreen(std::vector<Model_Item_Skill>& shown);

// The running lights.
class WheelSpin {
public:
    void Reset(const Model_Speed_Spin& speed, std::vector<Status_Highlight> trail, int selectors,
               float autoStopSeconds);
    // The spin press at `now`; a in [0, 14] places the first light.
    void Spin(float now, int a);
    // Stop press, or the automatic stop.
    void Stop();
    // One frame; true on the frame the wheel comes to rest.
    bool Update(float now, float dt, const std::array<Model_Item_Skill, kWheelSlots>& prizes, int supersOnRing);

    bool spinning() const { return m_spinning; }
    bool stopping() const { return m_stopping; }
    bool pressed() const { return m_pressed; }
    bool atRest() const { return m_atRest; }
    float coinShare() const { return m_coinShare; } // 0 to 1
    float stepInterval() const { return m_interval; }
    const std::vector<int>& heads() const { return m_heads; }
    const std::array<Status_Highlight, kWheelSlots>& slots() const { return m_slots; }

private:
    void Step(int k);
    void Shorten(int k);
    void ComeToRest(const std::array<Model_Item_Skill, kWheelSlots>& prizes, int supersOnRing);

    Model_Speed_Spin m_speed;
    std::vector<Status_Highlight> m_trail;
    float m_autoStopSeconds = 5;
    float m_interval = 0.25f;
    bool m_pressed = false, m_spinning = false, m_stopping = false, m_autoArmed = false, m_hiding = false;
    bool m_atRest = false;
    float m_lastStep = 0, m_spinAt = 0, m_lastHide = 0, m_coinShare = 0;
    std::vector<int> m_heads, m_lengths;
    std::array<Status_Highlight, kWheelSlots> m_slots{};
};

} // namespace horde
