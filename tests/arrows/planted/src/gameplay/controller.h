#pragma once
// Planted: the window's library outside its host, next to a fine include.
#include <SDL2/SDL.h>

#include "core/back_arrow.h"
