// Text from a font the font maker made, drawn on OpenGL through SDL's offscreen driver and read back:
// every letter must land where the font's measures put it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/PRIMITIVES/QFONT.h"
#include "platform/QAPP.h"
#include "platform/QRENDER.h"
#include "support/keep_gl_loaded.h"

using namespace QEL;

namespace {

const std::string kFontDir = TEXT_GL_FONT_DIR;
constexpr int kWidth = 1024, kHeight = 768;

// An RGBA picture, rows from the top; texels outside it are transparent black.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  int channel(int x, int y, int c) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)];
  }
};

Picture readPng(const std::string& path) {
  Picture picture;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return picture;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!surface) return picture;
  picture.width = surface->w;
  picture.height = surface->h;
  picture.rgba.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    std::copy(row, row + surface->w * 4, picture.rgba.begin() + static_cast<ptrdiff_t>(y) * surface->w * 4);
  }
  SDL_FreeSurface(surface);
  return picture;
}

class TextOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_TRUE(qel_test::keepGlLoaded());
  }

  void SetUp() override {
    // The window as the shell makes it, and the renderer on it.
    m_app = std::make_unique<QC_APP>();
    m_app->fSetLogicalSize(kWidth, kHeight);
    ASSERT_EQ(m_app->fInit("text test"), 1);
    m_render = std::make_unique<QC_RENDER>();
    ASSERT_EQ(m_render->fInit(m_app->fGetSdlWindow(), 0.1f, 0), 1);

    ASSERT_TRUE(m_description.load_file((kFontDir + "/sans24.fnt").c_str()));
    QS_TEXTURE* page = m_render->fTextureLoad((kFontDir + "/sans24_0.png").c_str());
    ASSERT_NE(page, m_render->fGetDefaultTexture());
    font = std::make_unique<QC_FONT>(m_description.child("font"), page, 600);
    m_page = readPng(kFontDir + "/sans24_0.png");
    ASSERT_EQ(m_page.width, page->fGetWidth());

    // The lowest letter is the font maker's space: every letter is placed by the centre of its box.
    const QS_LETTER* first = font->fGetFirstLetter();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->code, ' ');
    m_hotX = first->width / 2;
    m_hotY = first->height / 2;
    ASSERT_GT(m_hotX, 0);

    m_expected.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    m_render->fSetClearColor(0xFF000000);
    ASSERT_EQ(m_render->fBeginScene(), 1);
  }

  void TearDown() override {
    if (m_render) {
      m_render->fEndScene();
      font.reset();
      m_render->fOnRelease();  // the context goes before its window
      m_render.reset();
    }
    m_app.reset();
  }

  // Expects the letter with its pen at (x, y): its page box with the top left corner at the pen less
  // the hot point, lowered by its y offset. Pixel centres fall on texel corners, as the renderer
  // samples, so each pixel shows the mean of four texels; white letters over black.
  void expectLetter(int code, int x, int y) {
    const QS_LETTER* letter = font->fGetLetter(code);
    ASSERT_NE(letter, nullptr) << code;
    const int boxX = static_cast<int>(letter->left * static_cast<float>(m_page.width) + 0.5f);
    const int boxY = static_cast<int>(letter->top * static_cast<float>(m_page.height) + 0.5f);
    const int left = x - m_hotX, top = y + letter->yOffset - m_hotY;
    for (int j = 0; j < letter->height; ++j) {
      for (int i = 0; i < letter->width; ++i) {
        int red = 0, alpha = 0;
        for (int ty = boxY + j - 1; ty <= boxY + j; ++ty) {
          for (int tx = boxX + i - 1; tx <= boxX + i; ++tx) {
            red += m_page.channel(tx, ty, 0);
            alpha += m_page.channel(tx, ty, 3);
          }
        }
        const int px = left + i, py = top + j;
        ASSERT_TRUE(px >= 0 && py >= 0 && px < kWidth && py < kHeight) << "text leaves the screen";
        // Blended over what is there: a descender may reach into the line below.
        int& shown = m_expected[static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)];
        shown = ((red / 4) * (alpha / 4) + shown * (255 - alpha / 4)) / 255;
      }
    }
  }

  // One line of letters from the pen at (x, y), each advancing by its width as the measures have it.
  void expectLine(const std::wstring& line, int x, int y) {
    for (wchar_t c : line) {
      const int code = static_cast<int>(c);
      if (font->fGetLetter(code)) expectLetter(code, x, y);
      x += font->fGetLetterWidth(code);
    }
  }

  // Compares the whole screen with the expected letters; a letter one pixel off fails at its edges.
  void compareScreen() {
    m_render->Render();
    std::vector<uint8_t> screen(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
    int wrong = 0, lit = 0, expectedLit = 0;
    std::ostringstream where;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int shown = screen[(static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4];
        const int expected = m_expected[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
        lit += shown > 64;
        expectedLit += expected > 64;
        if (std::abs(shown - expected) > kTolerance) {
          if (++wrong <= 8) where << " (" << x << ", " << y << ") shows " << shown << " not " << expected << ";";
        }
      }
    }
    EXPECT_GT(expectedLit, 200) << "the text has ink";
    EXPECT_EQ(wrong, 0) << where.str();
    EXPECT_NEAR(lit, expectedLit, expectedLit / 50);
  }

  // The projection's aspect (1025 / 769) scales x about the picture's centre by 1.0003. The texts
  // are drawn within 130 pixels left of it: pixels sample at most 0.05 texel right of a texel edge,
  // and a pixel on the seam of two letters falls to the right one, as the model has it.
  static constexpr int kTolerance = 16;

  std::unique_ptr<QC_FONT> font;

 private:
  std::unique_ptr<QC_APP> m_app;
  std::unique_ptr<QC_RENDER> m_render;
  pugi::xml_document m_description;
  Picture m_page;
  int m_hotX = 0, m_hotY = 0;
  std::vector<int> m_expected;
};

TEST_F(TextOnScreen, CentredLinesOfNarrowText) {
  const char* text = "Mahjong\nsolitaire";
  font->fSetHotSpot(QETEC::CENTER);
  font->Render(440, 384, text);

  // Each line centred on x by its own width; both lines lifted by a quarter of their height.
  const int dy = font->GetSpeshalOffsetY(text);
  EXPECT_EQ(dy, -(2 * font->fGetLineHeight()) / 4);
  EXPECT_EQ(font->GetSpeshalOffsetX("Mahjong"), -(font->GetLineLen("Mahjong") / 2));
  expectLine(L"Mahjong", 440 + font->GetSpeshalOffsetX("Mahjong"), 384 + dy);
  expectLine(L"solitaire", 440 + font->GetSpeshalOffsetX("solitaire"), 384 + dy + font->fGetLineHeight());
  compareScreen();
}

TEST_F(TextOnScreen, WideTextRightAlignedUnderAParentChain) {
  QS_TRANSFORM3 panel, box;
  panel.fSetPos(400, 200, 0);
  box.fSetParent(&panel);
  box.fSetPos(100, 100, 0);
  const std::wstring text = L"Tiles \u00C4\u00D6\u00DF";
  font->fRenderInTransform(&box, QETEC::TOP_RIGHT, text.c_str());

  // Ends at the box's place on the screen, (500, 300), not at the chain counted twice.
  expectLine(text, 500 - font->fGetLineLenPix(text.c_str()), 300);
  compareScreen();
}

}  // namespace
