#include "platform/QIMAGE.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

namespace QEL {
namespace {

enum class FORMAT { NONE, PNG, JPEG };

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t BigEndian16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

bool SaneSize(uint32_t width, uint32_t height) {
  return width > 0 && height > 0 && width <= QI_IMAGE_MAX_SIDE && height <= QI_IMAGE_MAX_SIDE;
}

// The decoder reads a PNG chunk by chunk and does not stop at the end of the data: it would re-read
// stale bytes for ever. So the whole structure is walked first: IHDR first with a sane size, every
// chunk whole with a matching CRC, up to IEND. Gives the length that ends with IEND, 0 when refused.
size_t CheckPng(const uint8_t* data, size_t size) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, signature, 8) != 0) return 0;
  size_t at = 8;
  bool first = true;
  while (size - at >= 12) {
    const uint32_t length = BigEndian32(data + at);
    if (length > 0x7FFFFFFFu || length > size - at - 12) return 0;
    const uint8_t* type = data + at + 4;
    const uint8_t* body = type + 4;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, length + 4);
    if (crc != BigEndian32(body + length)) return 0;
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return 0;
      if (!SaneSize(BigEndian32(body), BigEndian32(body + 4))) return 0;
      first = false;
    }
    at += size_t{length} + 12;
    if (std::memcmp(type, "IEND", 4) == 0) return at;
  }
  return 0;
}

// A progressive decode passes over the whole picture once a scan, so a small file of many empty scans
// over a large frame would keep it busy for minutes. Real pictures use about a dozen.
constexpr int MAX_JPEG_SCANS = 100;

// From the first scan on, a marker byte pair can only be a marker: entropy-coded data stuffs 0xFF.
int CountScans(const uint8_t* data, size_t size) {
  int scans = 0;
  for (size_t i = 0; i + 1 < size; ++i) scans += data[i] == 0xFF && data[i + 1] == 0xDA;
  return scans;
}

// Walks the JPEG markers up to the first scan: a frame header with a sane size must come first.
// Past that the decoder ends a cut stream itself (it inserts an end marker when the data runs out).
bool CheckJpeg(const uint8_t* data, size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  bool frame = false;
  size_t at = 2;
  while (at + 4 <= size) {
    if (data[at] != 0xFF) return false;
    const uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const uint32_t length = BigEndian16(data + at + 2);
    if (length < 2 || at + 2 + length > size) return false;
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (length < 8) return false;
      // Height 0 leaves the height to a later marker: refused, it cannot be checked here.
      if (!SaneSize(BigEndian16(data + at + 7), BigEndian16(data + at + 5))) return false;
      frame = true;
    }
    if (marker == 0xDA) return frame && CountScans(data + at, size - at) <= MAX_JPEG_SCANS;
    at += 2 + length;
  }
  return false;
}

FORMAT CheckFormat(const uint8_t* data, size_t size, size_t& used) {
  used = CheckPng(data, size);
  if (used > 0) return FORMAT::PNG;
  used = size;
  return CheckJpeg(data, size) ? FORMAT::JPEG : FORMAT::NONE;
}

bool Decode(const uint8_t* data, size_t size, QS_IMAGE& image) {
  size_t used = 0;
  const FORMAT format = CheckFormat(data, size, used);
  if (format == FORMAT::NONE || used > static_cast<size_t>(INT_MAX)) return false;
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(used));
  if (!source) return false;
  SDL_Surface* loaded = format == FORMAT::PNG ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
  SDL_RWclose(source);
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(row * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.pixels.data() + row * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image.width > 0 && image.height > 0;
}

}  // namespace

bool fDecodeImage(const void* bytes, size_t size, QS_IMAGE& image) {
  image = QS_IMAGE{};
  if (!bytes || size == 0) return false;
  if (Decode(static_cast<const uint8_t*>(bytes), size, image)) return true;
  image = QS_IMAGE{};
  return false;
}

bool fDecodeImageFile(const char* path, QS_IMAGE& image) {
  image = QS_IMAGE{};
  if (!path) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return fDecodeImage(bytes.data(), bytes.size(), image);
}

}  // namespace QEL
