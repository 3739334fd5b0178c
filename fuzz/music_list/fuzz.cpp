// The music list as the program reads it at start: the tracks named from "MUSIC"/"first_track" on, then
// the random order started, stepped, paused, resumed and stopped. The list's names may name anything,
// the list itself among them; no name may make the music read outside the resource folder or crash.
#include <cstddef>
#include <cstdint>

#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "game/MAHJONG_SOUNDS.h"
#include "support/fuzz_game.h"

namespace {

constexpr const char* kList = "music.xml";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel_fuzz::fGameShell({kList, "notes.txt"});
  qel_fuzz::fSetResource("notes.txt", "not a sound");
  qel_fuzz::fSetResource(kList, data, size);
  auto* music = new MAHJONG_MUSIC(kList);
  music->SetVolume(0.5f);
  music->Start();
  for (int step = 0; step < 4; ++step) music->Update();
  music->Pause();
  music->Pause();
  music->StartTrack(1);
  music->Stop();
  delete music;
  // The program keeps its list for the whole run; here each run lets go of it.
  if (QEL::QS_RESOURCE* list = QEL::qcRESOUCES->fGetResource(kList))
    while (list->subscribers > 0) list->Unscribe();
  qel_fuzz::fSweep();
  return 0;
}
