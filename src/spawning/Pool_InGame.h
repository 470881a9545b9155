#pragma once
// The run scene's holder of the data assets the run screens read: icon
// sprites, drop ratios, the skill table and the highlight colours.
#include "platform/Singleton.h"
#include "profile/Data_Color.h"

namespace horde {

struct Data_Sprite_Icon;
struct Data_Ratio;
struct Data_Manager_Skill;

class Pool_InGame : public Singleton_One_Scene<Pool_InGame> {
public:
    // [SECTION] Assets, set by the scene builder; not owned
    Data_Sprite_Icon* data_Sprite_Icon = nullptr;
    Data_Ratio* data_Ratio = nullptr;
    Data_Manager_Skill* data_Manager_Skill = nullptr;
    Data_Color* data_Color = nullptr;

    Data_Sprite_Icon* Get_Data_Sprite_Icon() const { return data_Sprite_Icon; }
    Data_Ratio* Get_Data_Ratio() const { return data_Ratio; }
    Data_Manager_Skill* Get_Data_Manager_Skill() const { return data_Manager_Skill; }
    Data_Color* Get_Data_Color() const { return data_Color; }
};

} // namespace horde
