#pragma once
// OpenGL 3.3 core entry points (Mesa's libGL exports them directly) and the
// few helpers the window's renderers share.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace app::window {

// Compiles and links a vertex and fragment shader; throws std::runtime_error
// with the driver's message and `name` when either fails.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

} // namespace app::window
