/*
 * Plays the part of an advert service inside the process: the settings decide whether a load
 * fills, and a full-screen advert goes to the current AdPresenter or ends at once if there is
 * none. Interstitial and rewarded slots go from loading to ready to showing and back to idle;
 * banner and app-open adverts use theirs only to count loads. Results are told through
 * ServiceQueue, never inside the call that caused them, so a caller can finish its own changes
 * first. Queued work carries a weak reference to an alive token and is dropped once its object is
 * gone.
 */
#include "services/LocalAdNetwork.h"

#include "platform/Log.h"
#include "services/ServiceQueue.h"

namespace horde {

const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::AppOpen:
        return "app_open";
    }
    return "banner";
}

// [SECTION] App-open advert

class LocalAppOpenAd : public IAppOpenAd {
public:
    // The network is held as a plain pointer, so networkAlive must be checked before it is used.
    LocalAppOpenAd(std::weak_ptr<bool> networkAlive, LocalAdNetwork* network, std::string unit)
        : m_networkAlive(std::move(networkAlive)), m_network(network), m_unit(std::move(unit)) {}

    void SetEvents(AppOpenAdEvents events) override { m_events = std::move(events); }

    void Show() override {
        std::weak_ptr<bool> alive = m_alive;
        auto later = [this, alive](std::function<void(LocalAppOpenAd&)> fn) {
            // The token is tested before the advert is touched: its owner may let go of it between
            // posting and running.
            ServiceQueue::Post(0, [alive, this, fn = std::move(fn)] {
                if (!alive.expired()) fn(*this);
            });
        };
        // An advert shows once. The check for a living network also guards the use of m_network
        // below.
        if (m_shown || m_networkAlive.expired()) {
            later([](LocalAppOpenAd& ad) {
                if (ad.m_events.failedToPresent) ad.m_events.failedToPresent("this advert was already shown");
            });
            return;
        }
        m_shown = true;
        const AdSettings& settings = m_network->Settings();
        // Revenue is set in whole currency units and reported in millionths: 0.5 becomes 500000.
        auto micros = int64_t(settings.appOpenRevenue * 1000000.0);
        later([micros](LocalAppOpenAd& ad) {
            if (ad.m_events.presented) ad.m_events.presented();
            if (ad.m_events.impression) ad.m_events.impression();
            if (ad.m_events.paid) ad.m_events.paid(micros, "USD");
        });
        // Whether the advert was watched to the end is ignored, since an app-open advert gives no
        // reward; both cases are a dismissal.
        auto closed = [later](bool) {
            later([](LocalAppOpenAd& ad) {
                if (ad.m_events.dismissed) ad.m_events.dismissed();
            });
        };
        if (IAdPresenter* p = AdPresenter::Current())
            p->ShowFullScreenAd({AdFormat::AppOpen, m_unit, LocalAdNetwork::kNetworkName, settings.appOpenSeconds},
                                closed);
        else
            closed(true);
    }

private:
    std::weak_ptr<bool> m_networkAlive;
    LocalAdNetwork* m_network;
    std::string m_unit;
    AppOpenAdEvents m_events;
    bool m_shown = false;
    // Never read for its value: when the advert is destroyed the token goes too, and the weak
    // copies expire.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// [SECTION] Helpers

double LocalAdNetwork::LoadSeconds() const {
    // Slow is tested first, so its delay applies in a headless run too, where other loads take no
    // time.
    if (m_settings.fill == AdFill::Slow) return m_settings.slowLoadSeconds;
    return m_headless ? 0 : m_settings.loadSeconds;
}

bool LocalAdNetwork::NextLoadFills(Slot& slot) {
    // Counted before the choice, so the first load is number 1. Failed loads count as well.
    ++slot.loads;
    switch (m_settings.fill) {
    case AdFill::None:
        return false;
    case AdFill::Flaky:
        return slot.loads % 2 == 0; // the first, third, ... load of a format fails
    default:
        // The remaining modes always fill; Slow differs only in its delay.
        return true;
    }
}

int LocalAdNetwork::LoadsStarted(AdFormat format) const {
    // A lookup with find, because indexing the map would add a slot and is not possible in a const
    // method.
    auto it = m_slots.find(format);
    return it == m_slots.end() ? 0 : it->second.loads;
}

double LocalAdNetwork::Revenue(AdFormat format) const {
    switch (format) {
    case AdFormat::Banner:
        return m_settings.bannerRevenue;
    case AdFormat::Interstitial:
        return m_settings.interstitialRevenue;
    case AdFormat::Rewarded:
        return m_settings.rewardedRevenue;
    case AdFormat::AppOpen:
        return m_settings.appOpenRevenue;
    }
    return 0;
}

float LocalAdNetwork::Seconds(AdFormat format) const {
    // App-open adverts do not come through here; they take their length from appOpenSeconds
    // directly.
    return format == AdFormat::Rewarded ? m_settings.rewardedSeconds : m_settings.interstitialSeconds;
}

AdInfo LocalAdNetwork::Info(AdFormat format, const std::string& unit) const {
    return {unit, kNetworkName, AdFormatName(format), Revenue(format)};
}

void LocalAdNetwork::Post(double delay, std::function<void(LocalAdNetwork&)> fn) {
    // The queue may outlive this object, so the pointer is used only while the token lives.
    std::weak_ptr<bool> alive = m_alive;
    ServiceQueue::Post(delay, [this, alive, fn = std::move(fn)] {
        if (!alive.expired()) fn(*this);
    });
}

// [SECTION] Mediation

void LocalAdNetwork::Initialize(std::function<void()> initialized) {
    Post(0, [initialized = std::move(initialized)](LocalAdNetwork& n) {
        // Set before the callback, which can then already count on an initialized network.
        n.m_initialized = true;
        if (initialized) initialized();
    });
}

void LocalAdNetwork::CreateBanner(const std::string& unit, Color background) {
    m_bannerUnit = unit;
    m_bannerColor = background;
    Slot& slot = m_slots[AdFormat::Banner];
    // Decided when the load is asked for, not when it ends, so changing the fill setting meanwhile
    // does not alter a load under way.
    bool fills = NextLoadFills(slot);
    Post(LoadSeconds(), [unit, fills](LocalAdNetwork& n) {
        if (!fills) {
            if (n.m_listener.loadFailed) n.m_listener.loadFailed(AdFormat::Banner, unit, kErrorNoFill);
            return;
        }
        n.m_bannerCreated = true;
        if (n.m_listener.loaded) n.m_listener.loaded(AdFormat::Banner, unit, n.Info(AdFormat::Banner, unit));
        // ShowBanner may have come before the load finished; this brings up a banner already asked
        // for.
        n.UpdateBanner();
    });
}

void LocalAdNetwork::ShowBanner(const std::string&) {
    m_bannerWanted = true;
    UpdateBanner();
}

void LocalAdNetwork::HideBanner(const std::string&) {
    m_bannerWanted = false;
    UpdateBanner();
}

void LocalAdNetwork::UpdateBanner() {
    // Creation and the wish to show can come in either order; the banner is up only when both
    // hold.
    bool visible = m_bannerCreated && m_bannerWanted;
    // Without this check a repeated ShowBanner would be paid again. Show, show, hide, show counts
    // two impressions.
    if (visible == m_bannerVisible) return;
    m_bannerVisible = visible;
    std::weak_ptr<bool> alive = m_alive;
    auto clicked = [this, alive] {
        if (alive.expired()) return;
        // Copied now, so the events name the unit that was clicked even if another banner is
        // created before they are told.
        std::string unit = m_bannerUnit;
        Post(0, [unit](LocalAdNetwork& n) {
            AdInfo info = n.Info(AdFormat::Banner, unit);
            if (n.m_listener.clicked) n.m_listener.clicked(AdFormat::Banner, unit, info);
            if (n.m_listener.bannerExpanded) n.m_listener.bannerExpanded(unit, info);
        });
    };
    // With no presenter the banner still counts as visible, and its impression is still paid.
    if (IAdPresenter* p = AdPresenter::Current())
        p->SetBannerVisible(visible, m_bannerColor, visible ? std::function<void()>(clicked) : nullptr);
    if (!visible) return;
    // Each time the strip comes up it is one paid impression.
    std::string unit = m_bannerUnit;
    Post(0, [unit](LocalAdNetwork& n) {
        if (n.m_listener.revenuePaid) n.m_listener.revenuePaid(AdFormat::Banner, unit, n.Info(AdFormat::Banner, unit));
    });
}

void LocalAdNetwork::Load(AdFormat format, const std::string& unit) {
    Slot& slot = m_slots[format];
    if (slot.loading || slot.ready || slot.showing) return; // one advert per format at a time
    slot.loading = true;
    bool fills = NextLoadFills(slot);
    Post(LoadSeconds(), [format, unit, fills](LocalAdNetwork& n) {
        Slot& s = n.m_slots[format];
        // The slot is updated before the listener is told, so a listener that calls Load again
        // after a failure is not turned away. In Flaky mode, load 1 fails, and a retry as load 2
        // fills.
        s.loading = false;
        s.ready = fills;
        if (fills) {
            if (n.m_listener.loaded) n.m_listener.loaded(format, unit, n.Info(format, unit));
        } else if (n.m_listener.loadFailed) {
            n.m_listener.loadFailed(format, unit, kErrorNoFill);
        }
    });
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string&) const {
    // Readiness is kept per format, so the unit is ignored. It ends as soon as Show takes the
    // advert.
    auto it = m_slots.find(format);
    return it != m_slots.end() && it->second.ready;
}

void LocalAdNetwork::Show(AdFormat format, const std::string& unit) {
    Slot& slot = m_slots[format];
    // Showing without a ready advert changes no slot state; a load under way goes on.
    if (!slot.ready) {
        Post(0, [format, unit](LocalAdNetwork& n) {
            if (n.m_listener.displayFailed) n.m_listener.displayFailed(format, unit, n.Info(format, unit));
        });
        return;
    }
    // The advert is used up here, while showing keeps Load from starting another until the close
    // has been handled.
    slot.ready = false;
    slot.showing = true;
    // Posted before the presenter is called, so the display and payment events are queued ahead of
    // those for the close.
    Post(0, [format, unit](LocalAdNetwork& n) {
        AdInfo info = n.Info(format, unit);
        if (n.m_listener.displayed) n.m_listener.displayed(format, unit, info);
        if (n.m_listener.revenuePaid) n.m_listener.revenuePaid(format, unit, info);
    });
    std::weak_ptr<bool> alive = m_alive;
    auto closed = [this, alive, format, unit](bool watched) {
        // The presenter may keep this callback longer than the network lives, hence the check
        // before OnClosed.
        if (!alive.expired()) OnClosed(format, unit, watched);
    };
    if (IAdPresenter* p = AdPresenter::Current())
        p->ShowFullScreenAd({format, unit, kNetworkName, Seconds(format)}, closed);
    else
        closed(true); // nobody to watch it: it runs to its end at once
}

void LocalAdNetwork::OnClosed(AdFormat format, const std::string& unit, bool watched) {
    Log::Info(std::string("Ads: the ") + AdFormatName(format) + " placeholder closed" +
              (watched ? ", watched to the end" : " early"));
    // The reward is told before the advert is hidden, as the mediation service does.
    Post(0, [format, unit, watched](LocalAdNetwork& n) {
        // Cleared before the listener runs, so it can load the next advert from its hidden event.
        // A rewarded video closed early produces hidden alone.
        n.m_slots[format].showing = false;
        AdInfo info = n.Info(format, unit);
        if (format == AdFormat::Rewarded && watched && n.m_listener.rewardReceived)
            n.m_listener.rewardReceived(unit, info);
        if (n.m_listener.hidden) n.m_listener.hidden(format, unit, info);
    });
}

// [SECTION] App-open adverts

void LocalAdNetwork::Load(const std::string& unit, std::function<void(std::shared_ptr<IAppOpenAd>, std::string)> done) {
    // Only the load count of the slot is used: its loading and ready flags do not limit these
    // loads, so the caller must avoid overlapping ones, as AppOpenAdManager does with m_loading.
    bool fills = NextLoadFills(m_slots[AdFormat::AppOpen]);
    Post(LoadSeconds(), [unit, fills, done = std::move(done)](LocalAdNetwork& n) {
        if (!done) return;
        if (fills)
            done(std::make_shared<LocalAppOpenAd>(n.m_alive, &n, unit), {});
        else
            done(nullptr, "No fill");
    });
}

} // namespace horde
