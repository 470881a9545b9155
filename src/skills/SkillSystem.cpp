/*
 * Creates skills on the hero from templates and answers questions about the skills the hero owns.
 * AddSkill builds the object, loads its first level, registers it with the hero and activates it;
 * later upgrades are handed to the hero. The registry stores no levels itself: each query goes
 * through OwnedLevel to the hero, and a missing hero gives the same answer as an unowned skill.
 */
#include "skills/SkillSystem.h"

#include "hero/PlayerBase.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/Trace.h"
#include "skills/SkillBase.h"

namespace horde {

// [SECTION] Skills on the hero

void SkillSystem::Awake() {
    Singleton_One_Scene<SkillSystem>::Awake();
    // Only the object that holds the singleton becomes the current skill maker, so a second copy
    // in the scene does not take over the role.
    if (Instance() == this) ISkillMaker::SetCurrent(this);
}

void SkillSystem::AddSkill(const std::string& skillID, PlayerBase* hero) {
    if (!hero) return;
    // The first hero seen is kept for the later queries, unless the scene has already set one.
    if (!player) player = hero;
    if (hero->CheckPlayerHasSkill(skillID)) return;
    const SkillTemplate* entry = FindSkillByID(skillID);
    if (!entry) return;

    // Built whole, then placed below the hero with the template's own local placement.
    Engine& engine = Engine::Current();
    engine.BeginConstruction();
    GameObject* object = Templates::Instantiate(entry->templateName);
    if (object) object->transform().SetParent(&hero->transform(), false);
    // Runs even when no object was made, so every BeginConstruction has its matching end.
    engine.EndConstruction();
    SkillBase* skill = object ? object->GetComponent<SkillBase>() : nullptr;
    if (!skill) {
        if (object) {
            Log::Error("SkillSystem: template " + entry->templateName + " has no skill component");
            // The object already sits below the hero here, so without this it would stay there as
            // a useless child.
            GameObject::Destroy(object);
        }
        return;
    }
    // The order matters: SetData supplies the hero and the numbers of level 0, and the hero
    // already lists the skill by the time ActiveSkill runs.
    skill->SetData(hero, 0);
    hero->AddSkill(skillID, skill);
    skill->ActiveSkill();
    if (Trace::Enabled()) Trace::Emit("skill_added", {{"skill", skillID}});
}

void SkillSystem::Upgrade_Skill(Type_Skill type_Skill) {
    if (PlayerBase* hero = Hero()) hero->Upgrade_Skill(type_Skill);
}

const SkillTemplate* SkillSystem::FindSkillByID(const std::string& skillID) const {
    for (const SkillTemplate& t : skillTemplates)
        if (t.skillID == skillID) return &t;
    return nullptr;
}

// [SECTION] What the hero owns

PlayerBase* SkillSystem::Hero() const { return player.Get(); }

int SkillSystem::OwnedLevel(const std::string& skillID) const {
    PlayerBase* hero = Hero();
    return hero ? hero->Get_Level_Skill(skillID) : -1;
}

int SkillSystem::Get_Current_Level_Skill(const std::string& skillID) const {
    int level = OwnedLevel(skillID);
    if (Log::InfoEnabled()) Log::Info(">>>>>> skill : Level = " + std::to_string(level));
    return level + 1;
}

// The star count that the next upgrade would reach: an unowned skill gives -1 + 2 = 1, one at
// level 0 gives 2.
int SkillSystem::Get_Next_Level_Skill(const std::string& skillID) const {
    int level = OwnedLevel(skillID);
    if (Log::InfoEnabled()) Log::Info(">>>>>> skill : Level = " + std::to_string(level));
    return level + 2;
}

std::vector<Type_Skill> SkillSystem::Get_All_Type_Skill_Player() const {
    PlayerBase* hero = Hero();
    return hero ? hero->Get_All_Type_Skill() : std::vector<Type_Skill>{};
}

// [SECTION] Run figures

nlohmann::json SkillSystem::ReportSkills() const {
    // Created explicitly as an array, so that a hero without skills is reported as [] and not as
    // null.
    nlohmann::json list = nlohmann::json::array();
    for (Type_Skill t : Get_All_Type_Skill_Player()) {
        std::string id = Type_SkillName(t);
        list.push_back({{"id", id}, {"stars", OwnedLevel(id) + 1}});
    }
    return list;
}

} // namespace horde
