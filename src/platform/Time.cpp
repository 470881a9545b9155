/*
 * Gives storage to the one clock state that Time's inline accessors share.
 */
#include "platform/Time.h"

namespace horde {
Time::State Time::s;
}
