// The loading screen's description "XML/config loading_screen.xml", built as the program builds it, then
// stepped and drawn through its splashes into the percentage. The game folder holds a picture, a folder,
// a FIFO without a writer and a link to /dev/zero, for splash paths to name; the font key of a missing
// strings table names the resource "etwas", which holds a font description.
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "_src/QTIMER.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "game/LOADING_SCREEN.h"
#include "support/fuzz_game.h"
#include "support/fuzz_support.h"

namespace {

constexpr const char* kDescription = "XML/config/loading_screen.xml";
constexpr char kPicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00"
    "\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\x0f\x05\x0c\x30\x06\x00\x8f\x82\x0f"
    "\xf1\x3c\xa5\x56\x51\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
constexpr const char* kFont = R"(<font><common lineHeight="12"/><chars>
  <char id="52" x="0" y="0" width="6" height="12" xoffset="0" yoffset="0"/>
  <char id="37" x="6" y="0" width="8" height="12" xoffset="0" yoffset="0"/></chars></font>)";

void MakeGameFolder() {
  namespace fs = std::filesystem;
  const fs::path logos = fs::path(qel_fuzz::fScratchFolder()) / "logos";
  fs::create_directories(logos / "folder");
  const std::string picture(kPicture, sizeof kPicture - 1);
  qel_fuzz::fWriteScratchFile("logos/splash.png", reinterpret_cast<const uint8_t*>(picture.data()), picture.size());
  mkfifo((logos / "fifo").c_str(), 0644);
  std::error_code ec;
  fs::create_symlink("/dev/zero", logos / "zero", ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QEL::QC_GAME& game = [] () -> QEL::QC_GAME& {
    QEL::QC_GAME& shell = qel_fuzz::fGameShell({kDescription, QEL::unfound_text});
    MakeGameFolder();
    shell.fResOpen("XML/config");
    return shell;
  }();
  (void)game;
  // Without its description the program ends: only descriptions that load go further.
  // The loader parses a folder file with the zero byte the file system adds after it.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes.push_back('\0');
  pugi::xml_document parsed;
  if (!parsed.load_buffer(bytes.data(), bytes.size())) return 0;
  qel_fuzz::fSetResource(QEL::unfound_text, kFont);
  qel_fuzz::fSetResource(kDescription, data, size);

  auto* screen = new LOADING_SCREEN(nullptr);
  QEL::sfDt = 0.5f;  // capped to 0.13 by each update
  for (int frame = 0; frame < 40; ++frame) {
    screen->fUpdate();
    screen->fRender(frame * 3);
  }
  delete screen;  // sweeps the loader
  qel_fuzz::fSweep();
  return 0;
}
