// Mesa's EGL keeps a few allocations for the life of the process but is unloaded when SDL lets go of
// OpenGL, and its driver is loaded and unloaded with each display; both turn those allocations into
// leaks of an unknown module. Holding them loaded keeps them reachable, so the leak checker reports
// only leaks of our own.
#include "support/keep_gl_loaded.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

namespace qel_test {

bool keepGlLoaded() {
  static const bool egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE) != nullptr;
  // SDL's own hold on the library keeps the display, and with it the driver, for the process.
  static bool driver = false;
  if (!driver && SDL_WasInit(SDL_INIT_VIDEO) != 0) driver = SDL_GL_LoadLibrary(nullptr) == 0;
  return egl && (driver || SDL_WasInit(SDL_INIT_VIDEO) == 0);
}

}  // namespace qel_test
