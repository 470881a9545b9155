#pragma once
// What the local advert and review stand-ins put on screen, over every other
// screen and across scene loads: the placeholder advert (a card that says it
// is an advert, its countdown and a close button), the loading overlay of a
// rewarded request (its countdown and a cancel button), the banner strip at
// the bottom, and the "rate this game" dialog. The layer installs itself as
// the services' presenter (services/AdPresenter.h); headless runs make none.
// Time on it is unscaled: adverts run while play is paused.
#include <functional>
#include <string>

#include "platform/Singleton.h"
#include "services/AdPresenter.h"

namespace horde {

class GameObject;
namespace ui {
class Button;
class Selectable;
class Text;
} // namespace ui

class AdStandInLayer : public Singleton<AdStandInLayer>, public IAdPresenter {
public:
    // [SECTION] IAdPresenter
    void ShowFullScreenAd(const FullScreenAd& ad, std::function<void(bool watchedToEnd)> closed) override;
    bool IsShowingFullScreenAd() const override;
    void SetBannerVisible(bool visible, Color background, std::function<void()> clicked) override;
    void SetLoadingOverlay(bool visible, std::function<void()> cancel) override;
    void ShowReviewDialog(std::function<void(bool rated)> done) override;

    // [SECTION] Controls (the buttons call these; tests and scripts may too)
    void CloseAd();
    void CancelLoading();
    void AnswerReview(bool rated);
    void ClickBanner();

    // [SECTION] Read-outs
    bool BannerShown() const;
    bool LoadingShown() const;
    bool ReviewShown() const;
    float AdSecondsLeft() const { return m_adLeft; }

    // [SECTION] Widgets
    GameObject* m_Ad = nullptr;
    ui::Text* m_Txt_Ad_Format = nullptr;
    ui::Text* m_Txt_Ad_Countdown = nullptr;
    ui::Button* m_Btn_Ad_Close = nullptr;
    GameObject* m_Loading = nullptr;
    ui::Text* m_Txt_Loading_Countdown = nullptr;
    ui::Button* m_Btn_Loading_Cancel = nullptr;
    GameObject* m_Banner = nullptr;
    GameObject* m_Review = nullptr;
    ui::Button* m_Btn_Review_Rate = nullptr;

    void Update() override;
    void OnDestroy() override;
    // The layer on its own canvas above every other; the existing one if made.
    static AdStandInLayer* Create();

private:
    void RefreshAdCountdown();
    void KeepFocus();
    void Hide(GameObject* root);

    FullScreenAd m_adShown;
    std::function<void(bool)> m_adClosed;
    float m_adLeft = 0;
    std::function<void()> m_cancel;
    float m_loadingLeft = 0;
    std::function<void()> m_bannerClicked;
    std::function<void(bool)> m_reviewDone;
};

} // namespace horde
