#pragma once
// Pictures (PNG and JPEG only) decoded to 8-bit RGBA.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QEL {

// Pictures wider or taller than this are refused before decoding.
inline constexpr int QI_IMAGE_MAX_SIDE = 8192;

struct QS_IMAGE {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // bytes R, G, B, A; rows packed, top row first
};

// False, leaving `image` empty, when the bytes hold no picture it can read: another format, a side
// over QI_IMAGE_MAX_SIDE, a damaged or cut PNG chunk structure, or data the decoder rejects.
bool fDecodeImage(const void* bytes, size_t size, QS_IMAGE& image);
bool fDecodeImageFile(const char* path, QS_IMAGE& image);

}  // namespace QEL
