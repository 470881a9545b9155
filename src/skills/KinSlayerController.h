#pragma once
// A blade of Kin Slayer's ring. It behaves as the ordinary ring blade; its own
// kind keeps the two pools apart, so each ring can tell its blades from the other's.
#include "skills/SpinnerController.h"

namespace horde {

class KinSlayerController : public SpinnerController {};

} // namespace horde
