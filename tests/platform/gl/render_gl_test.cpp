// Pictures read back from OpenGL through SDL's offscreen driver: no display needed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/QAPP.h"
#include "platform/QFRAMECACHE.h"
#include "support/keep_gl_loaded.h"
#include "support/render_helpers.h"

using namespace QEL;
using qel_test::drawQuad;
using qel_test::spriteState;

namespace {

class GlRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_TRUE(qel_test::keepGlLoaded());
  }

  void SetUp() override { open(1024, 768); }
  void TearDown() override { close(); }

  // The window as the shell makes it, and the renderer on it.
  void open(int width, int height, bool skipUnchanged = false) {
    m_app = std::make_unique<QC_APP>();
    m_app->fSetLogicalSize(width, height);
    ASSERT_EQ(m_app->fInit("render test"), 1);
    render = std::make_unique<QC_RENDER>();
    render->fSetSkipUnchanged(skipUnchanged);
    ASSERT_EQ(render->fInit(m_app->fGetSdlWindow(), 0.1f, 0), 1);
  }

  void close() {
    if (render) render->fOnRelease();  // the context goes before its window
    render.reset();
    m_app.reset();
  }

  // The back buffer's pixel at (x, y) from the top left, as 0xAARRGGBB.
  uint32_t pixel(int x, int y) {
    render->Render();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_app->fGetSdlWindow(), &width, &height);
    uint8_t rgba[4] = {};
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
  }
  uint32_t rgb(int x, int y) { return pixel(x, y) & 0xFFFFFF; }

  // One point sprite of `size` pixels centred on (x, y).
  void drawPoint(QS_TEXTURE* t, float x, float y, float size, uint32_t colour, bool is2D = true) {
    QS_PARTICLE particle;
    particle.vertex.pos = {x, y, 0};
    particle.vertex.fSetSize(size);
    particle.vertex.color = colour;
    particle.next = nullptr;
    QS_DRAWSET points = spriteState(1);
    points.primitive = 3;
    points.is2D = is2D ? 1 : 0;
    render->fDraw(&particle, t, &points, 1);
  }

  // The window's whole picture as RGBA bytes, bottom row first, until the next call.
  const std::vector<uint8_t>& window() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_app->fGetSdlWindow(), &width, &height);
    std::vector<uint8_t>& rgba = m_picture;  // one buffer for every read: a fresh one costs more
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    GLint bound = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
    return rgba;
  }

  // The renderer made again with skipping on, and two textures for the partial frame tests: the cache.
  QC_FRAME_CACHE* reopenSkipping() {
    close();
    open(1024, 768, true);
    striped = texture(2, 2, {0xFFFF0000, 0x8000FF00, 0x400000FF, 0xFFFFFFFF});
    plain = texture(1, 1, {0xFF20A040});
    return render->fGetFrameCache();
  }
  QS_TEXTURE* striped = nullptr;
  QS_TEXTURE* plain = nullptr;

  // A texture from 0xAARRGGBB texels, rows top first.
  QS_TEXTURE* texture(int width, int height, const std::vector<uint32_t>& texels) {
    QS_TEXTURE* t = render->fTextureCreate(width, height);
    t->fWriteData(texels.data());
    return t;
  }

  std::unique_ptr<QC_APP> m_app;
  std::unique_ptr<QC_RENDER> render;
  std::vector<uint8_t> m_picture;
};

int channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

TEST_F(GlRender, FrameClearsToTheClearColour) {
  ASSERT_EQ(render->fBeginScene(), 1);
  EXPECT_EQ(rgb(0, 0), 0x444444u);
  EXPECT_EQ(rgb(1023, 767), 0x444444u);
  render->fSetClearColor(0xFF102030);
  ASSERT_EQ(render->fClearScene(), 0);
  EXPECT_EQ(rgb(512, 384), 0x102030u);
  EXPECT_EQ(render->fEndScene(), 0);
}

TEST_F(GlRender, SpriteLandsOnExactPixels) {
  // 4 x 4 texels, each its own colour; drawn 32 x 32 at (100, 100) with point filtering.
  std::vector<uint32_t> texels(16);
  for (int i = 0; i < 16; ++i) texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 16) << 16 | 0x80u;
  QS_TEXTURE* t = texture(4, 4, texels);
  ASSERT_EQ(render->fBeginScene(), 1);
  drawQuad(*render, t, spriteState(1), 100, 100, 32, 32);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_EQ(rgb(100 + column * 8 + 3, 100 + row * 8 + 3), texels[row * 4 + column] & 0xFFFFFF) << row << column;
  EXPECT_EQ(rgb(100, 100), texels[0] & 0xFFFFFF);
  EXPECT_EQ(rgb(131, 131), texels[15] & 0xFFFFFF);
  for (auto [x, y] : {std::pair{99, 100}, {100, 99}, {132, 131}, {131, 132}}) EXPECT_EQ(rgb(x, y), 0x444444u) << x << "," << y;
  render->fEndScene();
}

TEST_F(GlRender, LinearFilterSamplesAtTexelEdges) {
  // Pixel centres sit on whole coordinates, so on texel edges: a 1:1 picture with linear filtering
  // mixes each texel half and half with its left neighbour (clamped at the first column). Drawn at
  // the centre, where the projection's aspect of 1025 / 769 moves nothing.
  QS_TEXTURE* t = texture(4, 1, {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF});
  ASSERT_EQ(render->fBeginScene(), 1);
  drawQuad(*render, t, spriteState(2), 512, 384, 4, 1);
  EXPECT_EQ(channel(pixel(512, 384), 16), 0);
  for (int x : {513, 514, 515}) EXPECT_NEAR(channel(pixel(x, 384), 16), 128, 2) << x;
  render->fEndScene();
}

TEST_F(GlRender, BlendingNormalAndAdditive) {
  QS_TEXTURE* white = texture(1, 1, {0x80FFFFFF});
  render->fSetClearColor(0xFF404040);
  ASSERT_EQ(render->fBeginScene(), 1);
  drawQuad(*render, white, spriteState(1), 10, 10, 20, 20);
  QS_DRAWSET additive = spriteState(1);
  additive.additive = 1;
  drawQuad(*render, white, additive, 50, 10, 20, 20);
  QS_DRAWSET opaque = spriteState(1);
  opaque.noBlend = 1;
  drawQuad(*render, white, opaque, 90, 10, 20, 20);
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR(channel(pixel(20, 20), shift), 0xA0, 1);
    EXPECT_NEAR(channel(pixel(60, 20), shift), 0xC0, 1);
    EXPECT_EQ(channel(pixel(100, 20), shift), 0xFF);
  }
  render->fEndScene();
}

TEST_F(GlRender, VertexColoursAreArgb) {
  QS_DRAWSET plain = spriteState(1);
  plain.texture = 0;
  ASSERT_EQ(render->fBeginScene(), 1);
  drawQuad(*render, nullptr, plain, 0, 0, 10, 10, 0xFF0000FF);
  drawQuad(*render, nullptr, plain, 10, 0, 10, 10, 0xFFFF0000);
  drawQuad(*render, nullptr, plain, 20, 0, 10, 10, 0xFF00FF00);
  EXPECT_EQ(rgb(5, 5), 0x0000FFu);
  EXPECT_EQ(rgb(15, 5), 0xFF0000u);
  EXPECT_EQ(rgb(25, 5), 0x00FF00u);
  render->fEndScene();
}

TEST_F(GlRender, RenderTargetIsFilledAndTheRightWayUp) {
  // A 200 x 100 target: red top half, green bottom half, then shown as a sprite.
  QS_RENDER_TARGET* target = render->fTargetCreate(200, 100);
  ASSERT_NE(target, nullptr);
  QS_DRAWSET plain = spriteState(1);
  plain.texture = 0;
  ASSERT_EQ(render->fBeginTarget(target), 1);
  drawQuad(*render, nullptr, plain, 0, 0, 200, 50, 0xFFFF0000);
  drawQuad(*render, nullptr, plain, 0, 50, 200, 50, 0xFF00FF00);
  ASSERT_EQ(render->fEndTarget(), 0);

  QS_TEXTURE shown(target->texture, {target->width, target->height});
  ASSERT_EQ(render->fBeginScene(), 1);
  drawQuad(*render, &shown, spriteState(1), 300, 300, 200, 100);
  EXPECT_EQ(rgb(300, 300), 0xFF0000u);
  EXPECT_EQ(rgb(499, 349), 0xFF0000u);
  EXPECT_EQ(rgb(300, 350), 0x00FF00u);
  EXPECT_EQ(rgb(499, 399), 0x00FF00u);
  EXPECT_EQ(rgb(299, 300), 0x444444u);
  EXPECT_EQ(rgb(300, 400), 0x444444u);
  render->fEndScene();
}

TEST_F(GlRender, PointSpritesShowTheTextureUpright) {
  QS_TEXTURE* t = texture(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00});
  ASSERT_EQ(render->fBeginScene(), 1);
  drawPoint(t, 100, 100, 20, 0xFFFFFFFF, false);
  EXPECT_EQ(rgb(100, 91), 0xFF0000u);
  EXPECT_EQ(rgb(100, 108), 0x00FF00u);
  EXPECT_EQ(rgb(90, 90), 0xFF0000u);
  EXPECT_EQ(rgb(109, 109), 0x00FF00u);
  EXPECT_EQ(rgb(89, 100), 0x444444u);
  EXPECT_EQ(rgb(110, 100), 0x444444u);
  render->fEndScene();
}

TEST_F(GlRender, PointSpritesInATargetStayUpright) {
  QS_TEXTURE* t = texture(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00});
  QS_RENDER_TARGET* target = render->fTargetCreate(100, 100);
  ASSERT_EQ(render->fBeginTarget(target), 1);
  drawPoint(t, 50, 50, 20, 0xFFFFFFFF);
  render->fEndTarget();
  QS_TEXTURE shown(target->texture, {100, 100});
  ASSERT_EQ(render->fBeginScene(), 1);
  drawQuad(*render, &shown, spriteState(1), 0, 0, 100, 100);
  EXPECT_EQ(rgb(50, 42), 0xFF0000u);
  EXPECT_EQ(rgb(50, 57), 0x00FF00u);
  render->fEndScene();
}

TEST_F(GlRender, StencilMaskLimitsEveryDrawAfterIt) {
  QS_DRAWSET plain = spriteState(1);
  plain.texture = 0;
  ASSERT_EQ(render->fBeginScene(), 1);
  render->enableStencil(true);
  drawQuad(*render, nullptr, plain, 100, 100, 100, 100, 0xFF0000FF);  // the mask
  render->switchBack();
  drawQuad(*render, nullptr, plain, 50, 120, 200, 20, 0xFFFF0000);
  drawQuad(*render, nullptr, plain, 150, 110, 100, 40, 0xFF00FF00);  // overlaps the first inside the mask
  render->disableStencil();
  EXPECT_EQ(rgb(120, 130), 0xFF0000u);
  EXPECT_EQ(rgb(170, 130), 0x00FF00u);
  EXPECT_EQ(rgb(60, 130), 0x444444u);
  EXPECT_EQ(rgb(220, 130), 0x444444u);
  EXPECT_EQ(rgb(150, 180), 0x0000FFu);
  drawQuad(*render, nullptr, plain, 0, 300, 10, 10, 0xFFFF0000);  // no mask any more
  EXPECT_EQ(rgb(5, 305), 0xFF0000u);
  render->fEndScene();
}

TEST_F(GlRender, UndecodableImageGivesTheTransparentDefaultTexture) {
  const char junk[] = "not a picture";
  QS_TEXTURE* t = render->fTextureLoadMemory(junk, sizeof junk, "junk");
  ASSERT_EQ(t, render->fGetDefaultTexture());
  EXPECT_EQ(t->fGetWidth(), 16);
  QS_DRAWSET opaque = spriteState(1);
  opaque.noBlend = 1;
  ASSERT_EQ(render->fBeginScene(), 1);
  drawQuad(*render, t, spriteState(1), 10, 10, 16, 16);
  drawQuad(*render, t, opaque, 40, 10, 16, 16);
  EXPECT_EQ(pixel(15, 15) & 0xFFFFFF, 0x444444u);  // blended: nothing shows
  EXPECT_EQ(rgb(45, 15), 0x000000u);                // unblended: its texels, black
  render->fEndScene();
}

TEST_F(GlRender, PngLoadsWithItsColours) {
  const uint8_t texels[] = {255, 0, 0, 255, 0, 0, 255, 255};  // red, blue
  const std::string png = qel_test::imageBytes(2, 1, texels);
  ASSERT_FALSE(png.empty());
  QS_TEXTURE* t = render->fTextureLoadMemory(png.data(), png.size(), "two.png");
  ASSERT_NE(t, render->fGetDefaultTexture());
  ASSERT_EQ(render->fBeginScene(), 1);
  drawQuad(*render, t, spriteState(1), 0, 0, 20, 10);
  EXPECT_EQ(rgb(5, 5), 0xFF0000u);
  EXPECT_EQ(rgb(15, 5), 0x0000FFu);
  render->fEndScene();
  EXPECT_EQ(render->fTextureRelease(t), 1);
}

TEST_F(GlRender, StretchedFullScreenLetterboxes) {
  // Full screen at a square logical size on the (wider) desktop, switched as the shell switches:
  // the picture is as high as the screen, centred, and what lies left of x 0 shows in the left border.
  const QS_POINT desktop = QC_APP::fGetSystemResolution();
  ASSERT_GT(desktop.x, desktop.y);
  const int side = desktop.y / 2;
  m_app->fResizeWindow(side, side, true, true);
  render->fResolutionChange(side, side, true, true);
  const int left = (desktop.x - desktop.y) / 2;
  const int middle = desktop.y / 2;
  QS_DRAWSET plain = spriteState(1);
  plain.texture = 0;
  ASSERT_EQ(render->fBeginScene(), 1);
  drawQuad(*render, nullptr, plain, 0, 0, static_cast<float>(side), static_cast<float>(side));
  drawQuad(*render, nullptr, plain, -10, 0, 10, static_cast<float>(side), 0xFFFF0000);
  EXPECT_EQ(rgb(left + 1, middle), 0xFFFFFFu);
  EXPECT_EQ(rgb(desktop.x - left - 2, middle), 0xFFFFFFu);
  EXPECT_EQ(rgb(desktop.x / 2, 0), 0xFFFFFFu);
  EXPECT_EQ(rgb(desktop.x / 2, desktop.y - 1), 0xFFFFFFu);
  EXPECT_EQ(rgb(left - 2, middle), 0xFF0000u);
  EXPECT_EQ(rgb(left - 22, middle), 0x444444u);
  EXPECT_EQ(rgb(desktop.x - left + 1, middle), 0x444444u);
  render->fEndScene();
}

TEST_F(GlRender, WindowWithoutOpenGlGivesNoDevice) {
  SDL_Window* plain = SDL_CreateWindow("no gl", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(plain, nullptr) << SDL_GetError();
  {
    QC_RENDER other;
    EXPECT_EQ(other.fInit(plain, 0.1f, 0), -1);
    EXPECT_EQ(other.fBeginScene(), -1);
    EXPECT_EQ(other.fTextureCreate(4, 4), nullptr);
    QC_RENDER none;
    EXPECT_EQ(none.fInit(static_cast<SDL_Window*>(nullptr), 0.1f, 0), -1);
  }
  SDL_DestroyWindow(plain);
  render->fSetClearColor(0xFF0000FF);  // the renderer that has a device still draws
  ASSERT_EQ(render->fBeginScene(), 1);
  EXPECT_EQ(rgb(1, 1), 0x0000FFu);
  render->fEndScene();
}

int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  if (a == b) return 0;
  int count = 0;
  for (size_t i = 0; i < a.size(); i += 4) count += std::memcmp(&a[i], &b[i], 3) != 0;
  return count;
}

// With skipping on, a frame that differs from the one shown only in a small part is drawn again inside
// that part alone over the kept frame, and the window shows what drawing it whole shows.
TEST_F(GlRender, AFrameRedrawnWhereItChangedShowsTheWholeFrame) {
  QC_FRAME_CACHE* cache = reopenSkipping();
  ASSERT_NE(cache, nullptr);
  QS_TEXTURE* t = striped;
  QS_TEXTURE* other = plain;
  // Translucent quads over each other in one batch, one of them blinking and moving, and a point
  // sprite after them; the blinking quad sits low on the screen, far from its mirror image. Far from
  // them another quad of its own draw and a point sprite blink and move too, each in a part of its own
  // with draws that reach one part and not the others.
  const auto frame = [&](uint32_t blink, float x) -> const std::vector<uint8_t>& {
    EXPECT_EQ(render->fBeginScene(), 1);
    drawQuad(*render, other, spriteState(1), 0, 0, 1024, 768, 0x60FFFFFF);
    for (int i = 0; i < 8; ++i) drawQuad(*render, t, spriteState(1), 100.0f + 60 * i, 500, 90, 90, 0xC0FFFFFF);
    drawQuad(*render, t, spriteState(1), x, 520, 40, 30, blink);
    drawPoint(t, 320, 540, 16, 0x80FFFFFF);
    drawQuad(*render, other, spriteState(1), 850, 60, 100, 100, 0xFFFFFFFF);
    drawQuad(*render, t, spriteState(1), x + 600, 80, 20, 20, blink);
    drawPoint(t, x + 500, 300, 24, blink);
    EXPECT_EQ(render->fEndScene(), 0);
    return window();
  };
  const std::vector<uint8_t> still = frame(0xFFFFFFFF, 300);
  const size_t quad = (static_cast<size_t>(767 - 530) * 1024 + 130) * 4;  // inside the first quad
  ASSERT_EQ(still.size(), size_t{1024 * 768 * 4});
  EXPECT_NE(std::vector<uint8_t>(still.begin() + quad, still.begin() + quad + 3), (std::vector<uint8_t>{0x44, 0x44, 0x44}))
      << "the kept frame reached the window";
  frame(0xFFFFFFFF, 300);
  EXPECT_EQ(cache->fSkippedFrames(), 1);

  const std::vector<uint8_t> blinked = frame(0x80FF80FF, 301);
  EXPECT_EQ(cache->fPartialFrames(), 1);
  EXPECT_GT(differingPixels(still, blinked), 0);
  cache->fInvalidate();
  EXPECT_EQ(differingPixels(blinked, frame(0x80FF80FF, 301)), 0) << "drawn whole";
  EXPECT_EQ(cache->fPartialFrames(), 1);

  EXPECT_EQ(differingPixels(still, frame(0xFFFFFFFF, 300)), 0) << "back as it was, drawn in part";
  EXPECT_EQ(cache->fPartialFrames(), 2);
}

// A frame whose first change comes after the same draw again and again is drawn in part from a kept copy
// of the frame up to that draw, except where an earlier draw changed since the copy was made; a frame
// drawn whole for another reason leaves no copy behind to start from. Every frame shows what drawing it
// whole shows.
TEST_F(GlRender, AFrameDrawnInPartFromAKeptPrefixShowsTheWholeFrame) {
  // Draws of their own, one after the other: a translucent backdrop, a quad that changes early in the
  // list, maybe another under the blinking quad, a second translucent backdrop, a quad right before the
  // animated draw and under the moving point sprite, then quads in one batch with one blinking, and the
  // point sprite.
  struct LOOK {
    int early = 0, blink = 0;
    int late = 0;        // the quad right before the batch
    bool extra = false;  // the draw under the blinking quad
    uint32_t clear = 0xFF444444;
    auto operator<=>(const LOOK&) const = default;
  };
  struct CASE {
    const char* what;
    std::vector<LOOK> frames;
    // For each frame: p drawn in part, w drawn whole (as the copy is kept, or as it must be).
    const char* drawn;
  };
  const auto eb = [](int early, int blink) { return LOOK{early, blink}; };
  const CASE cases[] = {
      {"an early draw changes now and then",
       {eb(1, 0), eb(1, 1), eb(1, 0), eb(1, 1), eb(1, 0), eb(1, 1), eb(0, 1), eb(0, 0), eb(0, 1), eb(0, 0), eb(1, 1),
        eb(1, 0), eb(1, 1), eb(0, 0), eb(0, 1), eb(0, 0)},
       "pwpppppppppppppp"},
      {"the draw right before the copy's end changes",
       {eb(0, 0), eb(0, 1), eb(0, 0), eb(0, 1), {.blink = 0, .late = 1}, {.blink = 1, .late = 1},
        {.blink = 0, .late = 0}, {.blink = 1, .late = 0}},
       "ppwppppp"},
      {"a new clear colour",
       {eb(0, 0), eb(0, 1), eb(0, 0), {.blink = 1, .clear = 0xFF102030}, {.blink = 0, .clear = 0xFF102030},
        {.blink = 1, .clear = 0xFF102030}, {.blink = 0, .clear = 0xFF102030}},
       "pwpwppp"},
      {"a draw comes before the animated one, and goes",
       {eb(0, 1), eb(0, 0), eb(0, 1), eb(0, 0), {.blink = 1, .extra = true}, {.blink = 0, .extra = true},
        {.blink = 1, .extra = true}, eb(0, 0), eb(0, 1), eb(0, 0)},
       "wpwpwppwpp"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    QC_FRAME_CACHE* cache = reopenSkipping();
    ASSERT_NE(cache, nullptr);
    QS_TEXTURE* t = striped;
    QS_TEXTURE* other = plain;
    const auto frame = [&](const LOOK& look) -> const std::vector<uint8_t>& {
      render->fSetClearColor(look.clear);
      EXPECT_EQ(render->fBeginScene(), 1);
      drawQuad(*render, other, spriteState(1), 0, 0, 1024, 768, 0xC0FFFFFF);
      drawQuad(*render, t, spriteState(1), 40, 40, 60, 50, look.early ? 0xFF8080FF : 0xFFFFFFFF);
      if (look.extra) drawQuad(*render, other, spriteState(2), 305, 525, 20, 20, 0xFF4080FF);
      drawQuad(*render, other, spriteState(1), 20, 20, 900, 700, 0x80FFFFFF);
      drawQuad(*render, t, spriteState(2), 680, 280, 40, 30, look.late ? 0xFF80FFFF : 0xFFFFFFFF);
      for (int i = 0; i < 8; ++i) drawQuad(*render, t, spriteState(1), 100.0f + 60 * i, 500, 90, 90, 0xC0FFFFFF);
      drawQuad(*render, t, spriteState(1), 300.0f + look.blink, 520, 40, 30, look.blink ? 0x80FF80FF : 0xFFFFFFFF);
      drawQuad(*render, t, spriteState(1), 60, 60, 30, 20, look.blink ? 0x80FF80FF : 0xFFFFFFFF);
      drawPoint(t, 700, 300 + 3.0f * look.blink, 24, 0x80FFFFFF);
      EXPECT_EQ(render->fEndScene(), 0);
      return window();
    };
    std::map<LOOK, std::vector<uint8_t>> whole;
    for (const LOOK& look : c.frames) whole[look];
    for (auto& [look, picture] : whole) {
      cache->fInvalidate();
      picture = frame(look);
    }
    std::string drawn;
    for (size_t n = 0; n < c.frames.size(); ++n) {
      const int shown = cache->fShownFrames(), partial = cache->fPartialFrames();
      EXPECT_EQ(differingPixels(whole[c.frames[n]], frame(c.frames[n])), 0) << "frame " << n;
      drawn += cache->fShownFrames() == shown ? 's' : cache->fPartialFrames() > partial ? 'p' : 'w';
    }
    EXPECT_EQ(drawn, c.drawn) << "s: dropped, p: drawn in part, w: drawn whole";
  }
}

}  // namespace
