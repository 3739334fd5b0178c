#pragma once
// Quads and draw states for renderer tests, laid out as sprites lay them out.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <string>

#include "platform/QRENDER.h"

namespace qel_test {

// Corners top left, top right, bottom right, bottom left.
inline std::array<QEL::QS_VERTEX3, 4> quadVertices(float x, float y, float w, float h, uint32_t colour,
                                                  float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  std::array<QEL::QS_VERTEX3, 4> v;
  const float xs[] = {x, x + w, x + w, x}, ys[] = {y, y, y + h, y + h};
  const float us[] = {u0, u1, u1, u0}, vs[] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    v[i].fSetPos(xs[i], ys[i], 0);
    v[i].nx = v[i].ny = v[i].nz = 0;
    v[i].fSetColor(colour);
    v[i].fSetTexels(us[i], vs[i]);
  }
  return v;
}

inline constexpr uint16_t QUAD_INDICES[] = {0, 1, 2, 0, 2, 3};

// Blended, textured triangles on the 2D camera, clamped.
inline QEL::QS_DRAWSET spriteState(int filter = 1) {
  QEL::QS_DRAWSET s;
  s.blend = 1;
  s.filter = static_cast<uint8_t>(filter);
  s.texture = 1;
  s.primitive = 2;
  s.is2D = 1;
  return s;
}

inline void drawQuad(QEL::QC_RENDER& render, QEL::QS_TEXTURE* texture, const QEL::QS_DRAWSET& state, float x,
                     float y, float w, float h, uint32_t colour = 0xFFFFFFFF) {
  const auto v = quadVertices(x, y, w, h, colour);
  render.fDraw(v.data(), texture, &state, 4, QUAD_INDICES, 6);
}

// An image file's bytes made from 8-bit RGBA pixels, rows top first; empty on failure.
inline std::string imageBytes(int w, int h, const uint8_t* rgba, bool jpeg = false) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  for (int y = 0; y < h; ++y)
    SDL_memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, rgba + y * w * 4, static_cast<size_t>(w) * 4);
  std::string bytes(65536 + static_cast<size_t>(w) * static_cast<size_t>(h) * 8, '\0');
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const int failed = jpeg ? IMG_SaveJPG_RW(surface, out, 0, 95) : IMG_SavePNG_RW(surface, out, 0);
  bytes.resize(failed ? 0 : static_cast<size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

}  // namespace qel_test
