/*
 * Keeps one process-wide map from template name to builder and builds objects from it on request,
 * with each build bracketed by the engine's BeginConstruction and EndConstruction.
 */
#include "platform/Templates.h"

#include <map>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace horde {
namespace {
std::map<std::string, Templates::Builder, std::less<>>& Table() {
    // Created on first use, so a Register call made during static initialisation already finds a
    // table. std::less<> lets find take a string_view directly.
    static std::map<std::string, Templates::Builder, std::less<>> table;
    return table;
}
} // namespace

// Registering a name again replaces its earlier builder.
void Templates::Register(std::string name, Builder builder) { Table()[std::move(name)] = std::move(builder); }

bool Templates::Has(std::string_view name) { return Table().find(name) != Table().end(); }

Templates::Builder Templates::Get(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? Builder() : it->second;
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> names;
    for (auto& [n, b] : Table())
        names.push_back(n);
    return names;
}

GameObject* Templates::Instantiate(std::string_view name, Vector2 position, Transform* parent) {
    auto it = Table().find(name);
    if (it == Table().end()) {
        Log::Error("Instantiate: no template named " + std::string(name));
        return nullptr;
    }
    Engine& engine = Engine::Current();
    engine.BeginConstruction();
    GameObject* o = it->second();
    if (o) {
        if (parent) o->transform().SetParent(parent, false);
        o->transform().SetPosition(position);
    }
    // Also reached when the builder returned null, so begin and end stay paired.
    engine.EndConstruction();
    return o;
}

} // namespace horde
