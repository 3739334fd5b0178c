#pragma once
// The OpenGL 3.3 core device: its context lives on an SDL window made with SDL_WINDOW_OPENGL
// (depth 24, stencil 8, double buffer); entry points come from libepoxy.
#include <memory>

#include "platform/QRENDER_DEVICE.h"

struct SDL_Window;

namespace QEL {

// Asks SDL for what the device needs of a window: OpenGL 3.3 core, depth 24, stencil 8, double
// buffered. Call before SDL_CreateWindow (with SDL_WINDOW_OPENGL).
void fRequestGlAttributes();

// The device is made (context, buffers, shaders) by its fCreate; the window must outlive it.
std::unique_ptr<QC_RENDER_DEVICE> fCreateGlDevice(SDL_Window* window);

}  // namespace QEL
