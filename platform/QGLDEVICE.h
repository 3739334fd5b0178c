#pragma once
// The OpenGL 3.3 core device: its context lives on the window QC_APP makes (SDL_WINDOW_OPENGL, depth 24,
// stencil 8, double buffer); entry points come from libepoxy.
#include <memory>

#include "platform/QRENDER_DEVICE.h"

struct SDL_Window;

namespace QEL {

// The device is made (context, buffers, shaders) by its fCreate; the window must outlive it.
std::unique_ptr<QC_RENDER_DEVICE> fCreateGlDevice(SDL_Window* window);

}  // namespace QEL
