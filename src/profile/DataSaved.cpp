#include "profile/DataSaved.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/Localization.h"
#include "profile/UtilGame.h"

namespace horde {
namespace {
int GetInt(const char* key, int fallback = 0) { return UtilGame::GetDataInt(key, fallback, DataSaved::kType); }
void SetInt(const char* key, int value) { UtilGame::SetDataInt(key, value, DataSaved::kType); }
bool GetTypedBool(const char* key, bool fallback) { return UtilGame::GetDataBool(key, fallback, DataSaved::kType); }
void SetTypedBool(const char* key, bool value) { UtilGame::SetDataBool(key, value, DataSaved::kType); }

// Counters that only grow stop at the largest int instead of wrapping (signed
// overflow is undefined, and a wrapped play time or coin bank turns negative).
int SaturatingAdd(int value, int delta) {
    int sum = 0;
    if (!__builtin_add_overflow(value, delta, &sum)) return sum;
    return delta > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
int SaturatingSub(int value, int delta) {
    int difference = 0;
    if (!__builtin_sub_overflow(value, delta, &difference)) return difference;
    return delta < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
} // namespace

Bool_Global_Variable& DataSaved::CoinChangeSignal() {
    static Bool_Global_Variable s;
    return s;
}
Bool_Global_Variable& DataSaved::SumEnemyDieSignal() {
    static Bool_Global_Variable s;
    return s;
}
Bool_Global_Variable& DataSaved::CoinInGameSignal() {
    static Bool_Global_Variable s;
    return s;
}

void DataSaved::Awake() {
    Singleton<DataSaved>::Awake();
    if (Instance() != this) return;
    m_Live_Data_Coin_Change = &CoinChangeSignal();
    m_Live_Data_Sum_Enemy_Die = &SumEnemyDieSignal();
    m_Live_Data_Coin_In_Game = &CoinInGameSignal();
}

void DataSaved::Notify_Data_Coin_Change() {
    if (m_Live_Data_Coin_Change) m_Live_Data_Coin_Change->SetValue(true);
}
void DataSaved::Notify_Data_Sum_Enemy_Die() {
    if (m_Live_Data_Sum_Enemy_Die) m_Live_Data_Sum_Enemy_Die->SetValue(true);
}
void DataSaved::Notify_Data_Coin_In_Game() {
    if (m_Live_Data_Coin_In_Game) m_Live_Data_Coin_In_Game->SetValue(true);
}

// [SECTION] Coin bank
int DataSaved::Get_Sum_Coin() { return GetInt(key_coin); }

void DataSaved::Set_Coin(int value, bool isNotify) {
    SetInt(key_coin, value);
    if (isNotify && Instance()) Instance()->Notify_Data_Coin_Change();
}

void DataSaved::Increase_Coin(int value, bool isNotify) {
    if (value <= 0) return;
    Set_Coin(SaturatingAdd(Get_Sum_Coin(), value), isNotify);
}

void DataSaved::Decrease_Coin(int value, bool isNotify) {
    Set_Coin(std::max(0, SaturatingSub(Get_Sum_Coin(), value)), true);
}

// [SECTION] Revive coins
int DataSaved::Get_Revive_Coin() { return GetInt(key_revive_coin); }
void DataSaved::Set_Revive_Coin(int number) { SetInt(key_revive_coin, number); }
void DataSaved::Add_Revive_Coin(int number) { Set_Revive_Coin(SaturatingAdd(Get_Revive_Coin(), number)); }

// [SECTION] Map and level
int DataSaved::Get_Loading_Map_Index() { return GetInt(key_loading_map_index); }
void DataSaved::Set_Loading_Map_Index(int index) { SetInt(key_loading_map_index, index); }
int DataSaved::Get_Current_Level() { return GetInt(Key_Current_Level); }
void DataSaved::Set_Current_Level(int level) { SetInt(Key_Current_Level, level); }
void DataSaved::Increase_Current_Level(int delta) { Set_Current_Level(SaturatingAdd(Get_Current_Level(), delta)); }
void DataSaved::Decrease_Current_Level(int delta) {
    Set_Current_Level(std::max(0, SaturatingSub(Get_Current_Level(), delta)));
}
int DataSaved::Get_Type_Map_Playing() { return GetInt(KEY_Type_Map_Playing); }
void DataSaved::Set_Type_Map_Playing(int type) { SetInt(KEY_Type_Map_Playing, type); }

// [SECTION] Run counters
int DataSaved::Get_Sum_Enemy_Die() { return GetInt(key_Sum_Enemy_Die); }

void DataSaved::Set_Sum_Enemy_Die(int value, bool isNotify) {
    SetInt(key_Sum_Enemy_Die, value);
    if (isNotify && Instance()) Instance()->Notify_Data_Sum_Enemy_Die();
}

void DataSaved::Increase_Sum_Enemy_Die(int value, bool isNotify) {
    if (value <= 0) return;
    Set_Sum_Enemy_Die(SaturatingAdd(Get_Sum_Enemy_Die(), value), isNotify);
}

int DataSaved::Get_Coin_In_Game() { return GetInt(key_Coin_In_Game); }

void DataSaved::Set_Coin_In_Game(int value, bool isNotify) {
    SetInt(key_Coin_In_Game, value);
    if (isNotify && Instance()) Instance()->Notify_Data_Coin_In_Game();
}

void DataSaved::Increase_Coin_In_Game(int value, bool isNotify) {
    if (value <= 0) return;
    Set_Coin_In_Game(SaturatingAdd(Get_Coin_In_Game(), value), isNotify);
}

// [SECTION] Records and statistics
int DataSaved::Get_Highest_Time_Score() { return GetInt(KEY_Highest_Time_Score); }
void DataSaved::Set_Highest_Time_Score(int seconds) { SetInt(KEY_Highest_Time_Score, seconds); }
int DataSaved::Get_Play_Game_Time() { return GetInt(key_play_game_time); }
void DataSaved::Set_Play_Game_Time(int seconds) { SetInt(key_play_game_time, seconds); }
void DataSaved::Increase_Play_Game_Time(int seconds) {
    Set_Play_Game_Time(SaturatingAdd(Get_Play_Game_Time(), seconds));
}
int DataSaved::Get_Player_Win_Fail_Time() { return GetInt(key_player_win_fail_time); }
void DataSaved::Set_Player_Win_Fail_Time(int number) { SetInt(key_player_win_fail_time, number); }
void DataSaved::Increase_Player_Win_Fail_Time(int number) {
    Set_Player_Win_Fail_Time(SaturatingAdd(Get_Player_Win_Fail_Time(), number));
}

// [SECTION] Settings
bool DataSaved::Get_Status_Sound() { return UtilGame::GetBool(KEY_Status_Sound, true); }
void DataSaved::Set_Status_Sound(bool on) { UtilGame::SetBool(KEY_Status_Sound, on); }
bool DataSaved::Get_Status_Music() { return UtilGame::GetBool(KEY_Status_Music, true); }
void DataSaved::Set_Status_Music(bool on) { UtilGame::SetBool(KEY_Status_Music, on); }
bool DataSaved::Get_Status_All_Sound() { return Get_Status_Music() ? true : Get_Status_Sound(); }
std::string DataSaved::Get_Current_Language() { return UtilGame::GetString(KEY_CURRENT_LANGUAGE, "English"); }
void DataSaved::Set_Current_Language(const std::string& language) {
    UtilGame::SetString(KEY_CURRENT_LANGUAGE, language);
}

bool DataSaved::Is_Vietnamese_Lang() {
    std::string lang = Localization::CurrentLanguage();
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lang == "vietnamese";
}

bool DataSaved::Get_Is_Remove_Ads() { return GetTypedBool(KEY_REMOVEADS, false); }
void DataSaved::Set_Is_Remove_Ads(bool removed) { SetTypedBool(KEY_REMOVEADS, removed); }
bool DataSaved::Get_Is_Complete_Tutorial() { return UtilGame::GetBool(KEY_Is_Complete_Tutorial, false); }
void DataSaved::Set_Is_Complete_Tutorial(bool done) { UtilGame::SetBool(KEY_Is_Complete_Tutorial, done); }

// [SECTION] A run's starting values

namespace {
// The keys read with GetInt above (stored as typed keys of kType).
constexpr const char* kIntKeys[] = {DataSaved::key_coin,
                                    DataSaved::key_revive_coin,
                                    DataSaved::key_loading_map_index,
                                    DataSaved::Key_Current_Level,
                                    DataSaved::key_Sum_Enemy_Die,
                                    DataSaved::KEY_Type_Map_Playing,
                                    DataSaved::KEY_Highest_Time_Score,
                                    DataSaved::key_Coin_In_Game,
                                    DataSaved::key_play_game_time,
                                    DataSaved::key_player_win_fail_time};
constexpr const char* kTypedBoolKeys[] = {DataSaved::KEY_REMOVEADS, DataSaved::KEY_INSTALL};
struct PlainBool {
    const char* key;
    bool fallback;
};
constexpr PlainBool kPlainBoolKeys[] = {{DataSaved::KEY_Status_Sound, true},
                                        {DataSaved::KEY_Status_Music, true},
                                        {DataSaved::KEY_Is_Complete_Tutorial, false}};
} // namespace

nlohmann::json DataSaved::RunStartValues() {
    nlohmann::json ints = nlohmann::json::object(), typedBools = nlohmann::json::object(),
                   bools = nlohmann::json::object();
    for (const char* key : kIntKeys)
        ints[key] = GetInt(key);
    for (const char* key : kTypedBoolKeys)
        typedBools[key] = GetTypedBool(key, false);
    for (const PlainBool& b : kPlainBoolKeys)
        bools[b.key] = UtilGame::GetBool(b.key, b.fallback);
    return {{"ints", ints},
            {"typed_bools", typedBools},
            {"bools", bools},
            {"strings", {{KEY_CURRENT_LANGUAGE, Get_Current_Language()}}}};
}

UtilGame::StoredValues DataSaved::StoredValuesFrom(const nlohmann::json& values) {
    UtilGame::StoredValues out;
    auto each = [&](const char* kind, auto&& put) {
        if (auto it = values.find(kind); it != values.end() && it->is_object())
            for (auto v = it->begin(); v != it->end(); ++v)
                put(v.key(), v.value());
    };
    each("ints", [&](const std::string& k, const nlohmann::json& v) {
        if (v.is_number_integer()) out[UtilGame::TypedKey(k, kType)] = v.get<int>();
    });
    each("typed_bools", [&](const std::string& k, const nlohmann::json& v) {
        if (v.is_boolean()) out[UtilGame::TypedKey(k, kType)] = v.get<bool>();
    });
    each("bools", [&](const std::string& k, const nlohmann::json& v) {
        if (v.is_boolean()) out[UtilGame::PlainKey(k)] = v.get<bool>();
    });
    each("strings", [&](const std::string& k, const nlohmann::json& v) {
        if (v.is_string()) out[UtilGame::PlainKey(k)] = v.get<std::string>();
    });
    return out;
}

} // namespace horde
