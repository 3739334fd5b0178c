// The title screen's layout "title_screen_logo.xml" as the title screen uses it: the screen built from
// it (logo, button panel, three buttons, welcome offset, the emitters of "particles.xml"), drawn with
// the player's greeting and the legal line, then taken down again for the next input.
#include <cstddef>
#include <cstdint>

#include "_src/QTIMER.h"
#include "framework/PRIMITIVES/QPARTICLES.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PARTICLE_LIST.h"
#include "game/PLAYER_PROFILE.h"
#include "support/fuzz_game.h"

namespace {

constexpr const char* kLegal = R"(<legalinfo pos_x="600" pos_y="560" value="(c) 2026 us"/>)";
constexpr const char* kParticles = R"(<TITLE_PARTICLES><e file="sparks.xml" x="300" y="500"/></TITLE_PARTICLES>)";
constexpr const char* kSparks = R"(<particles texture="spark.png" maxCount="20" frequency="12" area="40">
  <lifetime>1</lifetime><velocity>60 90</velocity></particles>)";

// What LoadTitleScreen builds, deleted so that the next input builds it afresh.
void TakeDown(MAHJONG_GAME_MANAGER& m) {
  delete m.title_background;
  delete m.title_logo;
  delete m.title_button_panel;
  delete m.title_play_button;
  delete m.title_quit_button;
  delete m.title_players_button;
  m.title_background = m.title_logo = m.title_button_panel = nullptr;
  m.title_play_button = m.title_quit_button = m.title_players_button = nullptr;
  fDeleteParticleList(m.title_particles);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel_fuzz::fGameShell({"title_screen_logo.xml", "legalinfo.xml", "particles.xml", "sparks.xml"});
  static MAHJONG_GAME_MANAGER* manager = [] {
    auto* made = new MAHJONG_GAME_MANAGER();  // lives as long as the process
    made->regular_font = made->bold_font = made->stroke_font = qel_fuzz::fTestFont();
    made->profile = new PLAYER_PROFILE("", L"Ann");
    return made;
  }();
  qel_fuzz::fSetResource("legalinfo.xml", kLegal);
  qel_fuzz::fSetResource("particles.xml", kParticles);
  qel_fuzz::fSetResource("sparks.xml", kSparks);
  qel_fuzz::fSetResource("title_screen_logo.xml", data, size);
  QEL::sfDt = 1.0f / 60;

  manager->LoadTitleScreen();
  for (int frame = 0; frame < 3; ++frame) {
    manager->fTitleScreen_Update_Particles();
    manager->RenderTitleScreen();
  }
  TakeDown(*manager);
  qel_fuzz::fSweep();
  return 0;
}
