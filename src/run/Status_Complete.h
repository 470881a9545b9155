#pragma once

namespace horde {

// How a run ended: the run manager says it, the result screen shows it.
enum class Status_Complete { Win = 0, Lose = 1 };

} // namespace horde
