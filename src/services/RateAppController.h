#pragma once
// The in-app review prompt, opened after the finished runs the remote list
// names. The review service hands out a ticket for a review flow and then
// launches the flow with it; both answer later, on the main thread.
//
// LocalReview is the desktop's stand-in: the flow is the game's own "rate
// this game" dialog (through the advert presenter), which the player may
// dismiss; rating opens the store page, which the desktop only logs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Singleton.h"

namespace horde {

struct ReviewTicket {
    std::string id;
};

class IReviewService {
public:
    virtual ~IReviewService() = default;
    // `done` gets a ticket, or none when the request failed.
    virtual void RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void()> done) = 0;
};

// NOT YET: the platform's in-app review behind IReviewService, and the store page opened by OpenLinkRate.
class LocalReview : public IReviewService {
public:
    void RequestReviewFlow(std::function<void(std::optional<ReviewTicket>)> done) override;
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void()> done) override;
    int Requests() const { return m_requests; }
    int Launches() const { return m_launches; }

private:
    int m_requests = 0;
    int m_launches = 0;
};

class RateAppController : public Singleton<RateAppController> {
public:
    // Made on first use; a test may install its own before.
    static void SetReviewService(std::unique_ptr<IReviewService> service);
    static IReviewService* ReviewService();

    std::optional<ReviewTicket> _playReviewInfo; // the last ticket handed out

    // Opens the review prompt: a flow is requested, then launched with its ticket.
    void _Btn_Rate_App_OnClick();
    bool IsPromptOpen() const { return m_open; }
    int PromptsOpened() const { return m_opened; }

    // The result screen's check: the finished-run count is in the remote list.
    static bool ShouldPromptAfterRun(int finishedRuns);

    static RateAppController* Create();

private:
    bool m_open = false;
    int m_opened = 0;
};

} // namespace horde
