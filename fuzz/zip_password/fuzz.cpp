// Zip packs opened with a password, so encrypted entries are decoded. The corpus is encrypted with this
// password; the reader treats every password alike.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel_fuzz::fReadPack(data, size, "fuzz-pack-secret");
  return 0;
}
