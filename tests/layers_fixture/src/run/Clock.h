#pragma once
#include "foes/Foe.h"
