#pragma once
// The settings screen: the language, music and sound switches with their
// volumes, fullscreen and the window's size, and the clarity options (damage
// numbers, screen shake, the flash limit, the skill effects' opacity). Every
// control stores its value in the profile and takes effect at once, in the
// home scene and over the run's pause screen alike.
//
//     UI_Settings::Open(canvasRoot);           // made under canvasRoot the first time
//     UI_Settings::OnSettingUIClose.Subscribe(...);
//
// The language button opens the language panel (Language_Dropdown) with the
// two languages; choosing one closes it again.
#include <string>
#include <utility>
#include <vector>

#include "platform/Event.h"
#include "screens/Base_UI.h"

namespace horde {

class GameObject;
class UI_Settings;
namespace ui {
class Button;
class RectTransform;
class Slider;
class Text;
} // namespace ui

class Language_Dropdown : public Base_UI {
public:
    UI_Settings* m_UI_Setting = nullptr;
    GameObject* m_Bg_Btn_Vietnamese = nullptr; // the selected look of each language button
    GameObject* m_Bg_Btn_English = nullptr;
    ui::Button* m_Btn_English = nullptr;
    ui::Button* m_Btn_Vietnamese = nullptr;

    void OnReadyOpenUI() override;
    void Perpare_Before_Close_UI() override;
    void _Btn_English_OnCLick();
    void _Btn_Vietnamese_OnCLick();
    void Update_All_BG_Btn();
    bool Is_Eng_Lang() const;
};

class UI_Settings : public Base_UI {
public:
    static constexpr const char* kObjectName = "UI_Settings";
    static inline Event<> OnSettingUIClose;

    // [SECTION] Fields
    bool m_Is_Show_Dropdown_Lang = false;
    GameObject* m_Ic_On_Music = nullptr;
    GameObject* m_Ic_Off_Music = nullptr;
    GameObject* m_Ic_On_Sound = nullptr;
    GameObject* m_Ic_Off_Sound = nullptr;
    Language_Dropdown* m_Language_Dropdown = nullptr;
    ui::Text* m_Txt_Language = nullptr;
    ui::Button* m_Btn_Language = nullptr;
    ui::Button* m_Btn_Close = nullptr;
    // What a desktop or phone player expects beyond the switches.
    ui::Slider* m_Slider_Music_Volume = nullptr;
    ui::Slider* m_Slider_Sound_Volume = nullptr;
    ui::Slider* m_Slider_Skill_Opacity = nullptr;
    ui::Button* m_Btn_Fullscreen = nullptr;
    ui::Button* m_Btn_Window_Size = nullptr;
    ui::Button* m_Btn_Damage_Numbers = nullptr;
    ui::Button* m_Btn_Screen_Shake = nullptr;
    ui::Button* m_Btn_Limit_Flashes = nullptr;

    // [SECTION] Making and opening
    // The screen's widgets under `parent` (an object under a canvas), closed.
    static UI_Settings* Create(GameObject& parent);
    // Opens the screen under `parent`, making it the first time.
    static UI_Settings* Open(GameObject& parent);

    // [SECTION] Steps
    void OnReadyOpenUI() override;
    void Perpare_Before_Close_UI() override;
    void LateUpdate() override; // lays the rows out again when the window turns

    // [SECTION] Controls
    void _Btn_Music_OnClick();
    void _Btn_Sound_OnClick();
    void _Btn_Change_Language_OnClick();
    void _Btn_Close_OnClick() override;
    void _Btn_Fullscreen_OnClick();
    void _Btn_Window_Size_OnClick();
    void _Btn_Damage_Numbers_OnClick();
    void _Btn_Screen_Shake_OnClick();
    void _Btn_Limit_Flashes_OnClick();
    // Slider values 0..1, as the sliders report them.
    void On_Music_Volume_Changed(float value);
    void On_Sound_Volume_Changed(float value);
    void On_Skill_Opacity_Changed(float value);

    // [SECTION] Read-outs
    void Update_Label_Language();
    void Update_UI_Music();
    void Update_UI_Sound();
    void Update_UI_Dropdown_Lang();
    // Every control as the profile has it.
    void Update_UI_All();
    bool Is_Eng_Lang() const;
    // Tells the trace the language changed (the texts follow by themselves).
    void Notify_Change_Language();
    // The screen's title as it reads now.
    std::string TitleText() const;

    // The window sizes the size button steps through, in order.
    static const std::vector<std::pair<int, int>>& WindowSizes();
    // The next size after (w, h): the first larger in the list's order, else the first.
    static std::pair<int, int> NextWindowSize(int w, int h);

    // [SECTION] Layout
    struct Row {
        ui::RectTransform* rect = nullptr;
        int column = 0; // 0: sound and language, 1: display and clarity (side by side on a wide screen)
    };
    std::vector<Row> m_rows;
    ui::RectTransform* m_panel = nullptr;
    ui::RectTransform* m_title = nullptr;
    // Places the panel and its rows for a tall (one column) or wide (two columns) canvas.
    void Layout(bool wide);

private:
    int m_laidOut = -1; // -1: not yet, 0: tall, 1: wide
    std::vector<Subscription> m_subs;
};

} // namespace horde
