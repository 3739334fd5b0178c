// The shell's settings file "config.xml": loaded over a file with these bytes, then saved again, as the
// shell does at start. Whatever names the file holds, the settings must stay in the application-data
// folder; the check runs before the save, so a run never writes outside it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/SERVICE/QGAME.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string appData = qel_fuzz::fScratchFolder() + "/data";
  static QEL::QC_GAME game(QEL::QS_SHELL_PLATFORM{});
  game.companyName = "Fuzz Co";
  game.gameName = "Fuzz";
  game.resolution = QEL::QS_POINT(1024, 768);
  std::filesystem::create_directories(game.fEngineConfigFolder());
  qel_fuzz::fWriteScratchFile("data/Fuzz Co/Fuzz/config.xml", data, size);

  game.fEngineConfigLoad();
  const std::string folder = game.fEngineConfigFolder();
  if (!qel_fuzz::fIsInside(appData, folder)) {
    std::fprintf(stderr, "settings folder %s lies outside %s\n", folder.c_str(), appData.c_str());
    std::abort();
  }
  game.fEngineConfigSave();

  // The names read make new folders: the next run starts from an empty application-data folder.
  std::error_code ec;
  std::filesystem::remove_all(appData, ec);
  std::filesystem::create_directories(appData, ec);
  return 0;
}
