#include "profile/MyExtensions.h"

#include <cstdio>
#include <cstdlib>

namespace horde {

std::string MyExtensions::TimeText(int seconds) {
    // A time span of negative seconds shows negative parts; keep the sign on each like it does.
    int minutes = (seconds / 60) % 60;
    int secs = seconds % 60;
    char buf[16];
    if (seconds < 0)
        std::snprintf(buf, sizeof buf, "-%02d:%02d", std::abs(minutes), std::abs(secs));
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
    return buf;
}

} // namespace horde
