// Mesa's EGL and its software driver keep a few allocations for the life of the process but are
// unloaded when SDL lets go of OpenGL, which turns them into leaks of an unknown module. Holding both
// loaded keeps them reachable, so the leak checker reports only leaks of our own.
#include "support/keep_gl_loaded.h"

#include <dlfcn.h>
#include <link.h>

#include <string>

namespace qel_test {

namespace {

// The driver lies in "dri/" beside the EGL library.
bool keepDriverLoaded(void* egl) {
  link_map* map = nullptr;
  if (dlinfo(egl, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return false;
  std::string folder = map->l_name;
  folder.erase(folder.rfind('/') + 1);
  return dlopen((folder + "dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr;
}

}  // namespace

bool keepGlLoaded() {
  static const bool kept = [] {
    void* egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    return egl != nullptr && keepDriverLoaded(egl);
  }();
  return kept;
}

}  // namespace qel_test
