// Draws a board-sized scene: a full-screen background and 2,000 textured, blended tiles from one
// sheet, and reports milliseconds per frame. Runs without a display through SDL's offscreen driver.
//   renderbench [frames]
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/QAPP.h"
#include "platform/QRENDER.h"

using namespace QEL;

namespace {

// Tile i lands in column i % 40, row (i / 40) % 25 and layer i / 1000, so 2,000 tiles give two
// full layers of 40 x 25.
constexpr int TILES = 2000;
constexpr int WIDTH = 1024, HEIGHT = 768;

struct QUAD {
  QS_VERTEX3 v[4];
};

// Corners run top-left, top-right, bottom-right, bottom-left, so the index list {0, 1, 2, 0, 2, 3}
// draws two triangles covering the rectangle; every corner gets the colour 0xFFFFFFFF and a zero
// normal.
QUAD sQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
  QUAD q;
  const float xs[] = {x, x + w, x + w, x}, ys[] = {y, y, y + h, y + h};
  const float us[] = {u0, u1, u1, u0}, vs[] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    q.v[i].fSetPos(xs[i], ys[i], 0);
    q.v[i].nx = q.v[i].ny = q.v[i].nz = 0;
    q.v[i].fSetColor(0xFFFFFFFF);
    q.v[i].fSetTexels(us[i], vs[i]);
  }
  return q;
}

// Every texel has alpha 0xC0, so blending always has partly transparent pixels to mix; the colour
// is the low 24 bits of index times seed, so different seeds give different patterns.
QS_TEXTURE* sTexture(QC_RENDER& render, int w, int h, uint32_t seed) {
  std::vector<uint32_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xC0000000u | (static_cast<uint32_t>(i * seed) & 0xFFFFFF);
  QS_TEXTURE* t = render.fTextureCreate(w, h);
  t->fWriteData(texels.data());
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  // Frames default to 200; a count that atoi reads as 0 or less becomes 1.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  QC_APP app;
  app.fSetLogicalSize(WIDTH, HEIGHT);
  if (app.fInit("renderbench") != 1) return 1;
  {
    QC_RENDER render;
    if (render.fInit(app.fGetSdlWindow(), 0.1f, 0) != 1) {
      std::fprintf(stderr, "no OpenGL 3.3 device\n");
      return 1;
    }
    // A swap interval of 0 keeps the display's refresh from capping the measured frame time.
    SDL_GL_SetSwapInterval(0);
    QS_TEXTURE* background = sTexture(render, WIDTH, HEIGHT, 2654435761u);
    QS_TEXTURE* sheet = sTexture(render, 512, 512, 40503u);

    // Tiles of 48 x 64 from an 8 x 6 sheet, stacked in overlapping rows like a board.
    std::vector<QUAD> tiles;
    for (int i = 0; i < TILES; ++i) {
      // For example, i = 1041 gives column 1, row 1, layer 1 and frame 33, so the tile sits at
      // (28, 24) and samples the sheet from u = 1/8, v = 4/6. Tiles 48 wide on a 24-pixel stride
      // and 64 tall on a 28-pixel stride overlap their neighbours.
      const int column = i % 40, row = (i / 40) % 25, layer = i / 1000;
      const int frame = i % 48;
      const float u = static_cast<float>(frame % 8) / 8, v = static_cast<float>(frame / 8) / 6;
      tiles.push_back(sQuad(static_cast<float>(24 * column + 4 * layer), static_cast<float>(28 * row - 4 * layer), 48,
                            64, u, v, u + 1.0f / 8, v + 1.0f / 6));
    }
    const QUAD full = sQuad(0, 0, WIDTH, HEIGHT, 0, 0, 1, 1);
    static const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    QS_DRAWSET state;
    state.blend = 1;
    state.filter = 3;  // as sprites draw by default
    state.texture = 1;
    state.primitive = 2;
    state.is2D = 1;

    using CLOCK = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> submitting{}, total{};
    // Submitting covers only the calls from fBeginScene to fEndScene, while total also includes
    // the wait in glFinish.
    auto frame = [&] {
      const auto start = CLOCK::now();
      render.fBeginScene();
      render.fDraw(full.v, background, &state, 4, indices, 6);
      for (const QUAD& q : tiles) render.fDraw(q.v, sheet, &state, 4, indices, 6);
      render.fEndScene();
      const auto submitted = CLOCK::now();
      glFinish();  // the picture is finished, not only handed over
      submitting += submitted - start;
      total += CLOCK::now() - start;
    };
    // Ten warm-up frames run first, and their times are cleared so they do not count in the
    // averages.
    for (int i = 0; i < 10; ++i) frame();
    submitting = total = {};
    for (int i = 0; i < frames; ++i) frame();
    std::printf("%d frames of %d tiles + background at %dx%d on %s (%s): %.2f ms per frame, %.2f ms of it submitting\n",
                frames, TILES, WIDTH, HEIGHT, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                SDL_GetCurrentVideoDriver(), total.count() / frames, submitting.count() / frames);
    // The inner block ends render's lifetime before app's.
    render.fOnRelease();
  }
  return 0;
}
