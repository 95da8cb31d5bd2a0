#pragma once
// Reading the context's GL_VERSION string ("OpenGL ES N.M <vendor text>").

namespace eng::gl {

// Whether `version` names OpenGL ES 3.0 or later; false for null, desktop GL and ES 2.
bool OffersGlEs3(const char* version);

}  // namespace eng::gl
