// The run screens, each as far as it is built (the header says what each lacks).
#include "screens/RunScreens.h"

#include <algorithm>
#include <cstdio>

#include "hero/DamageMeter.h"
#include "hero/PlayerBase.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Math.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Widgets.h"
#include "profile/DataSaved.h"
#include "profile/MyExtensions.h"
#include "run/GameplayManager.h"
#include "run/GameplayTime.h"
#include "screens/Animations.h"
#include "screens/UI_Settings.h"
#include "services/AdsManager.h"
#include "services/HandleFireBase.h"
#include "services/RateAppController.h"
#include "services/SoundController.h"

namespace horde {
namespace {
// "12.3K" for the strips' narrow slots.
std::string ShortNumber(int64_t n) {
    char buf[32];
    // Numbers below 10000 stay whole, so 9999 is printed in full, while 12345 becomes "12.3K" and
    // 2500000 becomes "2.5M".
    if (n >= 1000000)
        std::snprintf(buf, sizeof buf, "%.1fM", double(n) / 1e6);
    else if (n >= 10000)
        std::snprintf(buf, sizeof buf, "%.1fK", double(n) / 1e3);
    else
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
    return buf;
}

// The damage meter's first rows: "SA001  12345", largest first.
std::string DamageMeterText(size_t rows) {
    std::string text = Localization::Translate("ui/damage");
    size_t i = 0;
    for (const auto& [source, total] : DamageMeter::Sorted()) {
        // The counter is compared before it grows, so exactly `rows` lines pass when the meter has
        // that many, and fewer when it has not.
        if (i++ == rows) break;
        text += "\n" + source + "  " + std::to_string(total);
    }
    return text;
}

void LeaveRun() {
    // The run is left from a paused screen without a call to UnPauseGame, so the time scale is put
    // back to 1 before the next scene starts.
    Time::SetTimeScale(1);
    // The target is the scene just before the run in the scene order, so the run's own index must
    // be at least 1.
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex() - 1);
}
} // namespace

// [SECTION] UI_Win_Lose

void Item_Reward::Set_Data(const Model_Reward& reward) {
    m_Model_Reward = reward;
    if (m_Icon) m_Icon->SetSprite("hud_coin");
    if (m_Txt_Value) m_Txt_Value->SetText("+" + std::to_string(reward.value));
}

// A win returns the win time rounded up, whatever was stored: 899.2 gives 900. A loss can only
// raise the record: 300 seconds played against a stored 420 keeps 420.
int UI_Win_Lose::BestTimeAfter(Status_Complete status, float winTime, int playedSeconds, int storedBest) {
    if (status == Status_Complete::Win) return CeilToInt(winTime);
    return std::max(playedSeconds, storedBest);
}

// Shows the result and settles the run. The records are guarded by m_counted and the coins by
// m_paid, while the pause, the event and the texts are repeated at each call.
void UI_Win_Lose::Open_UI(Status_Complete status) {
    m_open = true;
    m_status = status;
    bool win = status == Status_Complete::Win;
    GameplayTime::PauseGame();
    auto* manager = GameplayManager::Instance();
    // A run is finished once: opening the result again (a second loss event, a
    // screen shown twice) must neither pay the coins again nor count the run again.
    bool first = !m_counted;
    m_counted = true;
    int map = DataSaved::Get_Loading_Map_Index();
    // The second the run was won or lost: the clock ticks on under the win's last three seconds.
    int played = !manager                           ? 0
                 : manager->resultClockSeconds >= 0 ? manager->resultClockSeconds
                                                    : manager->CurrentGameTime();
    if (first) {
        Report::Set("result", win ? "win" : "lose");
        Trace::Emit(win ? "win" : "lose");
        if (win)
            HandleFireBase::LogPlayerWinMap(map);
        else
            HandleFireBase::LogPlayerLoseMap(map);
        int best =
            BestTimeAfter(status, manager ? manager->WinTime() : 0.0f, played, DataSaved::Get_Highest_Time_Score());
        // Written only when the value differs, which spares a needless store after a run that set
        // no record.
        if (best != DataSaved::Get_Highest_Time_Score()) DataSaved::Set_Highest_Time_Score(best);
        // The finished-run count opens the review prompt at the counts the remote list names.
        DataSaved::Increase_Player_Win_Fail_Time(1);
        // Asked after the count was raised, so the run that has just ended is included in it.
        if (RateAppController::ShouldPromptAfterRun(DataSaved::Get_Player_Win_Fail_Time()))
            if (RateAppController* rate = RateAppController::Instance()) rate->_Btn_Rate_App_OnClick();
    }
    // Built at each opening, even when the coins are already paid, because the reward card below
    // shows it every time.
    Model_Reward reward{Type_Skill::Coin, DataSaved::Get_Coin_In_Game()};
    if (!m_paid) {
        m_paid = true;
        DataSaved::Increase_Coin(reward.value, true);
        Trace::Emit("coins_paid", {{"coins", reward.value}});
    }
    // Raised once the coins are paid but before the screen opens, so listeners find the records
    // and the bank already settled.
    OnResultShown.Raise();
    Base_UI::Open_UI();
    // The title stands for the built widgets: without it there is no focus scope, no sound and no
    // entrance.
    if (m_Txt_Title) {
        ui::BindTerm(m_Txt_Title, win ? "ui/win" : "ui/lose");
        ui::FocusNavigation::PushScope(&gameObject(), nullptr);
        SoundController::Play_Sounds(win ? Type_Sound::Win : Type_Sound::Lose);
        // The title's entrance, on unscaled time: play stays paused under it.
        if (auto* tween = m_Txt_Title->gameObject().GetComponent<ScreenTween>()) tween->Play("Play");
    }
    // Each line is composed again when the language changes while the result is up.
    ui::BindText(m_Txt_Title_Map, [map] {
        // Map indexes count from 0, while the shown number and the term count from 1: map 0 reads
        // "1." followed by the text of "map/1/name".
        return std::to_string(map + 1) + ". " + Localization::Translate("map/" + std::to_string(map + 1) + "/name");
    });
    // Kills and level are fixed here and captured by value, so a language change recomposes the
    // line with the figures of this moment.
    const int kills = DataSaved::Get_Sum_Enemy_Die();
    const int level = manager && manager->Player() ? manager->Player()->Level() : 0;
    ui::BindText(m_Txt_Enemy, [kills, level] {
        return Localization::Translate("ui/kills") + " " + std::to_string(kills) + "   " +
               Localization::Translate("ui/level_reached") + " " + std::to_string(level);
    });
    ui::BindText(m_Txt_Time_Play,
                 [played] { return Localization::Translate("ui/time_play") + " " + MyExtensions::TimeText(played); });
    // Read after the update above, so a record set by this run is already the one shown.
    ui::BindText(m_Txt_Highest_Score, [best = DataSaved::Get_Highest_Time_Score()] {
        return Localization::Translate("ui/best_time") + " " + MyExtensions::TimeText(best);
    });
    if (m_Item_Reward) m_Item_Reward->Set_Data(reward);
    // Nothing is captured here: the damage rows are read from the meter again each time the text
    // is composed.
    ui::BindText(m_Txt_Damage, [] { return DamageMeterText(8); });
    // Comes last, so the callback meets a screen whose fields and texts are filled in.
    if (onOpened) onOpened(*this);
}

void UI_Win_Lose::_Btn_Ok_OnClick() {
    SoundController::Play_Sound_Clicks();
    LeaveRun();
}

// [SECTION] UI_Revive

std::optional<RevivePolicy> ParseRevivePolicy(const std::string& name) {
    // Names must match exactly. CoinThenAd has no name here, and an unknown name gives an empty
    // result, which the caller can tell apart from Never.
    if (name == "coin") return RevivePolicy::Coin;
    if (name == "ad") return RevivePolicy::Ad;
    if (name == "never") return RevivePolicy::Never;
    return std::nullopt;
}

// The price in revive coins, or 0 when coins cannot buy this revive. With three or more left it
// costs 1, and with two left it costs 3, so two left and 2 coins gives 0. With one left it is 0
// however many coins there are.
int UI_Revive::RevivePrice(int left, int coins) {
    if (left >= 3 && coins >= 1) return 1;
    if (left == 2 && coins >= 3) return 3;
    return 0;
}

void UI_Revive::Open_UI(int reviveTimeLeft) {
    m_open = true;
    playerReviveTimeLeft = reviveTimeLeft;
    currentReviveCoin = DataSaved::Get_Revive_Coin();
    // Price and coins are read once per offer. The buttons, Answer and the coin click all work
    // from these stored values.
    reviveCoinNeed = RevivePrice(reviveTimeLeft, currentReviveCoin);
    Trace::Emit("revive_offered", {{"left", reviveTimeLeft}, {"coins", currentReviveCoin}, {"price", reviveCoinNeed}});
    GameplayTime::PauseGame();
    Base_UI::Open_UI();
    // Exactly one of the two ways is offered: coins when there is a price, the advert when the
    // price is 0.
    if (reviveByCoinButton) reviveByCoinButton->SetActive(reviveCoinNeed > 0);
    if (reviveByAdButton) reviveByAdButton->SetActive(reviveCoinNeed == 0);
    if (reviveByCoinText && reviveCoinNeed > 0)
        reviveByCoinText->SetText(std::to_string(currentReviveCoin) + "/" + std::to_string(reviveCoinNeed));
    ui::BindText(m_Txt_Left, [reviveTimeLeft] {
        return Localization::Translate("hud/revive_left") + ": " + std::to_string(reviveTimeLeft);
    });
    // Close pops this scope under the same m_Txt_Left test, so the two must change together or the
    // scopes fall out of balance.
    if (m_Txt_Left) ui::FocusNavigation::PushScope(&gameObject(), nullptr);
    if (onOpened) onOpened(*this);
}

// Answers the offer by policy, through the same handlers as the buttons. CoinThenAd takes the
// coins when there is a price and the advert otherwise, while Coin with a price of 0 gives up.
void UI_Revive::Answer(RevivePolicy policy) {
    bool coin = reviveCoinNeed > 0 && (policy == RevivePolicy::CoinThenAd || policy == RevivePolicy::Coin);
    if (coin)
        On_Revive_By_Coin_Button_Clicked();
    else if (policy == RevivePolicy::CoinThenAd || policy == RevivePolicy::Ad)
        On_Revive_By_Ad_Button_Clicked();
    else
        On_Cancel_Revive_Button_Click();
}

void UI_Revive::Close() {
    // Cleared first: all three answers test m_open, so a second click or a late advert finds the
    // offer already closed.
    m_open = false;
    if (m_Txt_Left) ui::FocusNavigation::PopScope(&gameObject());
    // When this object also carries a GameplayUI, only the closing preparations run and Close_UI
    // is not called on it.
    if (GetComponent<GameplayUI>())
        Perpare_Before_Close_UI();
    else
        Close_UI();
}

void UI_Revive::On_Revive_By_Coin_Button_Clicked() {
    // The price and the coins are those read when the offer opened: a revive
    // they do not cover is refused.
    if (!m_open || reviveCoinNeed <= 0 || currentReviveCoin < reviveCoinNeed) return;
    SoundController::Play_Sound_Clicks();
    int price = reviveCoinNeed;
    // Closing comes before the payment, so a repeated click is turned away by m_open and cannot
    // take the price twice.
    Close();
    GameplayTime::UnPauseGame();
    DataSaved::Add_Revive_Coin(-price);
    Trace::Emit("revive_coin", {{"price", price}});
    if (auto* m = GameplayManager::Instance()) m->RevivePlayer();
}

void UI_Revive::On_Revive_By_Ad_Button_Clicked() {
    if (!m_open) return;
    SoundController::Play_Sound_Clicks();
    Handle<UI_Revive> self(this);
    // The offer stays up until the advert pays: one not available or closed
    // early leaves the player on this screen to try again or give up, never
    // with a dead hero in a running game.
    AdsManager::ShowVideoReward([self](bool earned) {
        UI_Revive* screen = self.Get();
        // The player may have given up while the advert was pending. The open test then keeps a
        // late reward from reviving a hero whose offer is already answered.
        if (!earned || !screen || !screen->m_open) return;
        screen->Close();
        GameplayTime::UnPauseGame();
        if (auto* m = GameplayManager::Instance()) {
            HandleFireBase::LogPlayerRevive(DataSaved::Get_Loading_Map_Index(), m->CurrentGameTime());
            m->RevivePlayer();
        }
    });
}

void UI_Revive::On_Cancel_Revive_Button_Click() {
    if (!m_open) return;
    SoundController::Play_Sound_Clicks();
    // Unlike the two revives, giving up does not unpause: what follows is left to
    // OnPlayerCancelRevive.
    Close();
    if (auto* m = GameplayManager::Instance()) m->OnPlayerCancelRevive();
}

// [SECTION] UI_Pause

void Item_UI_Spell::Set_Data(const Model_Item_Spell& model) {
    m_Model_Item_Spell = model;
    bool empty = model.type_Skill == Type_Skill::None;
    if (m_Obj_Inactive) m_Obj_Inactive->SetActive(empty);
    if (m_Obj_Active) m_Obj_Active->SetActive(!empty);
    // An empty slot stops here, since the icon, stars and damage below need a real skill.
    if (empty) return;
    SkillCardUtils::Updat_Icon(model.type_Skill, m_Icon_Item, m_Rec_Icon, kDefaultHeight);
    // The first star tells whether the row of stars was wired. Without it the layout is skipped.
    if (m_Icon_Stars[0]) SkillCardUtils::Update_Layout_Star(model.type_Skill, m_Icon_Stars, nullptr, model.level);
    if (m_Txt_Damage) m_Txt_Damage->SetText(ShortNumber(DamageMeter::Total(Type_SkillName(model.type_Skill))));
}

void UI_Confirm_Back_Home::_Btn_Continue_OnClick() {
    SoundController::Play_Sound_Clicks();
    LeaveRun();
}

void UI_Confirm_Back_Home::_Btn_Close_OnClick() {
    SoundController::Play_Sound_Clicks();
    // Takes off the scope that UI_Pause::_Btn_Home_OnClick pushed when it opened this box.
    ui::FocusNavigation::PopScope(&gameObject());
    Close_UI();
}

bool UI_Pause::isOpen() const { return gameObject().activeSelf(); }

void UI_Pause::OnReadyOpenUI() {
    GameplayTime::PauseGame();
    Update_UI_Sound();
    // The lists are rebuilt from the hero at each opening, so entries of an earlier pause must go
    // first.
    m_All_Item_Spells.clear();
    m_All_Item_Buffs.clear();
    if (PlayerBase* hero = PlayerBase::Current())
        for (Type_Skill s : hero->Get_All_Type_Skill()) {
            int v = int(s);
            // Skill values 100 to 107 go to the buff strip, and everything else the hero owns goes
            // to the spell strip.
            auto& list = v >= 100 && v <= 107 ? m_All_Item_Buffs : m_All_Item_Spells;
            list.emplace_back(s, hero->Get_Level_Skill(Type_SkillName(s)) + 1); // stars: levels from 1
        }
    // Short lists are padded with default entries up to kSlots, because the loop that fills the
    // widgets reads that many from each. A longer list keeps its extra entries: they reach the
    // trace but no widget.
    for (auto* list : {&m_All_Item_Spells, &m_All_Item_Buffs})
        while (list->size() < kSlots)
            list->emplace_back();
    // What the strips show, for the trace: each skill, its stars and its damage so far.
    nlohmann::json shown = nlohmann::json::array();
    for (const auto* list : {&m_All_Item_Spells, &m_All_Item_Buffs})
        for (const Model_Item_Spell& m : *list)
            if (m.type_Skill != Type_Skill::None)
                shown.push_back({{"skill", Type_SkillName(m.type_Skill)},
                                 {"level", m.level},
                                 {"damage", DamageMeter::Total(Type_SkillName(m.type_Skill))}});
    Trace::Emit("pause", {{"skills", shown}});
    for (size_t i = 0; i < kSlots; ++i) {
        if (m_All_Item_Magic_Spells[i]) m_All_Item_Magic_Spells[i]->Set_Data(m_All_Item_Spells[i]);
        if (m_All_Item_Magic_Buffs[i]) m_All_Item_Magic_Buffs[i]->Set_Data(m_All_Item_Buffs[i]);
    }
    ui::FocusNavigation::PushScope(&gameObject(), nullptr);
}

// Unwinds what was opened over the pause before the pause itself. The confirm box pops its own
// scope first, so the pop below meets the pause's scope and not the box's.
void UI_Pause::Perpare_Before_Close_UI() {
    Trace::Emit("resume");
    if (m_UI_Confirm_Back_Home && m_UI_Confirm_Back_Home->gameObject().activeSelf())
        m_UI_Confirm_Back_Home->_Btn_Close_OnClick();
    if (UI_Settings* settings = OpenSettings()) settings->Close_UI();
    ui::FocusNavigation::PopScope(&gameObject());
    GameplayTime::UnPauseGame();
}

// Finds the settings by object name under this screen. The result is null both when there is no
// such object and when it is there but hidden.
UI_Settings* UI_Pause::OpenSettings() const {
    Transform* t = gameObject().transform().Find(UI_Settings::kObjectName);
    auto* settings = t ? t->gameObject().GetComponent<UI_Settings>() : nullptr;
    return settings && settings->gameObject().activeSelf() ? settings : nullptr;
}

// One switch for two settings. If either is on, both go off; if both are off, both come on. Music
// on with sound off therefore becomes silence, and the next press turns on both: the earlier mix
// is not remembered.
void UI_Pause::ToggleMasterSound() {
    bool music = DataSaved::Get_Status_Music(), sound = DataSaved::Get_Status_Sound();
    // This flips the music setting and does not set a value, so it is called only where a flip
    // gives the wanted state. With no sound controller the saved setting is flipped directly.
    auto toggleMusic = [] {
        if (SoundController::Instance())
            SoundController::Toggle_Music_Click();
        else
            DataSaved::Set_Status_Music(!DataSaved::Get_Status_Music());
    };
    if (music || sound) {
        if (sound) DataSaved::Set_Status_Sound(false);
        if (music) toggleMusic();
    } else {
        DataSaved::Set_Status_Sound(true);
        toggleMusic();
    }
}

void UI_Pause::_Btn_Sound_Click() {
    // Switched before the click is requested, so the click comes under the new setting.
    ToggleMasterSound();
    SoundController::Play_Sound_Clicks();
    Update_UI_Sound();
}

void UI_Pause::Update_UI_Sound() {
    // The same either-is-on test as in ToggleMasterSound, so the "on" icon means that the next
    // press silences both.
    bool on = DataSaved::Get_Status_Music() || DataSaved::Get_Status_Sound();
    if (m_Icon_Sound_On) m_Icon_Sound_On->SetActive(on);
    if (m_Icon_Sound_Off) m_Icon_Sound_Off->SetActive(!on);
}

void UI_Pause::_Btn_Settings_OnClick() {
    SoundController::Play_Sound_Clicks();
    UI_Settings::Open(gameObject());
}

void UI_Pause::_Btn_Home_OnClick() {
    SoundController::Play_Sound_Clicks();
    if (auto* m = GameplayManager::Instance())
        HandleFireBase::LogPlayerQuit(DataSaved::Get_Loading_Map_Index(), m->CurrentGameTime());
    // Without a confirm box there is nothing to ask, so the run is left at once.
    if (!m_UI_Confirm_Back_Home) {
        LeaveRun();
        return;
    }
    m_UI_Confirm_Back_Home->Open_UI();
    // The confirm box does not push its own scope, so it is done here. Its close button pops it.
    ui::FocusNavigation::PushScope(&m_UI_Confirm_Back_Home->gameObject(), nullptr);
}

// [SECTION] UI_Minion

void UI_Minion::SetData(int lv, int count, const std::string& text) {
    level = lv;
    number = count;
    descriptionStr = text;
    // The level word and the description follow the player's language; the
    // "X" after the count reads the same in every one.
    ui::BindText(levelText, [this] { return Localization::Translate("minion/level") + " " + std::to_string(level); });
    if (numberMinionText) numberMinionText->SetText(std::to_string(number) + numberMinionStr);
    ui::BindText(description, [term = descriptionStr] { return Localization::Translate(term); });
}

void UI_Minion::OnReadyOpenUI() {
    Trace::Emit("minion_popup", {{"level", level}, {"number", number}});
    // Unscaled time, because the popup is up while play is paused and the bot's delay in Update
    // has to run on.
    m_openedAt = Time::unscaledTime();
    // A popup over another paused screen (a wheel opened the same frame) leaves
    // the restart to that screen: the pause switch keeps no count.
    if (!m_paused && !GameplayTime::isPausing) {
        GameplayTime::PauseGame();
        m_paused = true;
    }
    if (closeButton) ui::FocusNavigation::PushScope(&gameObject(), nullptr);
}

void UI_Minion::Perpare_Before_Close_UI() {
    if (closeButton) ui::FocusNavigation::PopScope(&gameObject());
    // Only a popup that did the pausing restarts play. Opened in a running game it unpauses here;
    // opened under a screen that had already paused, m_paused is false and the game stays still.
    if (m_paused) GameplayTime::UnPauseGame();
    m_paused = false;
}

void UI_Minion::Update() {
    if (!isUIOpening) return;
    if (Input::GetKeyDown(KeyCode::Space)) {
        _Btn_Close_OnClick();
        return;
    }
    // A bot's popup closes by itself after kBotCloseSeconds. It calls Close_UI directly, where the
    // Space key goes through the close button's handler.
    if (answeredByBot && Time::unscaledTime() - m_openedAt >= kBotCloseSeconds) Close_UI();
}

} // namespace horde
