#pragma once
// Pictures (PNG, JPEG and the other formats SDL2_image reads) decoded to 8-bit RGBA.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QEL {

struct QS_IMAGE {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // bytes R, G, B, A; rows packed, top row first
};

// False, leaving `image` empty, when the bytes hold no picture it can read.
bool fDecodeImage(const void* bytes, size_t size, QS_IMAGE& image);
bool fDecodeImageFile(const char* path, QS_IMAGE& image);

}  // namespace QEL
