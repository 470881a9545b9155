/*
 * Publishes the run's clock and the profile's kill, coin and best time figures as named report
 * values.
 */
#include "run/RunReport.h"

#include "home/DataSaved.h"
#include "platform/Trace.h"
#include "platform/storage/Profile.h"
#include "run/GameplayManager.h"

namespace horde {

void FillRunReport() {
    // A result clock of 0 or more takes precedence over the running game time; a negative one
    // means none is set.
    if (auto* m = GameplayManager::Instance())
        Report::Set("clock_seconds", m->resultClockSeconds >= 0 ? m->resultClockSeconds : m->CurrentGameTime());
    if (!Profile::IsOpen()) return;
    Report::Set("kills", DataSaved::Get_Sum_Enemy_Die());
    Report::Set("run_coins", DataSaved::Get_Coin_In_Game());
    Report::Set("bank_coins", DataSaved::Get_Sum_Coin());
    Report::Set("best_time", DataSaved::Get_Highest_Time_Score());
}

} // namespace horde
