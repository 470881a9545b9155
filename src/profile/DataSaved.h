#pragma once
// The player's profile. Every other subsystem reads and writes saved data only
// through these operations, one family per key. The component itself is a
// persistent singleton holding the three change signals.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Singleton.h"
#include "profile/Bool_Global_Variable.h"
#include "profile/SavedKeys.h"
#include "profile/UtilGame.h"

namespace horde {

class SettingsStore;

class DataSaved : public Singleton<DataSaved> {
public:
    // [SECTION] Keys (their stores and defaults are listed in profile/SavedKeys.h)
    static constexpr const char* key_coin = SavedKeys::Coin.name;
    static constexpr const char* key_revive_coin = SavedKeys::ReviveCoin.name;
    static constexpr const char* key_loading_map_index = SavedKeys::LoadingMapIndex.name;
    static constexpr const char* Key_Current_Level = SavedKeys::CurrentLevel.name;
    static constexpr const char* key_Sum_Enemy_Die = SavedKeys::SumEnemyDie.name;
    static constexpr const char* KEY_Type_Map_Playing = SavedKeys::TypeMapPlaying.name;
    static constexpr const char* KEY_Highest_Time_Score = SavedKeys::HighestTimeScore.name;
    static constexpr const char* key_Coin_In_Game = SavedKeys::CoinInGame.name;
    static constexpr const char* key_play_game_time = SavedKeys::PlayGameTime.name;
    static constexpr const char* key_player_win_fail_time = SavedKeys::PlayerWinFailTime.name;
    static constexpr const char* KEY_REMOVEADS = SavedKeys::RemoveAds.name;
    static constexpr const char* KEY_INSTALL = SavedKeys::Install.name;
    static constexpr const char* KEY_Status_Sound = SavedKeys::StatusSound.name;
    static constexpr const char* KEY_Status_Music = SavedKeys::StatusMusic.name;
    static constexpr const char* KEY_Status_All_Sound = "KEY_Status_All_Sound"; // declared, nothing stored
    static constexpr const char* KEY_Is_Complete_Tutorial = SavedKeys::CompleteTutorial.name;
    static constexpr const char* KEY_CURRENT_LANGUAGE = SavedKeys::CurrentLanguage.name;
    static constexpr const char* KEY_NOTIFICATION_DAY_FIRST_CONNECTED = SavedKeys::NotificationDayFirst.name;
    static constexpr const char* KEY_NOTIFICATION_DAY_VESKARO_CONNECTED = SavedKeys::NotificationDay.name;
    static constexpr const char* kType = "none";

    // [SECTION] Change signals (set on the instance; the displays hold the same ones)
    Bool_Global_Variable* m_Live_Data_Coin_Change = nullptr;
    Bool_Global_Variable* m_Live_Data_Sum_Enemy_Die = nullptr;
    Bool_Global_Variable* m_Live_Data_Coin_In_Game = nullptr;

    // The shared signal objects the persistent profile is wired to.
    static Bool_Global_Variable& CoinChangeSignal();
    static Bool_Global_Variable& SumEnemyDieSignal();
    static Bool_Global_Variable& CoinInGameSignal();

    void Awake() override;

    void Notify_Data_Coin_Change();
    void Notify_Data_Sum_Enemy_Die();
    void Notify_Data_Coin_In_Game();

    // [SECTION] Coin bank
    static int Get_Sum_Coin();
    static void Set_Coin(int value, bool isNotify);
    static void Increase_Coin(int value, bool isNotify);
    static void Decrease_Coin(int value, bool isNotify);

    // [SECTION] Revive coins
    static int Get_Revive_Coin();
    static void Set_Revive_Coin(int number);
    static void Add_Revive_Coin(int number);

    // [SECTION] Map and level
    static int Get_Loading_Map_Index();
    static void Set_Loading_Map_Index(int index);
    static int Get_Current_Level();
    static void Set_Current_Level(int level);
    static void Increase_Current_Level(int delta);
    static void Decrease_Current_Level(int delta);
    static int Get_Type_Map_Playing();
    static void Set_Type_Map_Playing(int type);

    // [SECTION] Run counters
    static int Get_Sum_Enemy_Die();
    static void Set_Sum_Enemy_Die(int value, bool isNotify);
    static void Increase_Sum_Enemy_Die(int value, bool isNotify);
    static int Get_Coin_In_Game();
    static void Set_Coin_In_Game(int value, bool isNotify);
    static void Increase_Coin_In_Game(int value, bool isNotify);

    // [SECTION] Records and statistics
    static int Get_Highest_Time_Score();
    static void Set_Highest_Time_Score(int seconds);
    static int Get_Play_Game_Time();
    static void Set_Play_Game_Time(int seconds);
    static void Increase_Play_Game_Time(int seconds);
    static int Get_Player_Win_Fail_Time();
    static void Set_Player_Win_Fail_Time(int number);
    static void Increase_Player_Win_Fail_Time(int number);

    // [SECTION] Settings
    static bool Get_Status_Sound();
    static void Set_Status_Sound(bool on);
    static bool Get_Status_Music();
    static void Set_Status_Music(bool on);
    static bool Get_Status_All_Sound();
    static std::string Get_Current_Language();
    static void Set_Current_Language(const std::string& language);
    static bool Is_Vietnamese_Lang();
    static bool Get_Is_Remove_Ads();
    static void Set_Is_Remove_Ads(bool removed);
    static bool Get_Is_Complete_Tutorial();
    static void Set_Is_Complete_Tutorial(bool done);
    // The home screen has been reached once: later launches may open with an advert.
    static bool Get_Is_Installed();
    static void Set_Is_Installed(bool installed);

    // [SECTION] Volumes, window and clarity (what the settings screen offers beyond the switches)
    // Percent, clamped to SettingBounds.
    static int Get_Sound_Volume();
    static void Set_Sound_Volume(int percent);
    static int Get_Music_Volume();
    static void Set_Music_Volume(int percent);
    static bool Get_Fullscreen();
    static void Set_Fullscreen(bool fullscreen);
    // 0 x 0 until a size was remembered; a remembered size is clamped to SettingBounds.
    static int Get_Window_Width();
    static int Get_Window_Height();
    static void Set_Window_Size(int width, int height);
    static bool Get_Show_Damage_Numbers();
    static void Set_Show_Damage_Numbers(bool show);
    static bool Get_Screen_Shake();
    static void Set_Screen_Shake(bool on);
    static bool Get_Limit_Flashes();
    static void Set_Limit_Flashes(bool on);
    static int Get_Skill_Effect_Opacity();
    static void Set_Skill_Effect_Opacity(int percent);

    // [SECTION] The reminders' progress, in the plain store (the profile's unless one is given)
    static bool Has_Notification_Day_First(SettingsStore* store = nullptr);
    static std::string Get_Notification_Day_First(SettingsStore* store = nullptr);
    static bool Set_Notification_Day_First(const std::string& when, SettingsStore* store = nullptr);
    static int Get_Notification_Day(SettingsStore* store = nullptr);
    static bool Set_Notification_Day(int day, SettingsStore* store = nullptr);

    // [SECTION] Any key of the list
    static int Get(const SavedKey<int>& key);
    static bool Get(const SavedKey<bool>& key);
    static std::string Get(const SavedKey<std::string_view>& key);
    static void Set(const SavedKey<int>& key, int value);
    static void Set(const SavedKey<bool>& key, bool value);
    static void Set(const SavedKey<std::string_view>& key, std::string_view value);

    // [SECTION] A run's starting values, for its record
    // Every value kept here as it reads now, by kind and key: a run's record
    // starts with them and its replay reads them instead of the disk.
    static nlohmann::json RunStartValues();
    // The same values as stored keys, for UtilGame's replay view.
    static UtilGame::StoredValues StoredValuesFrom(const nlohmann::json& values);
};

// The persistent canvas that carries screens across scene loads.
class Global_Canvas : public Singleton<Global_Canvas> {};

} // namespace horde
