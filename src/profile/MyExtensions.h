#pragma once
// Small shared helpers: the one shuffle every screen uses, a null-safe
// show/hide, and the "mm:ss" text of times.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Random.h"

namespace horde {

class MyExtensions {
public:
    // Fisher-Yates from the end over the game's shared random source.
    template <class T> static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = size_t(Random::Global().Range(0, int(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }

    static void Set_Active(GameObject* object, bool active) {
        if (object) object->SetActive(active);
    }

    // Minutes are taken modulo 60, as a time span shows them: 3599 -> "59:59", 3600 -> "00:00".
    static std::string TimeText(int seconds);

    template <class TextWidget> static void Set_Text_To_Time(TextWidget* text, int seconds) {
        if (text) text->SetText(TimeText(seconds));
    }
};

} // namespace horde
