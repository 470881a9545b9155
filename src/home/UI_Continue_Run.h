#pragma once
// The home screen's offer to continue a run that was cut off (the game was
// killed, the machine went off): the run's map and how far it got, "Continue
// run" and "End run". It stands over the home screen on its own canvas and
// takes every tap until answered, so no other run can start before the
// cut-off one is continued or ended. Then, while the run plays again behind
// it, a progress bar over everything.
#include <functional>

#include "platform/Component.h"
#include "platform/Event.h"

namespace horde {
namespace ui {
class Canvas;
}

class UI_Continue_Run : public Component {
public:
    int map = 0;          // the cut-off run's map (0-based)
    int clockSeconds = 0; // how far its clock got
    // The player's answer: true to continue, false to end the run as a loss.
    std::function<void(bool keep)> onAnswer;

    void Start() override;
    void OnDestroy() override { m_subs.clear(); }
    void Answer(bool keep);

    // The progress bar of the run playing again, over every scene until hidden.
    static void ShowProgress(float fraction);
    static void HideProgress();
    // The progress's canvas while shown, else null: the only thing worth drawing meanwhile.
    static const ui::Canvas* ProgressCanvas();

private:
    GameObject* m_canvas = nullptr;
    bool m_answered = false;
    std::vector<Subscription> m_subs;
};

} // namespace horde
