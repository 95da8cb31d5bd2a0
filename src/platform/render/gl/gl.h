#pragma once
// The one place that includes the GL ES 3.0 header (WebGL 2 offers the same calls).
#include <GLES3/gl3.h>
