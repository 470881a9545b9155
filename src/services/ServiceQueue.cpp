#include "services/ServiceQueue.h"

#include <algorithm>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace horde {

void ServiceQueue::Post(double delaySeconds, std::function<void()> fn) {
    if (!fn) return;
    s_items.push_back({Time::unscaledTimeAsDouble() + std::max(0.0, delaySeconds), s_next++, std::move(fn)});
}

void ServiceQueue::Drain(double now) {
    // Only what was posted before this drain began: a callback that posts
    // with no delay is answered at the next drain, not inside this one.
    uint64_t postedBefore = s_next;
    // Pull the due items out first: a callback may post, clear or drain.
    std::vector<Item> due;
    for (auto it = s_items.begin(); it != s_items.end();) {
        if (it->order < postedBefore && it->due <= now) {
            due.push_back(std::move(*it));
            it = s_items.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (Item& item : due)
        item.fn();
}

size_t ServiceQueue::Pending() { return s_items.size(); }

void ServiceQueue::Settle() {
    constexpr int kRounds = 16; // a load that fails and retries forever must not hold the run's start
    for (int i = 0; i < kRounds && !s_items.empty(); ++i)
        Drain(std::numeric_limits<double>::infinity());
    s_items.clear();
}

void ServiceQueue::Clear() { s_items.clear(); }

void ServicePump::Update() { ServiceQueue::Drain(Time::unscaledTimeAsDouble()); }

ServicePump* ServicePump::Create() {
    if (ServicePump* live = Instance()) return live;
    return GameObject::Create("ServicePump")->AddComponent<ServicePump>();
}

} // namespace horde
