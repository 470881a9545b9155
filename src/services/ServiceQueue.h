#pragma once
// The outside services answer later, never inside the call that asked them,
// and always on the game's own thread: a phone's advert, analytics and review
// libraries post their callbacks back to the main loop. The local stand-ins
// do the same through this queue, which ServicePump drains once per frame.
//
// Delays are in unscaled seconds: adverts and their callbacks run while play
// is paused (the revive screen, the result screen), when game time stands still.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Singleton.h"

namespace horde {

class ServiceQueue {
public:
    // Runs `fn` at the first drain at least `delaySeconds` of unscaled time
    // from now; posted from inside a drain, never in that same drain.
    static void Post(double delaySeconds, std::function<void()> fn);
    // Runs every callback that is due at `now` (unscaled seconds), in the
    // order they were posted. Callbacks posted meanwhile wait for the next call.
    static void Drain(double now);
    static size_t Pending();
    // Answers everything queued now, as if its time had come, and what those
    // answers post, a few rounds deep; what is still queued after that is
    // dropped. A recorded run and its replay both start from this empty queue,
    // whatever the services were busy with before (their times were counted on
    // clocks the replay does not share).
    static void Settle();
    // Drops everything queued (a test's clean slate, the program's end).
    static void Clear();

private:
    struct Item {
        double due = 0;
        uint64_t order = 0;
        std::function<void()> fn;
    };
    static inline std::vector<Item> s_items;
    static inline uint64_t s_next = 0;
};

// The persistent object that drains the queue each frame.
class ServicePump : public Singleton<ServicePump> {
public:
    void Update() override;
    static ServicePump* Create();
};

} // namespace horde
