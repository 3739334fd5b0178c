#pragma once
// OpenGL windows for tests that read pictures back; they run on SDL's offscreen driver without a
// display.
#include <SDL2/SDL.h>
#include <dlfcn.h>

namespace qel_test {

// A hidden window for an OpenGL 3.3 core context with depth, stencil and double buffering, as the
// renderer asks for; null when SDL cannot make one.
inline SDL_Window* openGlWindow(const char* title, int width, int height) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  return SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

// Mesa's software rasteriser is unloaded with the last OpenGL context, which turns what it keeps for
// the life of the process into leaks of an unknown module. Pinned, the leak checker reports only
// leaks of our own. Call once a context has been made (the driver is loaded only then); true when
// it was pinned.
inline bool pinGlDriver() {
  return dlopen("libgallium_dri.so", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

}  // namespace qel_test
