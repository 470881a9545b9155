/*
 * Keeps one table of decibel values for the whole program and converts them to gains. A change is
 * clamped, stored and then passed on through AudioSystem::RefreshVolumes; GroupGain reads the same
 * table to combine the master with a group's level.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace horde {

std::map<std::string, float, std::less<>>& AudioMixer::Params() {
    static std::map<std::string, float, std::less<>> params = {
        {std::string(kMaster), 0.0f}, {std::string(kMusic), 0.0f}, {std::string(kSfx), 0.0f}};
    return params;
}

bool AudioMixer::SetFloat(std::string_view name, float db) {
    if (std::isnan(db)) return false;
    db = std::clamp(db, kSilentDb, kMaxDb);
    auto& params = Params();
    auto it = params.find(name);
    // Setting the value already held returns early and skips the volume refresh.
    if (it == params.end())
        params.emplace(std::string(name), db);
    else if (it->second == db)
        return true;
    else
        it->second = db;
    AudioSystem::RefreshVolumes();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) {
    auto& params = Params();
    auto it = params.find(name);
    if (it == params.end()) return false;
    value = it->second;
    return true;
}

float AudioMixer::GetFloatOr(std::string_view name, float fallback) {
    float v = fallback;
    GetFloat(name, v);
    return v;
}

void AudioMixer::Reset() {
    auto& params = Params();
    params.clear();
    params.emplace(std::string(kMaster), 0.0f);
    params.emplace(std::string(kMusic), 0.0f);
    params.emplace(std::string(kSfx), 0.0f);
    AudioSystem::RefreshVolumes();
}

float AudioMixer::DbToLinear(float db) {
    // The cut-off gives true zero at -80 dB, where the formula would still leave 0.0001.
    if (std::isnan(db) || db <= kSilentDb) return 0.0f;
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixer::LinearToDb(float gain) {
    // Written as a negation so that NaN, like zero and negatives, ends up silent.
    if (!(gain > 0.0f)) return kSilentDb;
    return std::clamp(20.0f * std::log10(gain), kSilentDb, kMaxDb);
}

float AudioMixer::GroupGain(AudioGroup group) {
    float master = GetFloatOr(kMaster, 0.0f);
    float own = GetFloatOr(group == AudioGroup::Music ? kMusic : kSfx, 0.0f);
    // Gains multiply where decibels add: -20 dB on both gives 0.1 * 0.1 = 0.01.
    return DbToLinear(master) * DbToLinear(own);
}

} // namespace horde
