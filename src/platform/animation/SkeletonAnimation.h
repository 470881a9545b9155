#pragma once
// SkeletonAnimation: plays a figure's animations on numbered tracks and works
// out, every frame, the pose a sprite renderer applies to the figure's sprite.
// Track 0 is the body (idle, run, die...); higher tracks lay effects over it
// (a hurt flash while running). Poses of all tracks combine: offsets and
// tilts add, scales and alphas multiply, the strongest flash wins.
//
//     auto* skel = o->AddComponent<SkeletonAnimation>(AnimationLibrary::FindFigure("hero"));
//     skel->SetAnimation(0, "attack", false)->onComplete = [](TrackEntry&) { ... };
//     skel->AddAnimation(0, "idle", true);
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/animation/Figure.h"

namespace horde {

// What the renderer does to the sprite this frame, relative to its transform.
struct FigurePose {
    Vector2 offset; // world units
    Vector2 scale{1, 1};
    float tilt = 0;  // degrees, counter-clockwise
    float flash = 0; // 0..1: how far to blend toward white
    float alpha = 1; // 0..1
    bool operator==(const FigurePose&) const = default;
};

// One animation placed on a track. Kept by shared pointer, so holding one
// after it has left its track is safe.
class TrackEntry {
public:
    const std::string& name() const { return m_animation->name; }
    FigureMotion motion() const { return m_animation->motion; }
    bool loop() const { return m_loop; }
    float duration() const { return m_animation->length; }
    int track() const { return m_track; }
    // Seconds played, counting every loop.
    float trackTime() const { return float(m_time); }
    // Loops finished (0 or 1 for an animation that does not loop).
    int completions() const { return m_completions; }
    // Whether a non-looping animation has reached its end (it then holds its last pose).
    bool IsComplete() const { return !m_loop && m_completions > 0; }
    // Whether it is still the entry playing on its track.
    bool IsPlaying() const { return m_playing; }

    float timeScale = 1;
    // Runs each time the animation reaches its end: once for one that does not
    // loop, at the end of every loop for one that does.
    std::function<void(TrackEntry&)> onComplete;
    // Runs when it leaves its track: replaced, cleared, or followed by a queued one.
    std::function<void(TrackEntry&)> onEnd;

private:
    friend class SkeletonAnimation;
    // The clip, shared with the figure that holds it (which it keeps alive):
    // changing animation -- a thousand foes starting to die in one frame --
    // then copies no clip data. Never null.
    std::shared_ptr<const FigureAnimation> m_animation = NoAnimation();
    static std::shared_ptr<const FigureAnimation> NoAnimation();
    bool m_loop = false;
    int m_track = 0;
    float m_delay = 0;     // for a queued entry: seconds after the one before it ends
    double m_startAt = -1; // for a queued entry: the clock of the one before at which it takes over
    double m_time = 0;
    // While the clock stays below this, no end can be reached: most frames of
    // a looping walk then need neither the clip's length nor a division.
    double m_checkAt = 0;
    int m_completions = 0;
    bool m_playing = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::shared_ptr<const Figure> figure) { SetFigure(std::move(figure)); }

    // [SECTION] Figure and skin
    // Clears every track; the skin becomes the figure's first one.
    void SetFigure(std::shared_ptr<const Figure> figure);
    const Figure* figure() const { return m_figure.get(); }
    // False, after logging, for a skin the figure does not list.
    bool SetSkin(std::string_view skin);
    const std::string& skin() const { return m_skin; }

    // [SECTION] Tracks
    // Replaces whatever plays on the track, at once. Null, after logging, for
    // an animation the figure does not have.
    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
    TrackEntryPtr SetAnimation(int track, std::string_view name); // loops as the data says
    // Queues an animation to follow the last one queued on the track: when a
    // non-looping one ends, or a looping one finishes its current loop, plus
    // delay seconds. On an empty track it starts at once.
    TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntryPtr GetCurrent(int track) const;
    int trackCount() const { return int(m_tracks.size()); }

    // Multiplies the speed of every track.
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }

    // Raised for every completion on any track, after the entry's own onComplete.
    Event<const TrackEntry&> Completed;

    // [SECTION] Pose
    // The pose for this frame, as the tracks stand after LateUpdate (when
    // things have moved). Worked out when first asked for, so figures that
    // nobody draws (a headless run) cost no pose maths.
    const FigurePose& pose() const;
    // +1 facing right, -1 left: the way it last moved sideways.
    float facing() const { return m_facing; }
    // Sideways speed (units per second) at which a run leans fully over.
    void SetLeanSpeed(float unitsPerSecond) { m_leanSpeed = unitsPerSecond > 0 ? unitsPerSecond : m_leanSpeed; }

    // The pose one animation gives at a time into it, leaning `lean` (-1..1)
    // and facing `facing`; poses of several tracks combine with Combine.
    static FigurePose PoseOf(const FigureAnimation& animation, double time, bool loop, float lean, float facing);
    static FigurePose Combine(const FigurePose& under, const FigurePose& over);

    void Update() override;
    void LateUpdate() override;

private:
    struct Track {
        TrackEntryPtr current;
        std::deque<TrackEntryPtr> queue;
    };

    TrackEntryPtr MakeEntry(int track, std::string_view name, bool loop, const char* caller) const;
    Track& TrackAt(int track);
    void Start(Track& t, TrackEntryPtr entry, double time);
    void End(TrackEntryPtr entry);
    void AdvanceTrack(int index, double dt);
    // Loops finished so far (a looping entry), or 1 once a one-shot entry has reached its end.
    static int CompletionsReached(const TrackEntry& e);
    // The clock below which CompletionsReached cannot pass the completions counted so far.
    static double NextCheck(const TrackEntry& e);
    void Complete(const TrackEntryPtr& entry);

    std::shared_ptr<const Figure> m_figure;
    std::string m_skin;
    std::vector<Track> m_tracks;
    float m_timeScale = 1;
    mutable FigurePose m_pose;
    mutable bool m_poseStale = false;
    // The last entry that left its track with nobody else holding it: the next
    // one is made in it, so a foe changing animation (walking, dying) allocates nothing.
    mutable TrackEntryPtr m_spareEntry;
    Vector2 m_lastPosition;
    bool m_havePosition = false;
    float m_lean = 0; // -1..1, eased toward the sideways speed
    float m_facing = 1;
    float m_leanSpeed = 4;
};

} // namespace horde
