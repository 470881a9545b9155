/*
 * Plays short sounds through a pool of AudioSource components on one game object. Play_Sound moves
 * a voice from the waiting list to the playing one, Update moves it back after its time, and a
 * delayed Clear_Temp_Source trims spare voices down to m_Min_Sound. m_All_Audio_Playing and
 * m_Time_Start_Playing run in step, oldest first, so they must be pushed and popped together.
 */
#include "services/Multi_Sound_Controller.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "profile/DataSaved.h"

namespace horde {

// [SECTION] Life-cycle steps

void Multi_Sound_Controller::Start() {
    m_Is_Timing_Spam = false;
    // A sound asked for before the first frame may have added a voice already.
    for (AudioSource* voice : m_All_Audio_Waiting)
        GameObject::Destroy(voice);
    for (AudioSource* voice : m_All_Audio_Playing)
        GameObject::Destroy(voice);
    m_All_Audio_Waiting.clear();
    m_All_Audio_Playing.clear();
    m_Time_Start_Playing.clear();
    for (int i = 0; i < m_Min_Sound; ++i)
        m_All_Audio_Waiting.push_back(AddVoice());
    ScheduleClear();
}

void Multi_Sound_Controller::Update() {
    // Start times are queued in order, so looking at the front is enough. At most one voice goes
    // back per frame.
    if (m_Time_Start_Playing.empty() || m_All_Audio_Playing.empty()) return;
    double length = m_Clip ? m_Clip->length() : 0.0;
    if (Time::timeAsDouble() - m_Time_Start_Playing.front() < length) return;
    m_All_Audio_Waiting.push_back(m_All_Audio_Playing.front());
    m_All_Audio_Playing.pop_front();
    m_Time_Start_Playing.pop_front();
    ScheduleClear();
}

// [SECTION] Playing

void Multi_Sound_Controller::Play_Sound(std::shared_ptr<AudioClip> clip) {
    if (m_Is_Timing_Spam) return;
    // The window opens before the sound setting is looked at, so a muted request also blocks those
    // that follow until Reset_Time_Spam runs.
    m_Is_Timing_Spam = true;
    CancelInvoke(kReset_Time_Spam);
    Invoke(kReset_Time_Spam, m_Time_Avoid_Spam, &Multi_Sound_Controller::Reset_Time_Spam);

    if (!DataSaved::Get_Status_Sound()) return;
    if (!m_All_Audio_Waiting.empty()) {
        AudioSource* voice = m_All_Audio_Waiting.back();
        m_All_Audio_Waiting.pop_back();
        // A null clip falls back to m_Clip.
        voice->PlayOneShot(clip ? std::move(clip) : m_Clip);
        m_All_Audio_Playing.push_back(voice);
        m_Time_Start_Playing.push_back(Time::timeAsDouble());
    } else if (VoiceCount() < m_Max_Sound) {
        // Ready for the next sound; this one is let go.
        m_All_Audio_Waiting.push_back(AddVoice());
    }
}

void Multi_Sound_Controller::Reset_Time_Spam() { m_Is_Timing_Spam = false; }

void Multi_Sound_Controller::Clear_Temp_Source() {
    // Voices still playing are not touched; they can be trimmed after Update returns them to the
    // waiting list.
    while (int(m_All_Audio_Waiting.size()) > m_Min_Sound) {
        AudioSource* voice = m_All_Audio_Waiting.back();
        m_All_Audio_Waiting.pop_back();
        GameObject::Destroy(voice);
    }
}

// [SECTION] Helpers

AudioSource* Multi_Sound_Controller::AddVoice() {
    auto* voice = gameObject().AddComponent<AudioSource>();
    voice->SetVolume(m_Volume);
    ++count_test;
    return voice;
}

void Multi_Sound_Controller::ScheduleClear() {
    if (!m_Is_On_Clear_Data) return;
    // Replacing the pending call restarts the delay, so trimming waits until m_Time_Clear_Data has
    // passed since the latest voice came back.
    CancelInvoke(kClear_Temp_Source);
    Invoke(kClear_Temp_Source, m_Time_Clear_Data, &Multi_Sound_Controller::Clear_Temp_Source);
}

} // namespace horde
