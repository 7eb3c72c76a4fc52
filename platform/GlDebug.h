#pragma once
// Checking the GL calls: with ZARVEN_GL_DEBUG=1 in the environment the game
// asks for an OpenGL debug context and reports every message of type error or
// undefined behaviour that the driver sends, one line each on stderr. The GL
// tests run with it and fail on such a line.

namespace zarven::platform {

// Every reported line starts with this, after the program's name.
inline constexpr const char* kGlDebugLine = "GL debug message";

// Whether the environment asks for the check (ZARVEN_GL_DEBUG set and not "0").
bool GlDebugRequested();

// Installs the report in the current context, which should have been made as a
// debug context. Returns false (after saying so on stderr) when the context has
// no debug output.
bool ReportGlDebugMessages(const char* program);

// Messages reported so far in this process.

}  // namespace zarven::platform
