#pragma once
// Planted: a shared type that reaches up into the gameplay.
#include "gameplay/controller.h"
