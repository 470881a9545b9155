/*
 * Runs the rating prompt: a click asks the review service for a ticket, launches the flow with it,
 * and counts as open until the flow answers. One service is shared by the whole program, and a
 * LocalReview is put in place on the first click if none was set. LocalReview asks through the
 * advert presenter's dialog and answers through the service queue.
 */
#include "services/RateAppController.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "services/AdPresenter.h"
#include "services/AdsManager.h"
#include "services/RootManager.h"
#include "services/ServiceQueue.h"

namespace horde {
namespace {
std::unique_ptr<IReviewService>& TheService() {
    static std::unique_ptr<IReviewService> service;
    return service;
}
} // namespace

void LocalReview::RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) {
    // Captured by value, so a ticket keeps its own number even if another request is made before
    // it is delivered; the first is "local-review-1".
    int n = ++m_requests;
    ServiceQueue::Post(0, [n, done = std::move(done)] {
        if (done) done(ReviewTicket{"local-review-" + std::to_string(n)});
    });
}

void LocalReview::LaunchReviewFlow(const ReviewTicket& ticket, std::function<void()> done) {
    ++m_launches;
    Log::Info("Review flow launched (" + ticket.id + ")");
    auto finish = [done = std::move(done)](bool rated) {
        if (rated) {
            if (RootManager* root = RootManager::Instance()) root->OpenLinkRate();
        }
        ServiceQueue::Post(0, [done] {
            if (done) done();
        });
    };
    if (IAdPresenter* p = AdPresenter::Current())
        p->ShowReviewDialog(finish);
    else
        finish(false); // nobody to ask: the flow ends unrated, as a dismissed one does
}

void RateAppController::SetReviewService(std::unique_ptr<IReviewService> service) { TheService() = std::move(service); }
IReviewService* RateAppController::ReviewService() { return TheService().get(); }

// Matches exact counts: with {2, 6, 10} the sixth run prompts and the seventh does not. An empty
// list never prompts.
bool RateAppController::ShouldPromptAfterRun(int finishedRuns) {
    const std::vector<int>& counts = AdsManager::SettingShowRate;
    return std::find(counts.begin(), counts.end(), finishedRuns) != counts.end();
}

void RateAppController::_Btn_Rate_App_OnClick() {
    if (!ReviewService()) SetReviewService(std::make_unique<LocalReview>());
    if (m_open) return; // one prompt at a time
    m_open = true;
    ++m_opened;
    // The answers may come after this component is destroyed; the handle then gives null and they
    // are dropped, where a captured `this` would dangle.
    Handle<RateAppController> self(this);
    ReviewService()->RequestReviewFlow([self](std::optional<ReviewTicket> ticket) {
        RateAppController* r = self.Get();
        if (!r) return;
        if (!ticket) {
            // A failed request ends the prompt with no message.
            r->m_open = false;
            return;
        }
        r->_playReviewInfo = ticket;
        ReviewService()->LaunchReviewFlow(*ticket, [self] {
            // Besides a failed request, this is the one place that reopens the button, so a
            // service must call `done` however its flow ends.
            if (RateAppController* c = self.Get()) c->m_open = false;
        });
    });
}

RateAppController* RateAppController::Create() {
    if (RateAppController* live = Instance()) return live;
    return GameObject::Create("RateAppController")->AddComponent<RateAppController>();
}

} // namespace horde
