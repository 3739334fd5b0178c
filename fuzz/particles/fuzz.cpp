// Particle descriptions: applied to an emitter as the game applies them, then emitted, stepped and drawn
// for a second of frames.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

#include "_src/QTIMER.h"
#include "_src/VORTAN.h"
#include "framework/PRIMITIVES/QPARTICLES.h"
#include "framework/PRIMITIVES/QPARTICLES_XML.h"
#include "platform/QRENDER.h"
#include "support/fuzz_support.h"

using namespace QEL;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pugi::xml_document document;
  if (!document.load_buffer(data, size)) return 0;
  QC_RENDER& render = qel_fuzz::fRecordingRenderer();
  static QS_TEXTURE* image = render.fTextureCreate(16, 16);
  static QC_RANDOM random(0);
  random.fSetSeed(0);  // the same input always draws the same numbers
  sfDt = 1.0f / 60;

  QC_PARTICLE_SYSTEM_EX emitter(image, nullptr);
  fLoadParticleSystem(&emitter, document.first_child(), [](const char*) { return image; }, QS_POINT(1024, 768));
  emitter.fStartEmission();
  emitter.fShoot(3);
  for (int frame = 0; frame < 60; ++frame) {
    emitter.fUpdate();
    emitter.fRender();
  }
  emitter.fShootAt(2, 100, 200);
  emitter.fRender();
  render.Render();
  return 0;
}
