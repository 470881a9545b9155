#pragma once
// What the saved settings change outside the profile, applied in one place:
// at launch for all of them, and by the settings screen after each change so
// it takes effect at once. The readers that decide per event (the sound
// switches, damage numbers, screen shake, the flash limit) read the profile
// themselves each time instead.
namespace horde {

class SettingsEffects {
public:
    // The sound and music volumes on the mixer's groups.
    static void ApplyVolumes();
    // The skills' effects at their chosen opacity.
    static void ApplySkillEffectOpacity();
    // Fullscreen, or the remembered windowed size; nothing without a window.
    static void ApplyWindow();
    static void ApplyAll();

    // A volume in percent as the mixer's decibels: 100 % is 0 dB, 0 % silence.
    static float VolumeDb(int percent);
};

} // namespace horde
