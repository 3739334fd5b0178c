// Every widget kind of the toolkit in one window, drawn on OpenGL through SDL's offscreen driver from the
// game's interface kit, read back and written to gui_toolkit.png in the build folder. The slider and
// scroll-bar strips are put together from kit pictures here, as the kit has none of their own.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui/QBUTTONS.h"
#include "framework/gui/QGUI_IMAGE.h"
#include "framework/gui/QLAYOUT.h"
#include "framework/gui/QLINEBOX.h"
#include "framework/gui/QLISTBOX.h"
#include "framework/gui/QPANEL.h"
#include "framework/gui/QPROGRESS.h"
#include "framework/gui/QSCROLLBAR.h"
#include "framework/gui/QSLIDER.h"
#include "framework/gui/QTEXTBOX.h"
#include "framework/gui/QWLABEL.h"
#include "platform/QAPP.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"
#include "support/keep_gl_loaded.h"
#include "support/render_helpers.h"

using namespace QEL;

namespace {

// Logical window size; also the size of the read-back and of the written picture.
constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kClear = 0xFF202830;
// The interface kit's pictures. SetUp skips the test when the kit is absent.
const std::string kKit = std::string(QEL_RESOURCES_DIR) + "/data/btns/";
const std::string kFonts = std::string(QEL_RESOURCES_DIR) + "/data/fonts/";

// Converts every picture to 32-bit RGBA so that Pixel can index 4 bytes per pixel. Returns null if
// loading fails; the loaded surface is freed either way.
SDL_Surface* LoadRgba(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

uint32_t& Pixel(SDL_Surface* s, int x, int y) {
  // Rows are stepped by pitch, not w*4, because a surface's rows may be padded.
  return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4);
}

// Cell `index` of a strip of `cells` equal cells, `side` pixels square: a kit picture, or one frame of a
// kit strip, scaled into it.
void Blit(SDL_Surface* strip, int index, int side, SDL_Surface* from, int frames, int frame) {
  // Frame `frame` of a strip of `frames` equal frames, e.g. width 200 with 5 frames gives frame 2
  // at x 80, 40 wide.
  SDL_Rect source{from->w / frames * frame, 0, from->w / frames, from->h};
  SDL_Rect target{index * side, 0, side, side};
  // With no blending the picture's alpha is copied as is into the empty strip rather than mixed
  // onto it.
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(from, &source, strip, &target);
}

// The bar's cross-section (a column of the slider picture) laid across a cell, the same on every row, so
// that it stretches along a track.
void Across(SDL_Surface* strip, int index, int side, SDL_Surface* bar, int column) {
  // Pixel (x, y) of the cell takes bar row x*bar->h/side of the chosen column, so the bar's
  // vertical profile runs along x. With side 40 and bar->h 20, x 10 reads row 5.
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) Pixel(strip, index * side + x, y) = Pixel(bar, column, x * bar->h / side);
}

// A slider strip of 12 or 13 cells of 40 x 40 from the kit's arrows, knob and slider bar.
std::string SliderStrip(int cells) {
  // Cells 0-2 hold left-arrow frames 0-2, cells 3-5 the right-arrow frames, 6-8 the knob, 9 and 11
  // the bar's end caps, 10 the track, and 12 (13-cell form only) the fill.
  constexpr int side = 40;
  SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, side * cells, side, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* left = LoadRgba(kKit + "LeftPoint_smoll.png");
  SDL_Surface* right = LoadRgba(kKit + "RightPoint_smoll.png");
  SDL_Surface* knob = LoadRgba(kKit + "Runner_button.png");
  SDL_Surface* bar = LoadRgba(kKit + "sound_slider.png");
  SDL_Surface* fill = LoadRgba(kKit + "Experience_color.png");
  std::string bytes;
  // If any surface is missing, bytes stays empty, and made() then fails its check by name.
  if (strip && left && right && knob && bar && fill) {
    for (int state = 0; state < 3; ++state) {
      Blit(strip, state, side, left, 5, state);
      Blit(strip, 3 + state, side, right, 5, state);
      Blit(strip, 6 + state, side, knob, 1, 0);
    }
    // Each cap is the bar->h-wide square at one end of the bar. It is scaled into its cell with 8
    // pixels left free above and below, leaving 24 of 40.
    SDL_Rect capLeft{0, 0, bar->h, bar->h}, capRight{bar->w - bar->h, 0, bar->h, bar->h};
    SDL_Rect cell9{9 * side, 8, side, side - 16}, cell11{11 * side, 8, side, side - 16};
    SDL_SetSurfaceBlendMode(bar, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(bar, &capLeft, strip, &cell9);
    SDL_BlitScaled(bar, &capRight, strip, &cell11);
    Across(strip, 10, side, bar, bar->w / 2);
    if (cells == 13) Across(strip, 12, side, fill, fill->w / 2);
    // Rows are copied into a tight buffer (strip->w*4 bytes each), since the surface's pitch may
    // be wider.
    std::vector<uint8_t> rgba(static_cast<size_t>(strip->w) * side * 4);
    for (int y = 0; y < side; ++y)
      SDL_memcpy(rgba.data() + static_cast<size_t>(y) * strip->w * 4,
                 static_cast<uint8_t*>(strip->pixels) + y * strip->pitch, static_cast<size_t>(strip->w) * 4);
    bytes = qel_test::imageBytes(strip->w, side, rgba.data());
  }
  // Frees every surface that was made, including those from a partial failure.
  for (SDL_Surface* s : {strip, left, right, knob, bar, fill})
    if (s) SDL_FreeSurface(s);
  return bytes;
}

// A two-frame bar strip: the empty slider bar on the left, the experience colour on the right.
std::string BarStrip() {
  SDL_Surface* bar = LoadRgba(kKit + "sound_slider.png");
  SDL_Surface* fill = LoadRgba(kKit + "Experience_color.png");
  std::string bytes;
  if (bar && fill) {
    // Each half is 220 by 24, so the strip is 440 wide.
    const int w = 220, h = 24;
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 2 * w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, w, h}, rightHalf{w, 0, w, h};
    SDL_SetSurfaceBlendMode(bar, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(bar, nullptr, strip, &left);
    SDL_BlitScaled(fill, nullptr, strip, &rightHalf);
    std::vector<uint8_t> rgba(static_cast<size_t>(2 * w) * h * 4);
    for (int y = 0; y < h; ++y)
      SDL_memcpy(rgba.data() + static_cast<size_t>(y) * 2 * w * 4,
                 static_cast<uint8_t*>(strip->pixels) + y * strip->pitch, static_cast<size_t>(2 * w) * 4);
    bytes = qel_test::imageBytes(2 * w, h, rgba.data());
    SDL_FreeSurface(strip);
  }
  for (SDL_Surface* s : {bar, fill})
    if (s) SDL_FreeSurface(s);
  return bytes;
}

class ToolkitPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qel_test::keepGlLoaded();
    // The offscreen driver must be chosen before SDL_Init reads it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
  }

  void SetUp() override {
    // Without the kit pictures the test is skipped rather than failed.
    if (access((kKit + "QuitButtin.png").c_str(), R_OK) != 0)
      GTEST_SKIP() << "no interface kit in this build (the data set is made by the plain build)";
    m_app = std::make_unique<QC_APP>();
    m_app->fSetLogicalSize(kWidth, kHeight);
    // The app comes first because the renderer is built on its SDL window.
    ASSERT_EQ(m_app->fInit("toolkit picture"), 1);
    m_render = std::make_unique<QC_RENDER>();
    ASSERT_EQ(m_render->fInit(m_app->fGetSdlWindow(), 0.1f, 0), 1);
    m_input = std::make_unique<QC_INPUT>();
  }

  void TearDown() override {
    // Widgets and fonts go before the renderer is released. With no renderer, SetUp stopped early
    // and nothing was added.
    if (m_render) {
      m_gui.fRemoveControls();
      m_fonts.clear();
      m_render->fOnRelease();
      m_render.reset();
    }
    m_input.reset();
    m_app.reset();
  }

  QS_TEXTURE* kit(const char* name) {
    QS_TEXTURE* t = m_render->fTextureLoad((kKit + name).c_str());
    // Fails, naming the picture, when the loader returned the renderer's default texture.
    EXPECT_NE(t, m_render->fGetDefaultTexture()) << name;
    return t;
  }
  QS_TEXTURE* made(const std::string& png, const char* name) {
    EXPECT_FALSE(png.empty()) << name;
    // The name is passed with the bytes so a failure can be traced to its strip.
    return m_render->fTextureLoadMemory(png.data(), png.size(), name);
  }
  QC_FONT* font(const char* name, uint32_t colour) {
    auto doc = std::make_unique<pugi::xml_document>();
    EXPECT_TRUE(doc->load_file((kFonts + name + ".fnt").c_str())) << name;
    QS_TEXTURE* page = m_render->fTextureLoad((kFonts + name + "_0.png").c_str());
    // The parsed document is kept in m_documents alongside the font built from its node.
    m_fonts.push_back(std::make_unique<QC_FONT>(doc->child("font"), page, 600));
    m_documents.push_back(std::move(doc));
    m_fonts.back()->fSetColor(colour);
    return m_fonts.back().get();
  }
  template <typename W>
  W* add(W* widget, float x, float y) {
    // Placement comes before adding. The typed pointer is returned so the caller can go on setting
    // the widget up.
    widget->fSetPos(x, y, 0);
    m_gui.fAddControl(widget);
    return widget;
  }
  // One simulated frame: the input state is advanced, then the mouse is moved, then the keys are
  // pressed and released, then all four dispatches run in a fixed order.
  void frame(int x, int y, std::initializer_list<int> down = {}, std::initializer_list<int> up = {}) {
    m_input->fUpdate();
    m_input->fEventMouseMove(x, y);
    for (int key : down) m_input->fEventKeyDown(key);
    for (int key : up) m_input->fEventKeyUp(key);
    m_gui.fUpdate();
    m_gui.fKeyDown();
    m_gui.fKeyUp();
    m_gui.fMouseMove();
  }

  std::unique_ptr<QC_APP> m_app;
  std::unique_ptr<QC_RENDER> m_render;
  std::unique_ptr<QC_INPUT> m_input;
  std::vector<std::unique_ptr<pugi::xml_document>> m_documents;
  std::vector<std::unique_ptr<QC_FONT>> m_fonts;
  QC_GUI m_gui;
};

TEST_F(ToolkitPicture, EveryWidgetKindDrawnFromTheInterfaceKit) {
  QC_FONT* text = font("regular", 0xFF3A2A1A);
  QC_FONT* light = font("regular", 0xFFF4E8D0);
  QC_FONT* title = font("bold", 0xFFF4E8D0);
  // The % is a plain character in the label text.
  static const char kLabel[] = "Label: 100% narrow text";

  struct AREA {
    const char* what;
    int x0, y0, x1, y1;
  };
  // Screen rectangles, each of which must hold at least one pixel that is not background once
  // drawing is done.
  std::vector<AREA> areas;

  // Panel first, so that it lies under everything drawn after it.
  auto* panel = add(new QC_GUI_PANEL(1, kit("Message_back.png")), 790, 560);
  panel->fSetSize(400, 300);
  areas.push_back({"panel", 600, 420, 980, 700});

  title->fSetHotSpot(QETEC::TOP_LEFT);
  add(new QC_GUI_LABEL(2, title, kLabel), 40, 30);
  areas.push_back({"label", 40, 30, 400, 60});
  auto* wide = add(new QC_GUI_WLABEL(3, light, L"Wide label: \u00c9t\u00e9 \u00e0 la mer"), 620, 45);
  wide->fSetAlignment(QETEC::MIDDLE_LEFT);
  areas.push_back({"wide label", 620, 35, 900, 55});

  add(new QC_GUI_BUTTON5(4, kit("QuitButtin.png")), 120, 130);
  areas.push_back({"button5", 60, 110, 180, 150});
  add(new QC_GUI_BUTTON2(5, kit("star_active_passive.png")), 250, 130);
  areas.push_back({"button2", 240, 120, 260, 140});
  auto* box = add(new QC_GUI_CHECKBOX5(6, kit("Options_button.png")), 320, 130);
  areas.push_back({"check box", 310, 120, 330, 140});
  add(new QC_GUI_IMAGE(7, kit("Lock.png")), 400, 130);
  areas.push_back({"image", 390, 120, 410, 140});

  auto* line = add(new QC_GUI_LINEBOX(8, kit("PackName_button.png"), light), 160, 220);
  line->fSetText(L"Line box");
  areas.push_back({"line box", 50, 205, 270, 235});
  auto* textbox = add(new QC_GUI_TEXTBOX(9, text, kit("Exp_back.png")), 230, 290);
  textbox->fSetText("Text box");
  areas.push_back({"text box", 60, 275, 400, 305});

  auto* progress = add(new QC_GUI_PROGRESS_BAR(10, made(BarStrip(), "bar strip")), 160, 360);
  progress->fSetPercent(60);
  areas.push_back({"progress bar", 60, 352, 250, 368});
  auto* rings = add(new QC_GUI_ANIMATION_BAR(11, kit("Bonus_progres.png"), 5, 7, 35), 360, 360);
  rings->fSetPercent(40);
  areas.push_back({"animation bar", 340, 340, 380, 380});

  auto* row = add(new QC_GUI_HBOX_LAYOUT(12, 420, 80, true, QETEC::CENTER), 240, 450);
  for (const char* name : {"Ok_middle.png", "Delete_middle.png", "nextbtn.png"})
    row->fAddControl(new QC_GUI_BUTTON5(0, kit(name)), QETEC::CENTER, 0);
  areas.push_back({"horizontal layout", 60, 430, 420, 470});
  auto* column = add(new QC_GUI_VBOX_LAYOUT(13, 60, 240, true, QETEC::CENTER), 520, 220);
  for (const char* name : {"Time_icon.png", "Step_icon.png", "Money_icon.png", "Special_icon.png"})
    column->fAddControl(new QC_GUI_IMAGE(0, kit(name)), QETEC::CENTER, 0);
  areas.push_back({"vertical layout", 505, 110, 535, 330});

  QS_TEXTURE* strip13 = made(SliderStrip(13), "slider strip 13");
  auto* slider12 =
      add(new QC_GUI_SLIDER12(14, made(SliderStrip(12), "slider strip 12"), {60, 540}, {440, 540}, 20, 1.5f, 0,
                              100, 1, 30),
          0, 0);
  // The slider is added at (0,0) and then placed by a separate fSetPos.
  slider12->fSetPos(250, 540, 0);
  areas.push_back({"slider12", 70, 525, 430, 555});
  add(new QC_GUI_SLIDER13(15, strip13, {60, 610}, {440, 610}, 20, 1.5f, 0, 100, 1, 70), 0, 0)->fSetPos(250, 610, 0);
  areas.push_back({"slider13", 70, 595, 430, 625});
  add(new QC_GUI_SCROLL_BAR12(16, made(SliderStrip(12), "scroll bar strip")), 560, 640);
  areas.push_back({"scroll bar", 545, 625, 575, 655});

  auto* list = new QC_GUI_LISTBOX(17);
  // Builds and destroys the font-less constructor form before the full one is used.
  delete list;  // the plain form builds and goes without a font
  pugi::xml_document listFont;
  ASSERT_TRUE(listFont.load_file((kFonts + "regular.fnt").c_str()));
  pugi::xml_node listFontNode = listFont.child("font");
  list = add(new QC_GUI_LISTBOX(17, kit("ChangePlayerScreenTitle_select.png"), kit("Message_back.png"), strip13,
                                &listFontNode, m_render->fTextureLoad((kFonts + "regular_0.png").c_str()), 1.5f),
             760, 220);
  list->fSetSize(300, 200);
  list->fSetCount(5);
  for (const char* item : {"Jade", "Honey", "Cinnabar", "Ebony", "Bamboo", "Plum blossom", "Pine"})
    list->fAddItem(item);
  // Seven items are added against a count of 5.
  list->fSetSliderDistance(4);
  areas.push_back({"list box", 620, 130, 900, 310});

  // Some life: the check box checked, the text box focused with its caret, a list line selected.
  frame(320, 130);
  // Press and then release over the check box; the assertion below checks that this pair checked
  // it.
  frame(320, 130, {QVK_LBUTTON});
  frame(320, 130, {}, {QVK_LBUTTON});
  ASSERT_TRUE(box->fIsChecked());
  frame(300, 290, {QVK_LBUTTON});
  frame(300, 290, {}, {QVK_LBUTTON});
  frame(760, 200);
  // The mouse first rests on the list for one frame, and then the down key is released over it.
  frame(760, 200, {}, {QVK_DOWN});
  frame(120, 130);  // hovering the quit button

  m_render->fSetClearColor(kClear);
  ASSERT_EQ(m_render->fBeginScene(), 1);
  m_gui.fRender();
  m_render->Render();
  std::vector<uint8_t> screen(static_cast<size_t>(kWidth) * kHeight * 4);
  // Pixels are read after Render and before fEndScene.
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
  m_render->fEndScene();

  // Rows come bottom first from OpenGL.
  std::vector<uint8_t> picture(screen.size());
  // Picture row y comes from screen row kHeight-1-y, e.g. the top row 0 comes from screen row 767.
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(screen.begin() + static_cast<ptrdiff_t>(kHeight - 1 - y) * kWidth * 4, kWidth * 4,
                picture.begin() + static_cast<ptrdiff_t>(y) * kWidth * 4);
  auto ink = [&](const AREA& a) {
    int count = 0;
    for (int y = a.y0; y < a.y1; ++y)
      for (int x = a.x0; x < a.x1; ++x) {
        const uint8_t* p = &picture[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        // Any pixel whose first three bytes are not 0x20, 0x28, 0x30 counts as ink; the test takes
        // those bytes as the cleared background.
        count += p[0] != 0x20 || p[1] != 0x28 || p[2] != 0x30;
      }
    return count;
  };
  // Each failure names the widget whose rectangle stayed empty.
  for (const AREA& a : areas) EXPECT_GT(ink(a), 0) << a.what << " drew nothing where it stands";

  const std::string png = qel_test::imageBytes(kWidth, kHeight, picture.data());
  ASSERT_FALSE(png.empty());
  // The picture is written next to the test binary for viewing.
  const std::string path = std::string(QEL_TEST_BINARY_DIR) + "/gui_toolkit.png";
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), out), png.size());
  std::fclose(out);
}

}  // namespace
