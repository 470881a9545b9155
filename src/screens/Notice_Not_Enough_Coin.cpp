// The not-enough-coins popup and its texts.
#include "screens/Notice_Not_Enough_Coin.h"

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "screens/Animations.h"
#include "screens/CoinEffect.h"
#include "services/AdsManager.h"
#include "services/SoundController.h"

namespace horde {

// [SECTION] Texts

Model_Notification Data_Notifications::Get_Data_Notification(Type_Notification type) const {
    // An empty list is answered before the modulo below, which would otherwise divide by zero.
    if (m_All_Data_Notifications.empty()) return {};
    size_t n = m_All_Data_Notifications.size();
    // The entry is found by its place in the list, and its own type_Notification is not compared,
    // so the order of the list must follow the enum values. A negative value loses its sign and
    // the modulo wraps the rest: in a list of three, both 4 and -4 give entry 1.
    size_t i = size_t(int(type) >= 0 ? int(type) : -int(type)) % n;
    return m_All_Data_Notifications[i].Clone();
}

Data_Notifications& Data_Notifications::Global() {
    // Built on the first call and kept until the program ends. The reference is not const, so a
    // change to it reaches every popup that has no table of its own.
    static Data_Notifications data{{
        {Type_Notification::Need_Coin_To_Revive, "Không đủ xu để mua xu hồi sinh.\nXem quảng cáo để nhận thêm xu!",
         "Not enough coins for a revive coin.\nWatch an advert for more coins!"},
    }};
    return data;
}

// [SECTION] Opening

void Notice_Not_Enough_Coin::Open_UI(Type_Notification type_Notification) {
    // Stored before the base class opens the popup, because OnReadyOpenUI chooses the text by this
    // field.
    m_Type_Notification = type_Notification;
    Base_UI::Open_UI();
}

void Notice_Not_Enough_Coin::OnReadyOpenUI() {
    if (m_Txt_Value_Coin_Rewards) m_Txt_Value_Coin_Rewards->SetText("+" + std::to_string(m_Number_Coin_Reward));
    if (m_Txt_Des_Notifications) {
        const Data_Notifications& data = m_Data_Notifications ? *m_Data_Notifications : Data_Notifications::Global();
        // A copy, which the binding below captures by value, so the text no longer depends on the
        // table it came from.
        Model_Notification n = data.Get_Data_Notification(m_Type_Notification);
        ui::BindText(m_Txt_Des_Notifications,
                     [n] { return DataSaved::Is_Vietnamese_Lang() ? n.content_VI : n.content_EN; });
    }
    RefreshAdsButton();
    Animations::Play_Animation_Play(GetComponent<ScreenTween>());
}

void Notice_Not_Enough_Coin::RefreshAdsButton() {
    // The button is set at each opening and after each reward, not every frame, so the click
    // handler has to ask about the video again.
    if (m_Btn_Ads_Coin) m_Btn_Ads_Coin->SetActive(Ads_Controller::Is_Avable_Video());
}

// [SECTION] Buttons

void Notice_Not_Enough_Coin::_Btn_Close_OnClick() {
    // The base class handles the close first, so listeners of the event run after it.
    // OnRewardLanded closes through Close_UI and does not pass through here.
    Base_UI::_Btn_Close_OnClick();
    OnNoticeNotEnoughCoinCloseUI.Raise();
}

void Notice_Not_Enough_Coin::_Btn_Ads_Coin_OnClick() {
    if (!Ads_Controller::Is_Avable_Video()) return;
    // Coins from the last advert still flying: no second advert until they land,
    // so a watched advert never goes unpaid.
    if (m_CoinEffect && m_CoinEffect->isRunningEffect) return;
    SoundController::Play_Sound_Clicks();
    // The advert answers later, when the popup may be gone. The callbacks look it up again through
    // the handle instead of keeping a bare pointer.
    Handle<Notice_Not_Enough_Coin> self(this);
    AdsManager::ShowVideoReward([self](bool earned) {
        Notice_Not_Enough_Coin* popup = self.Get();
        if (!earned || !popup) return;
        // The bank is read on both sides of the payment to give the effect its two ends: with 450
        // coins and a reward of 100 it runs from 450 to 550. The coins are paid before the effect
        // starts, so the payment does not hang on the animation.
        int start = DataSaved::Get_Sum_Coin();
        DataSaved::Increase_Coin(popup->m_Number_Coin_Reward, false);
        int final = DataSaved::Get_Sum_Coin();
        CoinEffect* effect = popup->m_CoinEffect;
        if (!effect || effect->isRunningEffect) {
            // Nothing to show it with: the coins are paid all the same.
            popup->OnRewardLanded(final);
            return;
        }
        effect->Play_Effect(start, final, [self, final] {
            if (auto* p = self.Get()) p->OnRewardLanded(final);
        });
    });
}

// The last step of a paid advert, reached either from the effect's callback or directly when no
// effect can be played.
void Notice_Not_Enough_Coin::OnRewardLanded(int finalCoin) {
    RefreshAdsButton();
    Log::Info("TARGET COIN = " + std::to_string(finalCoin));
    if (auto* profile = DataSaved::Instance()) profile->Notify_Data_Coin_Change();
    // With the default price of 500, a bank of 550 closes the popup, while 400 leaves it up for
    // another advert. The active test passes over a popup that was closed while the coins were
    // flying.
    if (finalCoin >= revive_Coin_Price && gameObject().activeSelf()) Close_UI();
}

// [SECTION] Widgets

Notice_Not_Enough_Coin* Notice_Not_Enough_Coin::Create(ui::Canvas& canvas) {
    ui::RectTransform* root = ui::CreateRect(canvas.gameObject(), "Notice_Not_Enough_Coin");
    root->Stretch();
    GameObject& o = root->gameObject();
    ui::Image* dim = ui::CreateImage(o, "Dim", {0, 0, 0, 0.55f});
    dim->rect().Stretch();

    ui::Panel* panel = ui::CreatePanel(o, "Panel");
    // Anchors are fractions of the parent, and a zero size delta adds nothing to them, so the
    // panel takes 84% of the width and 28% of the height on any screen.
    panel->rect().SetAnchors({0.08f, 0.36f}, {0.92f, 0.64f});
    panel->rect().SetSizeDelta({0, 0});
    GameObject& p = panel->gameObject();

    auto* popup = o.AddComponent<Notice_Not_Enough_Coin>();
    // OnReadyOpenUI fetches this component from the popup's own object, so it has to sit here and
    // not on the panel.
    o.AddComponent<ScreenTween>();

    ui::Text* title = ui::CreateTermText(p, "Title", "notice/not_enough_coin", 60);
    title->SetBold(true);
    title->SetAlignment(ui::TextAnchor::MiddleCenter);
    title->rect().SetAnchors({0.05f, 0.78f}, {0.95f, 0.95f});
    title->rect().SetSizeDelta({0, 0});

    // Created empty: the description and the reward value get their words in OnReadyOpenUI.
    popup->m_Txt_Des_Notifications = ui::CreateText(p, "Description", "", 38);
    popup->m_Txt_Des_Notifications->SetAlignment(ui::TextAnchor::MiddleCenter);
    popup->m_Txt_Des_Notifications->rect().SetAnchors({0.06f, 0.5f}, {0.94f, 0.78f});
    popup->m_Txt_Des_Notifications->rect().SetSizeDelta({0, 0});

    ui::Button* ads = ui::CreateTermButton(p, "Btn_Ads_Coin", "notice/watch_ad", 40);
    ads->rect()->SetAnchors({0.2f, 0.1f}, {0.8f, 0.36f});
    ads->rect()->SetSizeDelta({0, 0});
    popup->m_Btn_Ads_Coin = &ads->gameObject();
    popup->m_Txt_Value_Coin_Rewards = ui::CreateText(p, "Value_Coin_Rewards", "", 44);
    popup->m_Txt_Value_Coin_Rewards->SetAlignment(ui::TextAnchor::MiddleCenter);
    popup->m_Txt_Value_Coin_Rewards->rect().SetAnchors({0.2f, 0.36f}, {0.8f, 0.5f});
    popup->m_Txt_Value_Coin_Rewards->rect().SetSizeDelta({0, 0});

    ui::Button* close = ui::CreateButton(p, "Btn_Close", "X", 44);
    close->rect()->AnchorAt({1, 1}, {-16, -16}, {96, 96});

    // The coins fly over the whole canvas, from the advert button to the top.
    ui::RectTransform* fx = ui::CreateRect(o, "CoinEffect");
    fx->Stretch();
    // The target hangs on the canvas beside the popup, so hiding the popup does not deactivate it.
    ui::RectTransform* aim = ui::CreateRect(canvas.gameObject(), "CoinTarget");
    aim->AnchorAt({0.5f, 1}, {0, -80}, {10, 10});
    auto* effect = fx->gameObject().AddComponent<CoinEffect>();
    effect->m_Pos_Start = ads->rect();
    effect->target = aim;
    popup->m_CoinEffect = effect;

    // Holds the click subscriptions on the popup's own object, so that they last as long as the
    // popup their handlers point to.
    struct Clicks : Component {
        std::vector<Subscription> subs;
    };
    auto* clicks = o.AddComponent<Clicks>();
    clicks->subs.push_back(ads->onClick.Subscribe([popup] { popup->_Btn_Ads_Coin_OnClick(); }));
    clicks->subs.push_back(close->onClick.Subscribe([popup] { popup->_Btn_Close_OnClick(); }));
    // Hidden only after everything is wired. Open_UI brings it up.
    o.SetActive(false);
    return popup;
}

} // namespace horde
