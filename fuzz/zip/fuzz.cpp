// Zip packs opened without a password: the entry list and each entry's bytes.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel_fuzz::fReadPack(data, size, "");
  return 0;
}
