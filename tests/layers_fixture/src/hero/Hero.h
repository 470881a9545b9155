#include <SDL2/SDL.h>
#pragma once
