// Font descriptions: read over a page texture, then measured and drawn with every alignment and at a
// few scales, narrow and wide text alike.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

#include "framework/PRIMITIVES/QFONT.h"
#include "platform/QRENDER.h"
#include "support/fuzz_support.h"

using namespace QEL;

namespace {

// Narrow texts cover empty text, a single letter, a line break with a trailing empty line, and
// bytes outside printable ASCII.
constexpr const char* kNarrow[] = {"", "A", "Hello, world", "two\nlines\n", "\x7f\x80\xff!"};
constexpr const wchar_t* kWide[] = {L"", L"W", L"Mahjong \u00e9\u4e2d", L"a\nbb\nccc"};
constexpr QETEC::HOT_SPOT kSpots[] = {QETEC::TOP_LEFT, QETEC::CENTER, QETEC::BOTTOM_RIGHT};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pugi::xml_document document;
  // Input that does not parse as XML ends the run before any font is built.
  if (!document.load_buffer(data, size)) return 0;
  QC_RENDER& render = qel_fuzz::fRecordingRenderer();
  // Static, so one page texture is created once and shared by every run.
  static QS_TEXTURE* page = render.fTextureCreate(128, 64);

  QC_FONT font(document.first_child(), page, 64);
  // Each hot spot is tried at each scale, so every text is measured and drawn nine times.
  for (const QETEC::HOT_SPOT spot : kSpots) {
    font.fSetHotSpot(spot);
    for (const float scale : {1.0f, 0.5f, 2.75f}) {
      font.fSetSize(scale);
      for (const char* text : kNarrow) {
        font.GetLineLen(text);
        font.GetLinesCount(text);
        font.Render(10.5f, -3.25f, text);
      }
      for (const wchar_t* text : kWide) {
        font.fGetLineLenPix(text);
        font.Render(0.5f, 7.0f, text);
      }
      // Formatted rendering with one integer argument.
      font.fRender(1, 2, "%d letters", 12);
    }
  }
  // Guarded because the description may define no letter at all.
  if (const QS_LETTER* first = font.fGetFirstLetter()) font.fRenderLetter(first->code, 3, 4);
  render.Render();
  return 0;
}
