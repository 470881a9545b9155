#pragma once
// The persistent notices that pop over any screen: "not enough coins", a
// reward received (icon and amount or title) and the starter pack. Each
// notice rises in, holds, fades out and then reports through Anim_Notice_Done.
#include <functional>
#include <string>

#include "platform/Singleton.h"

namespace horde {

class ScreenTween;
class UI_Notice;
namespace ui {
class Image;
class Text;
} // namespace ui

enum class Type_Notice { Not_Enough_Coin = 0, Receive_Reward = 1, Start_Pack = 2 };

// On each notice: hides it when its animation ends and, for a reward or the
// starter pack, runs the notice's stored callback.
class Anim_Notice_Done : public Component {
public:
    UI_Notice* m_UI_Notice = nullptr;
    Type_Notice m_Type_Notice = Type_Notice::Not_Enough_Coin;

    void _Anim_Done();
};

class UI_Notice : public Singleton<UI_Notice> {
public:
    // [SECTION] Fields
    ScreenTween* m_Anim_Not_Enough_Coin = nullptr;
    ScreenTween* m_Anim_Start_Pack = nullptr;
    std::function<void()> m_Action_Anim_Done;
    ScreenTween* m_Anim_Receive_Reward = nullptr;
    ui::Image* m_Icon_Receive_Reward = nullptr;
    ui::Text* m_Value_Receive_Reward = nullptr;
    float holdTime = 1.2f; // real seconds a notice stays before it fades

    // [SECTION] Notices
    void Play_Anim_Not_Enough_Coin();
    void Play_Anim_Receive_Reward(const std::string& icon, int number, std::function<void()> done);
    void Play_Anim_Receive_Reward(const std::string& icon, const std::string& title, std::function<void()> done);
    void Play_Anim_Start_Pack(const std::string& icon, std::function<void()> done);
    void Disable_All_Anim();
    void Anim_Notice_Done();

    // The persistent notice layer (its own canvas, above every screen); the existing one if made.
    static UI_Notice* Create();

private:
    void Show(ScreenTween* anim);
};

} // namespace horde
