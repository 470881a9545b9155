/*
 * Pushes the saved volumes, skill opacity and window settings from DataSaved to the mixer, the
 * renderer and the window, keeping no state of its own, so each call reads the settings afresh.
 */
#include "profile/SettingsEffects.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "profile/DataSaved.h"

namespace horde {

float SettingsEffects::VolumeDb(int percent) {
    // Clamping comes first, so 150 counts as 100 and gives a share of 1.0, while -5 gives 0.0.
    float share = float(std::clamp(percent, SettingBounds::kVolumeMin, SettingBounds::kVolumeMax)) /
                  float(SettingBounds::kVolumeMax);
    return AudioMixer::LinearToDb(share);
}

void SettingsEffects::ApplyVolumes() {
    AudioMixer::SetFloat(AudioMixer::kSfx, VolumeDb(DataSaved::Get_Sound_Volume()));
    AudioMixer::SetFloat(AudioMixer::kMusic, VolumeDb(DataSaved::Get_Music_Volume()));
}

void SettingsEffects::ApplySkillEffectOpacity() {
    // A stored 60 becomes 0.6.
    Renderable::SetGroupOpacity(Renderable::OpacityGroup::SkillEffects,
                                float(DataSaved::Get_Skill_Effect_Opacity()) / 100.0f);
}

void SettingsEffects::ApplyWindow() {
    if (!Window::IsOpen()) return;
    int w = DataSaved::Get_Window_Width(), h = DataSaved::Get_Window_Height();
    // A zero width or height stands for the default size, so the window is left as it is.
    if (w > 0 && h > 0 && (w != Window::WindowedWidth() || h != Window::WindowedHeight())) Window::SetSize(w, h);
    Window::SetFullscreen(DataSaved::Get_Fullscreen());
}

void SettingsEffects::ApplyAll() {
    ApplyVolumes();
    ApplySkillEffectOpacity();
    ApplyWindow();
}

} // namespace horde
