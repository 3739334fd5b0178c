#include "support/fuzz_game.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "platform/QFILESYS.h"
#include "platform/QRECDEVICE.h"
#include "platform/QRENDER.h"
#include "platform/QSOUND.h"
#include "support/fuzz_support.h"

namespace qel_fuzz {

namespace {

std::string sResourceFolder() { return fScratchFolder() + "/Resources"; }

// The shell's device, which records every call it gets until told to forget them.
QEL::QC_REC_DEVICE* gDevice = nullptr;

void sBeginFrame() {
  if (QEL::qcRENDER->fBeginScene() != 1) {
    std::fprintf(stderr, "qel fuzz: the game shell cannot begin a frame\n");
    std::abort();
  }
}

}  // namespace

QEL::QC_GAME& fGameShell(std::initializer_list<const char*> resources) {
  static QEL::QC_GAME* game = [&resources] {
    fScratchFolder();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
    for (const char* name : resources) fSetResource(name, "");
    QEL::QS_SHELL_PLATFORM platform;
    platform.pump = [](QEL::QC_INPUT*, QEL::QC_APP*) { return 0; };
    platform.renderDevice = [] {
      gDevice = new QEL::QC_REC_DEVICE();
      return std::unique_ptr<QEL::QC_RENDER_DEVICE>(gDevice);
    };
    // Never destroyed: the services live as long as the process, as in the game.
    auto* made = new QEL::QC_GAME(platform);
    QEL::qcGAME = made;
    made->fInitialise("Fuzz");
    QEL::qcFILESYS->fSetResourceDirectory((sResourceFolder() + "/").c_str());
    QEL::qcFILESYS->fSetCurrentDirectory(sResourceFolder().c_str());
    if (made->fResOpen("") != 1) {
      std::fprintf(stderr, "qel fuzz: the game shell does not start\n");
      std::abort();
    }
    sBeginFrame();
    // The sound device is closed at the end, not left to the sound library's own clean-up, which
    // complains of it. The other services stay: the video driver's libraries must outlive the leak check.
    std::atexit([] {
      delete QEL::qcSOUND;
      QEL::qcSOUND = nullptr;
    });
    return made;
  }();
  return *game;
}

void fSetResource(const std::string& name, const uint8_t* data, size_t size) {
  const std::string relative = "Resources/" + name;
  std::filesystem::create_directories(std::filesystem::path(fScratchFolder() + "/" + relative).parent_path());
  fWriteScratchFile(relative, data, size);
}

void fSetResource(const std::string& name, const std::string& bytes) {
  fSetResource(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void fSweep() {
  // Each input draws its own frame: shown, then forgotten by the frame cache and the recording device,
  // so that a long run does not keep every draw it made.
  QEL::qcRENDER->fEndScene();
  gDevice->calls.clear();
  sBeginFrame();
  if (QEL::qcRESOUCES) QEL::qcRESOUCES->fClear();
}

QEL::QC_FONT* fTestFont() {
  static pugi::xml_document description;
  static QEL::QC_FONT* font = [] {
    description.load_string(R"(<font><common lineHeight="12"/><chars>
      <char id="32" x="0" y="0" width="4" height="12" xoffset="0" yoffset="0" xadvance="4"/>
      <char id="48" x="4" y="0" width="6" height="12" xoffset="0" yoffset="0" xadvance="7"/>
      <char id="49" x="10" y="0" width="6" height="12" xoffset="0" yoffset="0" xadvance="7"/>
      <char id="37" x="16" y="0" width="8" height="12" xoffset="0" yoffset="0" xadvance="9"/>
      <char id="97" x="24" y="0" width="6" height="12" xoffset="0" yoffset="0" xadvance="7"/></chars></font>)");
    return new QEL::QC_FONT(description.child("font"), QEL::qcRENDER->fTextureCreate(64, 16), 64);
  }();
  return font;
}

}  // namespace qel_fuzz
