// Planted: the app may include everything.
#include "gameplay/controller.h"
