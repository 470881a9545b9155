#pragma once
// Developer shortcuts for trying things out (Space: the hero goes up one
// level). A player never has them: they are off unless the game was started
// with --cheats.
namespace horde::Cheats {

inline bool& EnabledFlag() {
    static bool enabled = false;
    return enabled;
}
inline bool Enabled() { return EnabledFlag(); }
inline void SetEnabled(bool enabled) { EnabledFlag() = enabled; }

} // namespace horde::Cheats
