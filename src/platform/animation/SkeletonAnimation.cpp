#include "platform/animation/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/tween/Ease.h"

namespace horde {
namespace {
// Frame times are floats; an end this close counts as reached.
constexpr double kTimeSlack = 1e-6;
// A frame long enough to hold more completions than this is cut short.
constexpr int kMaxStepsPerFrame = 256;

// [SECTION] How far each kind of animation moves the sprite (at strength 1)
constexpr float kIdleBob = 0.02f;    // units up and down per breath
constexpr float kIdleBreath = 0.02f; // height gained at the top of a breath
constexpr float kRunBob = 0.08f;     // units of bounce per step
constexpr float kRunLean = 12.0f;    // degrees at full sideways speed
constexpr float kAttackSquash = 0.22f;
constexpr float kAttackStretch = 0.28f;
constexpr float kAttackLunge = 0.10f;      // units forward at full stretch
constexpr float kAttackSquashPart = 0.35f; // of the length spent squashing
constexpr float kHurtKnock = 0.06f;
constexpr float kDieDrop = 0.10f;
constexpr float kDieFallPart = 0.6f;   // of the length spent falling over
constexpr float kDieFadeFrom = 0.5f;   // of the length at which fading starts
constexpr float kLeanResponse = 10.0f; // how fast the lean follows the speed, per second
constexpr float kFacingSpeed = 0.05f;  // slower sideways movement keeps the old facing
} // namespace

// [SECTION] Figure and skin

void SkeletonAnimation::SetFigure(std::shared_ptr<const Figure> figure) {
    ClearTracks();
    m_figure = std::move(figure);
    m_skin = m_figure && !m_figure->skins.empty() ? m_figure->skins.front() : std::string("default");
}

bool SkeletonAnimation::SetSkin(std::string_view skin) {
    if (m_figure && !m_figure->skins.empty() && !m_figure->HasSkin(skin)) {
        Log::Error("SkeletonAnimation::SetSkin: figure \"" + m_figure->name + "\" has no skin \"" + std::string(skin) +
                   "\"");
        return false;
    }
    m_skin = std::string(skin);
    return true;
}

// [SECTION] Tracks

std::shared_ptr<const FigureAnimation> TrackEntry::NoAnimation() {
    // An empty clip owned by nobody: an entry not yet given one still answers.
    static const FigureAnimation s_none;
    return std::shared_ptr<const FigureAnimation>(std::shared_ptr<const FigureAnimation>(), &s_none);
}

TrackEntryPtr SkeletonAnimation::MakeEntry(int track, std::string_view name, bool loop, const char* caller) const {
    const FigureAnimation* anim = m_figure ? m_figure->Find(name) : nullptr;
    if (!anim || track < 0) {
        std::string why = track < 0 ? "track " + std::to_string(track) + " does not exist"
                          : !m_figure
                              ? std::string("no figure")
                              : "figure \"" + m_figure->name + "\" has no animation \"" + std::string(name) + "\"";
        Log::Error(std::string("SkeletonAnimation::") + caller + ": " + why);
        return nullptr;
    }
    TrackEntryPtr entry = m_spareEntry ? std::move(m_spareEntry) : std::make_shared<TrackEntry>();
    *entry = TrackEntry();
    entry->m_animation = std::shared_ptr<const FigureAnimation>(m_figure, anim); // shares the figure's ownership
    entry->m_loop = loop;
    entry->m_track = track;
    return entry;
}

SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track) {
    if (size_t(track) >= m_tracks.size()) m_tracks.resize(size_t(track) + 1);
    return m_tracks[size_t(track)];
}

// When the first queued entry takes over from the one playing: at the end of
// a non-looping one (or now, if it already ended), at the end of the current
// loop of a looping one; plus the queued entry's delay.
static double SwitchPoint(const TrackEntry& playing, double playingTime, float delay) {
    double d = playing.duration();
    double end = playing.loop() ? (std::floor(playingTime / d + kTimeSlack) + 1) * d : std::max(d, playingTime);
    return end + delay;
}

void SkeletonAnimation::Start(Track& t, TrackEntryPtr entry, double time) {
    entry->m_time = time;
    entry->m_checkAt = 0;
    entry->m_playing = true;
    t.current = std::move(entry);
}

void SkeletonAnimation::End(TrackEntryPtr entry) {
    if (!entry) return;
    entry->m_playing = false;
    if (entry->onEnd) {
        auto fn = entry->onEnd; // the callback may replace the entry's own
        fn(*entry);
    }
    if (entry.use_count() == 1) m_spareEntry = std::move(entry);
}

TrackEntryPtr SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    TrackEntryPtr entry = MakeEntry(track, name, loop, "SetAnimation");
    if (!entry) return nullptr;
    Track& t = TrackAt(track);
    TrackEntryPtr old = std::move(t.current);
    t.queue.clear();
    Start(t, entry, 0);
    End(std::move(old));
    return entry;
}

TrackEntryPtr SkeletonAnimation::SetAnimation(int track, std::string_view name) {
    const FigureAnimation* anim = m_figure ? m_figure->Find(name) : nullptr;
    return SetAnimation(track, name, anim && anim->loop);
}

TrackEntryPtr SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    TrackEntryPtr entry = MakeEntry(track, name, loop, "AddAnimation");
    if (!entry) return nullptr;
    Track& t = TrackAt(track);
    if (!t.current) {
        Start(t, entry, 0);
        return entry;
    }
    entry->m_delay = std::max(0.0f, delay);
    t.queue.push_back(entry);
    return entry;
}

void SkeletonAnimation::ClearTrack(int track) {
    if (track < 0 || size_t(track) >= m_tracks.size()) return;
    Track& t = m_tracks[size_t(track)];
    TrackEntryPtr old = std::move(t.current);
    t.current.reset();
    t.queue.clear();
    End(std::move(old));
}

void SkeletonAnimation::ClearTracks() {
    for (int i = 0; i < int(m_tracks.size()); ++i)
        ClearTrack(i);
}

TrackEntryPtr SkeletonAnimation::GetCurrent(int track) const {
    if (track < 0 || size_t(track) >= m_tracks.size()) return nullptr;
    return m_tracks[size_t(track)].current;
}

void SkeletonAnimation::Complete(const TrackEntryPtr& entry) {
    if (entry->onComplete) {
        auto fn = entry->onComplete;
        fn(*entry);
    }
    Completed.Raise(*entry);
}

int SkeletonAnimation::CompletionsReached(const TrackEntry& e) {
    double d = e.duration();
    return e.m_loop ? int(std::floor(e.m_time / d + kTimeSlack)) : (e.m_time + kTimeSlack >= d ? 1 : 0);
}

double SkeletonAnimation::NextCheck(const TrackEntry& e) {
    double d = e.duration();
    if (!(d > 0)) return -std::numeric_limits<double>::infinity();                        // an empty clip: always look
    if (!e.m_loop && e.m_completions > 0) return std::numeric_limits<double>::infinity(); // holds its end
    // Short of the next end by a margin far wider than any rounding of t / d + slack: the clock only grows,
    // so until it gets there CompletionsReached gives what it gave now.
    return e.m_loop ? (double(e.m_completions) + 1.0 - 4.0 * kTimeSlack) * d : d - 4.0 * kTimeSlack;
}

void SkeletonAnimation::AdvanceTrack(int index, double dt) {
    Track& track = m_tracks[size_t(index)];
    TrackEntry* current = track.current.get();
    if (!current) return;
    double step = dt * std::max(0.0f, current->timeScale);
    current->m_time += step;
    // Most frames of most figures: the loop goes on, nothing ends, nothing waits.
    if (track.queue.empty()) {
        if (current->m_time < current->m_checkAt) return;
        if (current->m_completions >= CompletionsReached(*current)) {
            current->m_checkAt = NextCheck(*current);
            return;
        }
    }

    // Callbacks may change this or any other track (and so move m_tracks):
    // look the track up again after each one, and stop when our entry is gone.
    TrackEntryPtr e = track.current;
    // The clock before this frame's step: a looping entry hands over at the
    // end of the loop that was under way when the next one was queued.
    double before = e->m_time - step;
    for (int guard = 0; guard < kMaxStepsPerFrame; ++guard) {
        int reached = CompletionsReached(*e);
        while (e->m_completions < reached) {
            ++e->m_completions;
            Complete(e);
            if (m_tracks[size_t(index)].current != e) return;
        }
        auto& queue = m_tracks[size_t(index)].queue;
        if (queue.empty()) return;
        // Fixed the first time it is looked at, so that a delay after a held end is not put off for ever.
        TrackEntry& front = *queue.front();
        if (front.m_startAt < 0) front.m_startAt = SwitchPoint(*e, before, front.m_delay);
        double switchAt = front.m_startAt;
        if (e->m_time + kTimeSlack < switchAt) return;
        double leftover = std::max(0.0, e->m_time - switchAt);
        TrackEntryPtr next = queue.front();
        queue.pop_front();
        Start(m_tracks[size_t(index)], next, leftover);
        End(e);
        if (m_tracks[size_t(index)].current != next) return;
        e = next;
        before = 0;
    }
}

void SkeletonAnimation::Update() {
    double dt = double(Time::deltaTime()) * m_timeScale;
    if (dt <= 0) return;
    for (int i = 0; i < int(m_tracks.size()); ++i)
        AdvanceTrack(i, dt);
}

// [SECTION] Pose

FigurePose SkeletonAnimation::PoseOf(const FigureAnimation& a, double time, bool loop, float lean, float facing) {
    FigurePose pose;
    double d = a.length;
    float p = loop ? float(std::fmod(std::max(0.0, time), d) / d) : float(std::min(std::max(0.0, time) / d, 1.0));
    float k = a.strength;
    constexpr float kTurn = 2.0f * kPi;
    switch (a.motion) {
    case FigureMotion::Still:
        break;
    case FigureMotion::Idle: {
        float breath = std::sin(kTurn * p);
        pose.offset = {0, kIdleBob * k * breath};
        pose.scale = {1 - 0.5f * kIdleBreath * k * breath, 1 + kIdleBreath * k * breath};
        break;
    }
    case FigureMotion::Run: {
        float bounce = std::fabs(std::sin(kTurn * p)); // two steps to a loop
        pose.offset = {0, kRunBob * k * bounce};
        pose.scale = {1, 1 + 0.04f * k * (bounce - 0.5f)};
        pose.tilt = -lean * kRunLean * k; // moving right tips it clockwise
        break;
    }
    case FigureMotion::Attack: {
        if (p < kAttackSquashPart) {
            float s = std::sin(kPi * p / kAttackSquashPart);
            pose.scale = {1 + kAttackSquash * k * s, 1 - kAttackSquash * k * s};
        } else {
            float s = std::sin(kPi * (p - kAttackSquashPart) / (1 - kAttackSquashPart));
            pose.scale = {1 - 0.5f * kAttackStretch * k * s, 1 + kAttackStretch * k * s};
            pose.offset = {facing * kAttackLunge * k * s, 0};
        }
        break;
    }
    case FigureMotion::Hurt:
        pose.flash = Clamp01(1 - Easing::Evaluate(Ease::InQuad, p));
        pose.offset = {-facing * kHurtKnock * k * std::sin(kPi * p), 0};
        break;
    case FigureMotion::Die: {
        float fall = Easing::Evaluate(Ease::OutBounce, std::min(p / kDieFallPart, 1.0f));
        pose.tilt = 90.0f * facing * fall; // tips over backwards
        pose.offset = {0, -kDieDrop * k * fall};
        pose.alpha = p <= kDieFadeFrom ? 1.0f : Clamp01(1 - (p - kDieFadeFrom) / (1 - kDieFadeFrom));
        break;
    }
    }
    return pose;
}

FigurePose SkeletonAnimation::Combine(const FigurePose& under, const FigurePose& over) {
    FigurePose out;
    out.offset = under.offset + over.offset;
    out.scale = {under.scale.x * over.scale.x, under.scale.y * over.scale.y};
    out.tilt = under.tilt + over.tilt;
    out.flash = std::max(under.flash, over.flash);
    out.alpha = under.alpha * over.alpha;
    return out;
}

void SkeletonAnimation::LateUpdate() {
    Vector2 position = transform().position();
    float dt = Time::deltaTime();
    if (m_havePosition && dt > 0) {
        float vx = (position.x - m_lastPosition.x) / dt;
        if (std::fabs(vx) > kFacingSpeed) m_facing = vx > 0 ? 1.0f : -1.0f;
        float target = std::clamp(vx / m_leanSpeed, -1.0f, 1.0f);
        m_lean += (target - m_lean) * std::min(1.0f, dt * kLeanResponse);
    }
    m_lastPosition = position;
    m_havePosition = true;
    m_poseStale = true;
}

const FigurePose& SkeletonAnimation::pose() const {
    if (m_poseStale) {
        FigurePose pose;
        for (const Track& t : m_tracks)
            if (t.current)
                pose = Combine(pose,
                               PoseOf(*t.current->m_animation, t.current->m_time, t.current->m_loop, m_lean, m_facing));
        m_pose = pose;
        m_poseStale = false;
    }
    return m_pose;
}

} // namespace horde
