// Pictures: the bytes of an image resource made into a texture, as the resource loader does.
#include <cstddef>
#include <cstdint>

#include "platform/QRENDER.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QEL::QC_RENDER& render = qel_fuzz::fRecordingRenderer();
  QEL::QS_TEXTURE* texture = render.fTextureLoadMemory(data, size, "fuzz.png");
  render.fTextureRelease(texture);  // refuses the default texture, frees any other
  return 0;
}
