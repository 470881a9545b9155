#pragma once
// Templates ("prefabs"): named builders that make a scene object with its
// components and fill their fields from data. Pools, the skill registry and
// scene builders ask for templates by name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace horde {

class GameObject;
class Transform;

class Templates {
public:
    using Builder = std::function<GameObject*()>;
    static void Register(std::string name, Builder builder);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    // The builder registered under `name`; empty when there is none.
    static Builder Get(std::string_view name);

    // Builds the template; the object and its children become active together
    // once built, so every Awake sees the whole object. nullptr (and one log
    // line) when no such template exists.
    static GameObject* Instantiate(std::string_view name, Vector2 position = {}, Transform* parent = nullptr);
};

} // namespace horde
