#pragma once
// Putting the outside services in place: on the desktop each one is its
// local stand-in, built from ServiceSettings::Current(), and the persistent
// objects that front them are made once, in the first scene.
#include <filesystem>

namespace horde {

namespace LocalServices {
// The stand-ins: analytics to <profileDir>/analytics.jsonl, remote
// configuration from <profileDir>/remote_config.json, the advert network with
// its fill, attribution and review. Replaces whatever was installed.
void Install(const std::filesystem::path& profileDir);
// The persistent objects (queue pump, analytics, attribution, build switches,
// adverts, app-open adverts, review prompt); those already made are kept.
void CreatePersistentObjects();
// Drops every service and queued callback (the program's end, a test's clean slate).
void Uninstall();
} // namespace LocalServices

} // namespace horde
