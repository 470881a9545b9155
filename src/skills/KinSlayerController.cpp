// Kin Slayer's blade has no behaviour of its own; see SpinnerController.
#include "skills/KinSlayerController.h"
