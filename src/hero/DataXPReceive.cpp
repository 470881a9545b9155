/*
 * Books received experience on a shared record and raises its level. ReceiveXP scales the amount
 * into CurrentXP and AcquiredXP, climbs levels, lets the subclass settle the remaining fields,
 * refreshes progress and raises OnXPChanged last. MaxXP starts at 0 and is filled by ResetXP, so a
 * record must be reset, usually through Init, before it accepts experience.
 */
#include "hero/DataXPReceive.h"

#include <algorithm>
#include <cmath>

#include "hero/DataXPFormula.h"
#include "hero/XPReceiver.h"
#include "platform/Log.h"
#include "platform/Math.h"

namespace horde {
namespace {

// The nearest integer (halves to even) of multiplier x amount + start, in
// float as the levelling tables were tuned, clamped to [0, max].
int32_t AddScaled(float multiplier, int amount, int32_t start, int32_t max) {
    float sum = multiplier * float(amount) + float(start);
    double rounded = std::nearbyint(double(sum));
    // The clamp is done in double, before the cast, because converting an out-of-range value to
    // int32_t is undefined. Halves to even means 0.5 x 5 gives 2 and 0.5 x 7 gives 4.
    return int32_t(std::clamp(rounded, 0.0, double(std::max(max, 0))));
}

// A 0 / 0 of an empty level reads as no progress rather than NaN.
float Ratio(float a, float b) {
    float r = a / b;
    return std::isnan(r) ? 0.0f : Clamp01(r);
}

} // namespace

void DataXPReceive::Init(IXPReceive* receiver) {
    caller = receiver;
    // A zero threshold marks a record not yet reset; one already in use keeps its level when a new
    // receiver attaches.
    if (RequiredXP == 0) ResetXP();
}

void DataXPReceive::ResetXP() {
    Level = 1;
    CurrentXP = 0;
    AcquiredXP = 0;
    const DataXPFormula* f = selectedXPFormula.get();
    RequiredXP = f ? f->RequiredXP(1) : 0;
    PreviouslyRequiredXP = f ? f->PreviousRequiredXP(Level) : 0;
    MissingXP = RequiredXP - CurrentXP;
    MaxXP = f ? f->MaxLevelAcquiredXP(maxLevel, this) : 0;
    SetProgress();
    if (caller) caller->OnXPReset().Raise();
}

bool DataXPReceive::ReceiveXP(int amount, GameObject* granter) {
    if (amount < 1) {
        Log::Info("Granted XP cannot be zero or a negative number.");
        return false;
    }
    if (AcquiredXP >= MaxXP) {
        Log::Info("Max XP reached, stopping receiving XP.");
        return false;
    }
    const DataXPFormula* f = selectedXPFormula.get();
    if (!f) {
        Log::Error("XP record " + name + " has no formula; nothing received.");
        return false;
    }
    CurrentXP = AddScaled(difficultyMultiplier, amount, CurrentXP, MaxXP);
    AcquiredXP = AddScaled(difficultyMultiplier, amount, AcquiredXP, MaxXP);

    // One grant can climb several levels. With a flat 100, 320 points from level 1 leave the
    // alternative kind at level 3 with 20 over, and the normal kind at level 4 with 320 against
    // 400.
    while (CurrentXP >= RequiredXP) {
        Level += 1;
        if (caller) caller->OnLevelUp().Raise();
        if (Level >= maxLevel) {
            Level = maxLevel;
            if (caller) caller->OnLevelMaxReached().Raise();
            break;
        }
        if (CountsPerLevel()) CurrentXP -= RequiredXP;
        RequiredXP = f->RequiredXP(Level);
    }
    AfterLevelLoop();
    SetProgress();
    if (caller) caller->OnXPChanged().Raise();
    return true;
}

void DataXPReceive::SetProgress() {
    ProgressPrevious = Progress;
    if (AcquiredXP >= MaxXP) {
        float v = setProgressToZeroOnReachingMaxLevel ? 0.0f : 1.0f;
        Progress = v;
        ProgressOverall = v;
        return;
    }
    int total = selectedXPFormula ? selectedXPFormula->MaxLevelAcquiredXP(maxLevel, this) : 0;
    ProgressOverall = Ratio(float(AcquiredXP), float(total));
    Progress = LevelProgress();
}

void DataXPReceiveNormal::AfterLevelLoop() {
    PreviouslyRequiredXP = selectedXPFormula->PreviousRequiredXP(Level);
    MissingXP = RequiredXP - CurrentXP;
}

float DataXPReceiveNormal::LevelProgress() const {
    // Measured from the previous threshold: 250 between 200 and 300 gives 0.5.
    return Ratio(float(CurrentXP - PreviouslyRequiredXP), float(RequiredXP - PreviouslyRequiredXP));
}

void DataXPReceiveAlternative::AfterLevelLoop() {
    // The loop breaks at the last level without subtracting, so CurrentXP can exceed the
    // threshold; unclamped, MissingXP would go negative.
    if (AcquiredXP >= MaxXP) CurrentXP = std::clamp(CurrentXP, 0, std::max(RequiredXP, 0));
    PreviouslyRequiredXP = 0;
    MissingXP = RequiredXP - CurrentXP;
}

float DataXPReceiveAlternative::LevelProgress() const { return Ratio(float(CurrentXP), float(RequiredXP)); }

} // namespace horde
