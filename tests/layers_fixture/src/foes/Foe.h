#pragma once
#include "run/Clock.h"
