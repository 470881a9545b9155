/*
 * Numbers the cues so that the sound player can use a value directly as an index into its clip
 * table.
 */
#pragma once
// The sound cues. A value outside 0..32 plays the click.
namespace horde {

enum class Type_Sound : int {
    Music = 0,
    Click,
    Win,
    Lose,
    Collect_Coin,
    Collect_Exp,
    Level_Up,
    Player_Die,
    Player_Hit,
    Enemy_Hit,
    Boss_Warning,
    Enemy_Warning,
    Use_Magnet,
    Use_Bomb_Item,
    Open_Gold_Chest,
    Boss001_Grao,
    Boss001_Fire,
    // Skill cues run unbroken from 17 to 32, and IsSkillCue tests just those two ends, so a new
    // skill cue belongs between them.
    Skill_SA001_Lightning,
    Skill_SSA01_Lightning_Super,
    Skill_SA002_Fireball_Shot,
    Skill_SSA02_Bombard,
    Skill_SA003_Dan_Thang,
    Skill_SSA03_Repeater,
    Skill_SA004_Aura,
    Skill_SSA04_Aura_Super,
    Skill_SA005_Bat_Nay,
    Skill_SSA05_Bat_Nay_Super,
    Skill_SA006_Boomerang,
    Skill_SSA06_Boomerang_Super,
    Skill_SA007_Spinner,
    Skill_SSA07_Spinner_Super,
    Skill_SA008_Blade,
    Skill_SSA08_Bloodriver,
};

} // namespace horde
