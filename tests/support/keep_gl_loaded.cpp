// Mesa's EGL keeps a few allocations for the life of the process but is unloaded when SDL lets go of
// OpenGL, which turns them into leaks of an unknown module. Holding the library loaded keeps them
// reachable, so the leak checker reports only leaks of our own.
#include "support/keep_gl_loaded.h"

#include <dlfcn.h>

namespace qel_test {

bool keepGlLoaded() {
  static const bool kept = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE) != nullptr;
  return kept;
}

}  // namespace qel_test
