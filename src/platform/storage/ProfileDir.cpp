// Kept apart from the store so the store itself never needs SDL: tests and
// tools hand it any path they like.
#include "platform/storage/SettingsStore.h"

#include <SDL.h>

#include <string>

namespace horde {

Result<std::filesystem::path> SettingsStore::DefaultProfileDir(std::string_view org, std::string_view app) {
    const std::string orgText(org);
    const std::string appText(app);
    char* raw = SDL_GetPrefPath(orgText.c_str(), appText.c_str());
    if (!raw) {
        return StoreError{"", "", "profile folder",
                          "SDL_GetPrefPath(" + orgText + ", " + appText + ") failed: " + SDL_GetError()};
    }
    const std::string text(raw);
    SDL_free(raw);
    // SDL gives UTF-8 with a trailing separator; a path without it names the folder.
    std::filesystem::path folder(std::u8string(text.begin(), text.end()));
    if (!folder.has_filename()) folder = folder.parent_path();
    return folder;
}

} // namespace horde
