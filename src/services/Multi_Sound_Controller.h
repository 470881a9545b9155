#pragma once
// A pool of voices (AudioSource components on one object) for sounds that can
// fire many times a second: coin and gem pickups, hits, skill casts. Sounds
// closer together than m_Time_Avoid_Spam are dropped, a voice counts as busy
// for the length of m_Clip, new voices are added up to m_Max_Sound, and spare
// idle voices are removed m_Time_Clear_Data seconds after the pool went quiet.
// Everything runs on scaled game time.
#include <deque>
#include <memory>
#include <vector>

#include "platform/Component.h"

namespace horde {

class AudioClip;
class AudioSource;

class Multi_Sound_Controller : public Component {
public:
    static constexpr InvokeName kReset_Time_Spam{"Reset_Time_Spam"};
    static constexpr InvokeName kClear_Temp_Source{"Clear_Temp_Source"};

    // [SECTION] Settings
    std::shared_ptr<AudioClip> m_Clip; // played when no clip is given; its length times every voice
    int m_Min_Sound = 1;
    int m_Max_Sound = 10;
    float m_Volume = 1;
    float m_Time_Avoid_Spam = 0.1f;
    bool m_Is_On_Clear_Data = true;
    float m_Time_Clear_Data = 5;

    // [SECTION] State
    std::vector<AudioSource*> m_All_Audio_Waiting; // idle voices; the last one is used first
    std::deque<AudioSource*> m_All_Audio_Playing;  // busy voices, oldest first
    std::deque<double> m_Time_Start_Playing;       // game time each busy voice started
    int count_test = 0;                            // voices created since Start
    bool m_Is_Timing_Spam = false;                 // the drop window is open

    // [SECTION] Life-cycle steps
    void Start() override;
    void Update() override;

    // [SECTION] Playing
    // Plays clip (m_Clip when null) on an idle voice, unless it falls in the
    // drop window or the profile's sound switch is off. With no idle voice a
    // new one is added for the next sound (below m_Max_Sound) and this one is dropped.
    void Play_Sound(std::shared_ptr<AudioClip> clip = nullptr);
    void Reset_Time_Spam();
    // Destroys idle voices, newest first, until m_Min_Sound are left.
    void Clear_Temp_Source();

    int VoiceCount() const { return int(m_All_Audio_Waiting.size() + m_All_Audio_Playing.size()); }

private:
    AudioSource* AddVoice();
    void ScheduleClear();
};

} // namespace horde
