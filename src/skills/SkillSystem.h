#pragma once
// The run scene's skill registry: makes skills from their templates on the
// hero, passes the player's card choices to the hero, and answers what the
// hero owns and at how many stars.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hero/HeroParts.h"
#include "hero/Type_Skill.h"
#include "platform/Singleton.h"

namespace horde {

class PlayerBase;
class SkillBase;

// One entry of the registry's template list: the skill id and the name of the
// template (registered with Templates) that makes its component.
struct SkillTemplate {
    std::string skillID;
    std::string templateName;
};

class SkillSystem : public Singleton_One_Scene<SkillSystem>, public ISkillMaker {
public:
    // [SECTION] Fields, set in the scene
    Handle<PlayerBase> player;
    std::vector<SkillTemplate> skillTemplates; // one per skill id; the first of an id wins

    // [SECTION] Skills on the hero
    // Makes the skill on the hero at its first level, registers it and activates
    // it. An id the hero owns already, or one without a template, does nothing.
    void AddSkill(const std::string& skillID, PlayerBase* player) override;
    void Awake() override;
    // A card was chosen: the hero adds coins or health, upgrades or adds the skill.
    void Upgrade_Skill(Type_Skill type_Skill);
    // The first template of that id (exact, case-sensitive); nullptr when none.
    const SkillTemplate* FindSkillByID(const std::string& skillID) const;

    // [SECTION] What the hero owns
    // Stars: level number + 1; 0 when not owned.
    int Get_Current_Level_Skill(const std::string& skillID) const;
    // Level number + 2; 1 when not owned.
    int Get_Next_Level_Skill(const std::string& skillID) const;
    // In order of addition; empty when there is no hero.
    std::vector<Type_Skill> Get_All_Type_Skill_Player() const;

    // [SECTION] Run figures, for the report
    int flaresFired = 0;
    int flareHits = 0;
    // [{"id": "SA003", "stars": 3}, ...] in the hero's order.
    nlohmann::json ReportSkills() const;

private:
    PlayerBase* Hero() const;
    int OwnedLevel(const std::string& skillID) const; // -1 when not owned
};

// The skill templates and their list, in src/app/SkillTemplates.cpp.
// Registers every skill template and the templates its launched objects use
// (the magic flare under the straight-bullet pool's template name). Call
// before RegisterPlaceholderTemplates, which fills only the names left over.
void RegisterSkillTemplates();
// The registry's template list for the run scene.
std::vector<SkillTemplate> SkillTemplateList();

} // namespace horde
