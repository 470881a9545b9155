// The persistent notices.
#include "screens/UI_Notice.h"

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Ui.h"
#include "screens/Animations.h"

namespace horde {

// [SECTION] Anim_Notice_Done

void Anim_Notice_Done::_Anim_Done() {
    // Hidden before the callback runs, because the callback may start another notice on this same
    // object, and hiding afterwards would switch that one off.
    gameObject().SetActive(false);
    if (m_UI_Notice && (m_Type_Notice == Type_Notice::Receive_Reward || m_Type_Notice == Type_Notice::Start_Pack))
        m_UI_Notice->Anim_Notice_Done();
}

// [SECTION] Notices

void UI_Notice::Disable_All_Anim() {
    // Only hides the banners; the stored callback is neither run nor cleared here.
    for (ScreenTween* a : {m_Anim_Not_Enough_Coin, m_Anim_Start_Pack, m_Anim_Receive_Reward})
        if (a) a->gameObject().SetActive(false);
}

void UI_Notice::Show(ScreenTween* anim) {
    // The three banners share one place on the canvas, so the others are switched off before this
    // one appears.
    Disable_All_Anim();
    if (!anim) return;
    anim->gameObject().SetActive(true);
    // The steps below run later, when the tween may have been destroyed, so each one holds a
    // handle and looks the object up again. The hold time is copied for the same reason, which
    // keeps this out of the captures.
    Handle<ScreenTween> h(anim);
    float hold = holdTime;
    anim->Play("Play", [h, hold] {
        ScreenTween* a = h.Get();
        if (!a) return;
        // Hold, then fade out; the end of the fade is the end of the notice.
        Tweens::Value(
            0.f, 1.f, hold, [](float) {}, a)
            .SetUpdate(true)
            .OnComplete([h] {
                if (ScreenTween* t = h.Get())
                    t->Play("Close", [h] {
                        // The class needs its namespace here because UI_Notice has a method of the
                        // same name, which would be found first.
                        if (ScreenTween* done = h.Get())
                            if (auto* d = done->GetComponent<horde::Anim_Notice_Done>()) d->_Anim_Done();
                    });
            });
    });
}

// Takes no callback and leaves m_Action_Anim_Done alone; _Anim_Done does not report this type
// either.
void UI_Notice::Play_Anim_Not_Enough_Coin() { Show(m_Anim_Not_Enough_Coin); }

void UI_Notice::Play_Anim_Receive_Reward(const std::string& icon, int number, std::function<void()> done) {
    // Builds the title from the amount, so 50 shows as "+ 50", then shares the path of the title
    // overload.
    Play_Anim_Receive_Reward(icon, "+ " + std::to_string(number), std::move(done));
}

void UI_Notice::Play_Anim_Receive_Reward(const std::string& icon, const std::string& title,
                                         std::function<void()> done) {
    // Stored before Show so that it is in place when the animation ends. Rewards and the starter
    // pack share this one slot, so a later call replaces the earlier callback.
    m_Action_Anim_Done = std::move(done);
    // An empty icon name keeps the sprite already set, at first the coin given in Create.
    if (m_Icon_Receive_Reward && !icon.empty()) m_Icon_Receive_Reward->SetSprite(icon);
    if (m_Value_Receive_Reward) m_Value_Receive_Reward->SetText(title);
    Show(m_Anim_Receive_Reward);
}

void UI_Notice::Play_Anim_Start_Pack(const std::string& icon, std::function<void()> done) {
    m_Action_Anim_Done = std::move(done);
    (void)icon; // the pack's art is part of its notice
    Show(m_Anim_Start_Pack);
}

void UI_Notice::Anim_Notice_Done() {
    if (m_Action_Anim_Done) {
        // Moved out and cleared before the call, so a callback that starts another notice can
        // store its own without it being wiped afterwards. The explicit reset is needed because a
        // moved-from std::function is not guaranteed to be empty.
        auto done = std::move(m_Action_Anim_Done);
        m_Action_Anim_Done = {};
        done();
    }
}

// [SECTION] Building

UI_Notice* UI_Notice::Create() {
    if (UI_Notice* live = Instance()) return live;
    ui::Canvas* canvas = ui::CreateCanvas("UI_Notice", {1080, 1920}, 0.5f, 100);
    GameObject& root = canvas->gameObject();
    auto* notice = root.AddComponent<UI_Notice>();

    // Builds one hidden banner with its label, its end-of-animation reporter and its tween, and
    // returns the tween with the label for callers that change the text later.
    auto banner = [&](const char* name, Type_Notice type, const std::string& term) {
        ui::Panel* panel = ui::CreatePanel(root, name);
        panel->rect().AnchorAt({0.5f, 0.62f}, {0, 0}, {760, 150});
        // The banner lies over other screens and must not take the presses meant for them.
        panel->SetRaycastTarget(false);
        ui::Text* t = ui::CreateText(panel->gameObject(), "Text", "", 48);
        // The reward banner passes no term because Play_Anim_Receive_Reward writes its text at run
        // time.
        if (!term.empty()) ui::BindTerm(t, term);
        t->SetBold(true);
        t->SetAlignment(ui::TextAnchor::MiddleCenter);
        t->rect().Stretch(150, 0, 20, 0);
        auto* done = panel->gameObject().AddComponent<horde::Anim_Notice_Done>();
        done->m_UI_Notice = notice;
        done->m_Type_Notice = type;
        auto* anim = panel->gameObject().AddComponent<ScreenTween>();
        panel->gameObject().SetActive(false);
        return std::pair{anim, t};
    };
    notice->m_Anim_Not_Enough_Coin =
        banner("Notice_Not_Enough_Coin", Type_Notice::Not_Enough_Coin, "notice/not_enough_coin").first;
    auto [reward, rewardText] = banner("Notice_Receive_Reward", Type_Notice::Receive_Reward, "");
    notice->m_Anim_Receive_Reward = reward;
    notice->m_Value_Receive_Reward = rewardText;
    notice->m_Icon_Receive_Reward = ui::CreateImage(reward->gameObject(), "Icon", Color::White());
    notice->m_Icon_Receive_Reward->SetSprite("hud_coin");
    notice->m_Icon_Receive_Reward->SetPreserveAspect(true);
    notice->m_Icon_Receive_Reward->rect().AnchorAt({0, 0.5f}, {30, 0}, {110, 110});
    notice->m_Anim_Start_Pack = banner("Notice_Start_Pack", Type_Notice::Start_Pack, "notice/start_pack").first;
    return notice;
}

} // namespace horde
