// Pictures: the bytes of an image resource made into a texture, as the resource loader does. A PNG whose
// chunk CRCs do not match is refused before decoding, and random changes almost never keep a CRC right;
// so a PNG is also tried with every whole chunk's CRC made right, which lets changes reach the decoder.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/QRENDER.h"
#include "support/fuzz_support.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The bytes with each chunk's CRC recomputed, up to the first chunk that does not fit whole; empty for
// bytes that do not start as a PNG.
std::vector<uint8_t> withRightCrcs(const uint8_t* data, size_t size) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, signature, 8) != 0) return {};
  std::vector<uint8_t> bytes(data, data + size);
  for (size_t at = 8; size - at >= 12;) {
    const uint32_t length = BigEndian32(&bytes[at]);
    if (length > size - at - 12) break;
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), &bytes[at + 4], length + 4));
    uint8_t* end = &bytes[at + 8 + length];
    end[0] = static_cast<uint8_t>(crc >> 24);
    end[1] = static_cast<uint8_t>(crc >> 16);
    end[2] = static_cast<uint8_t>(crc >> 8);
    end[3] = static_cast<uint8_t>(crc);
    at += size_t{length} + 12;
  }
  return bytes;
}

void load(const uint8_t* data, size_t size) {
  QEL::QC_RENDER& render = qel_fuzz::fRecordingRenderer();
  QEL::QS_TEXTURE* texture = render.fTextureLoadMemory(data, size, "fuzz.png");
  render.fTextureRelease(texture);  // refuses the default texture, frees any other
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  load(data, size);
  const std::vector<uint8_t> mended = withRightCrcs(data, size);
  if (!mended.empty() && std::memcmp(mended.data(), data, size) != 0) load(mended.data(), mended.size());
  return 0;
}
