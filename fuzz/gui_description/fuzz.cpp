// GUI descriptions: built into a widget tree as fInitGUI builds a screen, then polled and drawn for a
// few frames of scripted mouse and keys, and torn down. Textures come in a few sizes by name; the font
// description "font.xml" is a fixed good one, "self" is the input's own top-level "font" element.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "_src/VORTAN.h"
#include "framework/gui/QGUI_LOADER.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"
#include "support/fuzz_support.h"

using namespace QEL;

namespace {

constexpr const char* kFont = R"(<font><common lineHeight="20"/><chars>
  <char id="32" x="0" y="0" width="6" height="16" xoffset="0" yoffset="0"/>
  <char id="97" x="10" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
  <char id="98" x="20" y="0" width="12" height="16" xoffset="0" yoffset="0"/>
  <char id="124" x="40" y="0" width="2" height="16" xoffset="0" yoffset="0"/>
</chars></font>)";

struct STEP {
  int x, y;
  int down, up;  // a key going down and one going up in this frame, 0 for none
};
constexpr STEP kSteps[] = {{512, 384, 0, 0},      {512, 384, QVK_LBUTTON, 0}, {530, 390, 0, 0},
                           {530, 390, 0, QVK_LBUTTON}, {100, 100, QVK_A, 0}, {100, 100, QVK_DOWN, QVK_A},
                           {300, 200, 0, QVK_DOWN}, {300, 200, QVK_LBUTTON, 0}, {-50, 900, 0, QVK_LBUTTON}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pugi::xml_document document;
  if (!document.load_buffer(data, size)) return 0;
  QC_RENDER& render = qel_fuzz::fRecordingRenderer();
  static QC_INPUT input;
  static QS_TEXTURE* small = render.fTextureCreate(64, 64);
  static QS_TEXTURE* strip5 = render.fTextureCreate(500, 60);
  static QS_TEXTURE* strip13 = render.fTextureCreate(1300, 40);
  static QS_TEXTURE* tiny = render.fTextureCreate(1, 1);
  static pugi::xml_document font;
  static const bool fontRead = font.load_string(kFont);
  static const bool quiet = (fSetGuiLog([](const std::string&) {}), true);
  (void)fontRead;
  (void)quiet;
  sfDt = 1.0f / 60;

  QS_GUI_RESOURCES resources;
  resources.image = [](const std::string& name) -> QS_TEXTURE* {
    if (name == "strip5.png") return strip5;
    if (name == "strip13.png") return strip13;
    if (name == "tiny.png") return tiny;
    return name.empty() ? nullptr : small;
  };
  resources.document = [&document](const std::string& name) -> pugi::xml_document* {
    if (name == "font.xml") return &font;
    return name == "self" ? &document : nullptr;
  };

  QC_GUI gui;
  const pugi::xml_node root = document.first_child();
  fInitGUI(&gui, &root, "main", resources);
  for (const STEP& step : kSteps) {
    input.fUpdate();
    input.fEventMouseMove(step.x, step.y);
    if (step.down) input.fEventKeyDown(step.down);
    if (step.up) input.fEventKeyUp(step.up);
    gui.fUpdate();
    gui.fKeyDown();
    gui.fKeyUp();
    gui.fMouseMove();
    gui.fRender();
  }
  gui.fRemoveControls();
  // The same element again without a screen name: the description itself is the screen.
  fInitGUI(&gui, &root, nullptr, resources);
  gui.fRender();
  gui.fRemoveControls();
  render.Render();
  return 0;
}
