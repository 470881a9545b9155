#pragma once
// Named volume parameters in decibels, the way the settings screen and the
// game talk about loudness:
//     AudioMixer::SetFloat("MusicVolume", -12);
// A sound's level is its own volume times the master and its group's
// parameter, each turned from decibels into a gain. -80 dB (or lower) is
// silence; 0 dB leaves the level as it is. Parameters the game invents
// ("DuckVolume", ...) are stored and read back like the built-in ones.
#include <map>
#include <string>
#include <string_view>

#include "platform/audio/AudioSystem.h"

namespace horde {

class AudioMixer {
public:
    static constexpr std::string_view kMaster = "MasterVolume";
    static constexpr std::string_view kMusic = "MusicVolume";
    static constexpr std::string_view kSfx = "SfxVolume";
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    // Clamps to [-80, 20] dB; a value that is not a number is refused
    // (returns false, changes nothing). Playing channels follow at once.
    static bool SetFloat(std::string_view name, float db);
    // False, and value untouched, for a parameter never set (the built-in
    // three always exist and start at 0 dB).
    static bool GetFloat(std::string_view name, float& value);
    static float GetFloatOr(std::string_view name, float fallback);
    // Puts every parameter back to 0 dB and forgets the game's own ones.
    static void Reset();

    static float DbToLinear(float db);
    static float LinearToDb(float gain); // 0 gives -80
    // Master times the group's parameter, as a gain.
    static float GroupGain(AudioGroup group);

private:
    static std::map<std::string, float, std::less<>>& Params();
};

} // namespace horde
