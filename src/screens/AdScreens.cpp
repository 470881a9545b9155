// The advert stand-ins' screens.
#include "screens/AdScreens.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Ui.h"
#include "services/AdsManager.h"

namespace horde {
namespace {

// Keeps the button subscriptions on the same game object as the layer, whose pointer their
// callbacks capture.
struct Links : Component {
    std::vector<Subscription> subs;
};

ui::Text* CentredText(GameObject& parent, const std::string& name, const std::string& text, float size) {
    ui::Text* t = ui::CreateText(parent, name, text, size);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    return t;
}

// A centred text that follows the language.
ui::Text* CentredTerm(GameObject& parent, const std::string& name, const std::string& term, float size) {
    // Starts empty because the binding supplies the text.
    ui::Text* t = CentredText(parent, name, "", size);
    ui::BindTerm(t, term);
    return t;
}

// A full-canvas root that takes every touch, so nothing under it can be pressed.
GameObject& Blocker(GameObject& parent, const std::string& name, Color shade) {
    ui::Image* dim = ui::CreateImage(parent, name, shade);
    dim->rect().Stretch();
    return dim->gameObject();
}

// Anything other than a rewarded or app-open advert takes the interstitial title.
std::string FormatTitle(AdFormat f) {
    switch (f) {
    case AdFormat::Rewarded:
        return Localization::Translate("ads/rewarded");
    case AdFormat::AppOpen:
        return Localization::Translate("ads/app_open");
    default:
        return Localization::Translate("ads/interstitial");
    }
}

} // namespace

// [SECTION] Full-screen advert

void AdStandInLayer::ShowFullScreenAd(const FullScreenAd& ad, std::function<void(bool)> closed) {
    // One advert on screen at a time: one that is still up ends, not watched, before the next.
    if (m_adClosed) CloseAd();
    // Set only after the earlier advert has been closed, because CloseAd judges that one by the
    // old m_adLeft.
    m_adShown = ad;
    // A non-empty callback is what marks an advert as up: the countdown, CloseAd and
    // IsShowingFullScreenAd all test it. Callers must therefore pass one that can be called.
    m_adClosed = std::move(closed);
    m_adLeft = ad.seconds;
    // The lambda holds its own copies of format and network, so the text can be made again without
    // reading m_adShown.
    ui::BindText(m_Txt_Ad_Format,
                 [format = ad.format, network = ad.network] { return FormatTitle(format) + "\n" + network; });
    // Done before the card is shown, so it does not open with the last advert's countdown.
    RefreshAdCountdown();
    if (m_Ad) m_Ad->SetActive(true); // the keys follow at the next frame (KeepFocus)
}

bool AdStandInLayer::IsShowingFullScreenAd() const { return m_adClosed != nullptr; }

// Does nothing when no advert is up, so a second press cannot answer a request twice. The result
// depends on the countdown alone: closing with 0.2 s left reports false, closing at 0 reports
// true.
void AdStandInLayer::CloseAd() {
    if (!m_adClosed) return;
    bool watched = m_adLeft <= 0;
    // The callback may ask for another advert at once. It is moved out, the member cleared and the
    // card hidden first, so that a new advert's callback and card are not wiped by the end of this
    // one. The explicit clear is needed because a moved-from std::function has no specified
    // content.
    std::function<void(bool)> done = std::move(m_adClosed);
    m_adClosed = {};
    Hide(m_Ad);
    done(watched);
}

void AdStandInLayer::RefreshAdCountdown() {
    if (!m_Txt_Ad_Countdown) return;
    if (m_adLeft > 0) {
        std::string key = m_adShown.format == AdFormat::Rewarded ? "ads/reward_in" : "ads/ends_in";
        // Rounded up, so 4.2 shows 5 and 0.1 still shows 1. A zero is not shown: at 0 the other
        // branch changes the wording.
        m_Txt_Ad_Countdown->SetText(Localization::Translate(key) + " " + std::to_string(int(std::ceil(m_adLeft))) +
                                    " s");
    } else {
        m_Txt_Ad_Countdown->SetText(
            Localization::Translate(m_adShown.format == AdFormat::Rewarded ? "ads/reward_earned" : "ads/can_close"));
    }
}

// [SECTION] Loading overlay

void AdStandInLayer::SetLoadingOverlay(bool visible, std::function<void()> cancel) {
    // Taking the overlay down drops the cancel callback without calling it.
    m_cancel = visible ? std::move(cancel) : nullptr;
    // Each call restarts the countdown, even if the overlay is already up.
    m_loadingLeft = AdsManager::kVideoWaitSeconds;
    if (!m_Loading || m_Loading->activeSelf() == visible) return;
    if (visible)
        m_Loading->SetActive(true);
    else
        Hide(m_Loading);
}

bool AdStandInLayer::LoadingShown() const { return m_Loading && m_Loading->activeSelf(); }

void AdStandInLayer::CancelLoading() {
    // Moved to a local before the call: the callback may lead back to SetLoadingOverlay, which
    // clears m_cancel, and that must not destroy the function while it runs. It also makes a
    // second press harmless.
    std::function<void()> cancel = std::move(m_cancel);
    m_cancel = {};
    if (cancel) cancel(); // the advert service takes the overlay down
}

// [SECTION] Banner

void AdStandInLayer::SetBannerVisible(bool visible, Color background, std::function<void()> clicked) {
    // Stored before the widget test, so ClickBanner works on a layer without widgets. Each call
    // replaces the handler, also one that hides the banner.
    m_bannerClicked = std::move(clicked);
    if (!m_Banner) return;
    if (auto* img = m_Banner->GetComponent<ui::Image>()) img->SetColor(background);
    m_Banner->SetActive(visible);
}

bool AdStandInLayer::BannerShown() const { return m_Banner && m_Banner->activeSelf(); }

void AdStandInLayer::ClickBanner() {
    if (m_bannerClicked) m_bannerClicked();
}

// [SECTION] Review dialog

void AdStandInLayer::ShowReviewDialog(std::function<void(bool)> done) {
    // A dialog still waiting is answered as not rated before its callback is replaced, so each
    // request gets its answer.
    if (m_reviewDone) AnswerReview(false);
    m_reviewDone = std::move(done);
    if (m_Review) m_Review->SetActive(true);
}

bool AdStandInLayer::ReviewShown() const { return m_Review && m_Review->activeSelf(); }

void AdStandInLayer::AnswerReview(bool rated) {
    // Taken out before the call, as in CloseAd, so the callback can open the dialog again.
    std::function<void(bool)> done = std::move(m_reviewDone);
    m_reviewDone = {};
    Hide(m_Review);
    if (done) done(rated);
}

// [SECTION] Life-cycle

// The keys belong to what is on top: a screen that opened under an advert in
// the same frame (the revive offer under the death's interstitial) pushed its
// focus last, so the layer takes it back, each frame it has something up.
void AdStandInLayer::KeepFocus() {
    struct Layer {
        GameObject* root;
        ui::Selectable* first;
    };
    // The order is the priority: advert, then loading overlay, then review dialog. Only the first
    // active one claims the keys; if an advert covers the review dialog, the dialog gets them back
    // on the next frame after the advert closes.
    for (Layer l :
         {Layer{m_Ad, m_Btn_Ad_Close}, Layer{m_Loading, m_Btn_Loading_Cancel}, Layer{m_Review, m_Btn_Review_Rate}})
        if (l.root && l.root->activeSelf()) {
            // Pushed only when another scope is current; otherwise the stack would grow by one
            // every frame.
            if (ui::FocusNavigation::CurrentScope() != l.root) ui::FocusNavigation::PushScope(l.root, l.first);
            return;
        }
}

// Closed layers leave the focus stack as they surface: the stack drops inactive scopes from its top,
// and a screen opened above one keeps its own focus.
void AdStandInLayer::Hide(GameObject* root) {
    if (!root || !root->activeSelf()) return;
    // Must come before the CurrentScope call, which drops only scopes that are already inactive.
    root->SetActive(false);
    (void)ui::FocusNavigation::CurrentScope();
}

void AdStandInLayer::Update() {
    KeepFocus();
    float dt = Time::unscaledDeltaTime();
    if (m_adClosed && m_adLeft > 0) {
        // Clamped so the countdown ends at exactly 0: with 0.01 s left and a 0.016 s frame it
        // becomes 0, not -0.006. The text is refreshed once more at that point, then the outer
        // test stops the work.
        m_adLeft = std::max(0.0f, m_adLeft - dt);
        RefreshAdCountdown();
    }
    if (LoadingShown() && m_Txt_Loading_Countdown) {
        // This countdown is only shown. Reaching 0 does not hide the overlay or call the cancel
        // callback; that is left to whoever calls SetLoadingOverlay.
        m_loadingLeft = std::max(0.0f, m_loadingLeft - dt);
        m_Txt_Loading_Countdown->SetText(std::to_string(int(std::ceil(m_loadingLeft))) + " s");
    }
}

void AdStandInLayer::OnDestroy() {
    // A layer that is not the live instance must leave the installed presenter alone.
    if (Instance() != this) return;
    // Uninstalled before the callback below runs, so a request made from it does not come back to
    // this dying layer.
    AdPresenter::Uninstall(this);
    // An advert still up when the layer goes ends unwatched, so its request is answered.
    if (m_adClosed) {
        // Does not go through CloseAd: the answer is false whatever the countdown says, and no
        // widget or focus scope is touched during teardown.
        std::function<void(bool)> done = std::move(m_adClosed);
        m_adClosed = {};
        done(false);
    }
}

// Safe to call repeatedly, as a live layer is returned as it is. Otherwise each part is built,
// switched off and stored in its field, and the Show and Set methods switch it on later.
AdStandInLayer* AdStandInLayer::Create() {
    if (AdStandInLayer* live = Instance()) return live;
    ui::Canvas* canvas = ui::CreateCanvas("AdStandIns", {1080, 1920}, 0.5f, 200);
    GameObject& root = canvas->gameObject();
    auto* layer = root.AddComponent<AdStandInLayer>();
    // The reference points into the component, so what is pushed below stays subscribed after this
    // function returns.
    std::vector<Subscription>& subs = root.AddComponent<Links>()->subs;

    // The banner strip, bottom centre, under the full-screen layers.
    ui::Image* banner = ui::CreateImage(root, "Banner", {0, 0, 0, 1});
    // Anchored to both bottom corners with a width delta of 0, the strip is as wide as the canvas;
    // with the pivot on its lower edge it rises 130 units from the bottom.
    banner->rect().SetAnchors({0, 0}, {1, 0});
    banner->rect().SetPivot({0.5f, 0});
    banner->rect().SetSizeDelta({0, 130});
    banner->rect().SetAnchoredPosition({0, 0});
    ui::Text* bannerText = CentredTerm(banner->gameObject(), "Text", "ads/banner", 40);
    bannerText->rect().Stretch();
    bannerText->SetColor({1, 0.85f, 0.3f, 1});
    ui::Button* bannerButton = ui::CreateButton(banner->gameObject(), "Open", "i", 36);
    bannerButton->rect()->AnchorAt({1, 0.5f}, {-70, 0}, {100, 100});
    subs.push_back(bannerButton->onClick.Subscribe([layer] { layer->ClickBanner(); }));
    banner->gameObject().SetActive(false);
    layer->m_Banner = &banner->gameObject();

    // The loading overlay of a rewarded request.
    GameObject& loading = Blocker(root, "LoadingAds", {0, 0, 0, 0.7f});
    ui::Panel* lp = ui::CreatePanel(loading, "Panel");
    lp->rect().AnchorAt({0.5f, 0.5f}, {0, 0}, {760, 520});
    // Spans are fractions of the panel, from the bottom up. Cancel takes 0.06 to 0.32, the
    // countdown 0.38 to 0.62 and the title 0.62 to 0.95, so they do not overlap; change one and
    // check its neighbours.
    CentredTerm(lp->gameObject(), "Title", "ads/loading", 56)->rect().Span({0, 0.62f}, {1, 0.95f});
    layer->m_Txt_Loading_Countdown = CentredText(lp->gameObject(), "Countdown", "", 72);
    layer->m_Txt_Loading_Countdown->rect().Span({0, 0.38f}, {1, 0.62f});
    layer->m_Btn_Loading_Cancel = ui::CreateTermButton(lp->gameObject(), "Cancel", "ui/cancel");
    layer->m_Btn_Loading_Cancel->rect()->Span({0.2f, 0.06f}, {0.8f, 0.32f});
    subs.push_back(layer->m_Btn_Loading_Cancel->onClick.Subscribe([layer] { layer->CancelLoading(); }));
    loading.SetActive(false);
    layer->m_Loading = &loading;

    // The placeholder advert.
    GameObject& ad = Blocker(root, "Advert", {0.04f, 0.05f, 0.09f, 0.96f});
    ui::Panel* card = ui::CreatePanel(ad, "Card");
    card->rect().AnchorAt({0.5f, 0.5f}, {0, 0}, {860, 1100});
    ui::Text* tag = CentredTerm(card->gameObject(), "Tag", "ads/advert", 96);
    tag->SetBold(true);
    tag->SetColor({1, 0.85f, 0.3f, 1});
    tag->rect().Span({0, 0.78f}, {1, 0.95f});
    // Left empty here; ShowFullScreenAd binds the text for each advert.
    layer->m_Txt_Ad_Format = CentredText(card->gameObject(), "Format", "", 48);
    layer->m_Txt_Ad_Format->rect().Span({0.05f, 0.56f}, {0.95f, 0.78f});
    CentredTerm(card->gameObject(), "About", "ads/stand_in", 36)->rect().Span({0.06f, 0.4f}, {0.94f, 0.56f});
    layer->m_Txt_Ad_Countdown = CentredText(card->gameObject(), "Countdown", "", 56);
    layer->m_Txt_Ad_Countdown->rect().Span({0, 0.24f}, {1, 0.4f});
    layer->m_Btn_Ad_Close = ui::CreateTermButton(card->gameObject(), "Close", "ads/close");
    layer->m_Btn_Ad_Close->rect()->Span({0.25f, 0.05f}, {0.75f, 0.18f});
    // The button works during the countdown too; pressing it early ends the advert as not watched.
    subs.push_back(layer->m_Btn_Ad_Close->onClick.Subscribe([layer] { layer->CloseAd(); }));
    ad.SetActive(false);
    layer->m_Ad = &ad;

    // The review dialog.
    GameObject& review = Blocker(root, "RateApp", {0, 0, 0, 0.6f});
    ui::Panel* rp = ui::CreatePanel(review, "Panel");
    rp->rect().AnchorAt({0.5f, 0.5f}, {0, 0}, {800, 560});
    CentredTerm(rp->gameObject(), "Title", "ads/rate_title", 56)->rect().Span({0.05f, 0.55f}, {0.95f, 0.95f});
    // Kept in a field, unlike the other button, because KeepFocus gives it the first focus.
    layer->m_Btn_Review_Rate = ui::CreateTermButton(rp->gameObject(), "Rate", "ads/rate");
    layer->m_Btn_Review_Rate->rect()->Span({0.06f, 0.1f}, {0.48f, 0.4f});
    ui::Button* later = ui::CreateTermButton(rp->gameObject(), "NotNow", "ads/not_now");
    later->rect()->Span({0.52f, 0.1f}, {0.94f, 0.4f});
    subs.push_back(layer->m_Btn_Review_Rate->onClick.Subscribe([layer] { layer->AnswerReview(true); }));
    subs.push_back(later->onClick.Subscribe([layer] { layer->AnswerReview(false); }));
    review.SetActive(false);
    layer->m_Review = &review;

    // Comes last, when every widget field is set, so the first request finds a complete layer.
    AdPresenter::Install(layer);
    return layer;
}

} // namespace horde
