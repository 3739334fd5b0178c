// "particles.xml" as the game uses it: the end comics' list through fLoadParticleList and the title's
// through the manager's own loader, with emitter documents of the data set's kinds, stepped and drawn
// for a second of frames. Whatever the positions, every emission area stays near the screen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "_src/QTIMER.h"
#include "framework/PRIMITIVES/QPARTICLES.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PARTICLE_LIST.h"
#include "support/fuzz_game.h"

namespace {

constexpr const char* kPetals = R"(<particles texture="petal.png" maxCount="60" spreadAngle="0.6" frequency="6"
  gravity="0 18" area="900 20"><lifetime>9</lifetime><velocity>20 40</velocity><startSize>12</startSize></particles>)";
constexpr const char* kSparks = R"(<particles texture="spark.png" maxCount="30" frequency="12" area="40">
  <lifetime>1.5</lifetime><velocity>60 90</velocity><radial>-20</radial><endColor>00FFFFFF</endColor></particles>)";

void CheckNearTheScreen(const PARTICLE_LIST& emitters) {
  for (const QC_PARTICLE_SYSTEM_EX* emitter : emitters) {
    const QEL::QS_EMISSION_AREA& area = emitter->fGetArea();
    for (float edge : {area.left, area.top, area.right, area.bottom})
      if (!(std::fabs(edge) < 2147483520.0f)) {
        std::fprintf(stderr, "particle list: an emission area edge at %g\n", edge);
        std::abort();
      }
  }
}

void Run(const PARTICLE_LIST& emitters) {
  CheckNearTheScreen(emitters);
  for (int frame = 0; frame < 60; ++frame) {
    fUpdateParticleList(emitters);
    fRenderParticleList(emitters);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel_fuzz::fGameShell({"particles.xml", "petals.xml", "sparks.xml"});
  static MAHJONG_GAME_MANAGER* manager = new MAHJONG_GAME_MANAGER();  // lives as long as the process
  qel_fuzz::fSetResource("petals.xml", kPetals);
  qel_fuzz::fSetResource("sparks.xml", kSparks);
  qel_fuzz::fSetResource("particles.xml", data, size);
  QEL::sfDt = 1.0f / 60;

  PARTICLE_LIST comics;
  fLoadParticleList("END_COMICS_PARTICLES", comics);
  Run(comics);
  fDeleteParticleList(comics);

  manager->fTitleScreen_Load_Particles();
  Run(manager->title_particles);
  fDeleteParticleList(manager->title_particles);
  qel_fuzz::fSweep();
  return 0;
}
