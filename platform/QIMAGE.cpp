#include "platform/QIMAGE.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <zlib.h>

#include <climits>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <new>

#include <jpeglib.h>
// After jpeglib.h: the message codes.
#include <jerror.h>

#include "platform/QFILEREAD.h"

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
// Past that DecodeJpeg ends the decode where the data ends.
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

struct JPEG_ERRORS {
  jpeg_error_mgr base;
  jmp_buf fail;
};

[[noreturn]] void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JPEG_ERRORS*>(info->err)->fail, 1); }

// The decoder's answer to data that ends before the picture does is a warning, after which it fills the
// rest of the frame with nothing and goes on: a few hundred bytes declaring 8192 x 8192 pixels took
// seconds. So running out of data, or reaching a marker inside a scan, ends the decode; other warnings
// (stray bytes between markers, odd header versions) leave the picture readable.
void JpegMessage(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) JpegFail(info);
}

// Adobe's CMYK JPEGs store the inks inverted, so each byte is already 255 - ink.
void CmykToRgba(uint8_t* row, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x) {
    uint8_t* p = row + size_t{x} * 4;
    const unsigned k = p[3];
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((p[i] * k + 127) / 255);
    p[3] = 255;
  }
}

// Only plain locals live here: a longjmp out of the decoder must skip no destructor.
bool DecodeJpeg(const uint8_t* data, size_t size, QS_IMAGE& image) {
  jpeg_decompress_struct info{};  // zeroed, so destroying it is safe even if creating it failed
  JPEG_ERRORS errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JpegFail;
  errors.base.emit_message = JpegMessage;
  if (setjmp(errors.fail)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  // Arithmetic-coded scans take a marker as the regular end of their data and decode on from nothing,
  // so the end of the data cannot end them; pictures for a game never use them.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.arith_code ||
      !SaneSize(info.image_width, info.image_height))
    JpegFail(reinterpret_cast<j_common_ptr>(&info));
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const size_t row = size_t{info.output_width} * 4;
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  // Rows are added as they are decoded: a frame refused early never touches its full size.
  try {
    image.pixels.reserve(row * info.output_height);
  } catch (const std::bad_alloc&) {
    JpegFail(reinterpret_cast<j_common_ptr>(&info));
  }
  while (info.output_scanline < info.output_height) {
    image.pixels.resize(image.pixels.size() + row);
    JSAMPROW line = image.pixels.data() + image.pixels.size() - row;
    if (jpeg_read_scanlines(&info, &line, 1) != 1) JpegFail(reinterpret_cast<j_common_ptr>(&info));
    if (cmyk) CmykToRgba(line, info.output_width);
  }
  // Whatever follows the last row is not the picture's.
  jpeg_destroy_decompress(&info);
  return image.width > 0 && image.height > 0;
}

bool DecodePng(const uint8_t* data, size_t size, QS_IMAGE& image) {
  if (size > static_cast<size_t>(INT_MAX)) return false;
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!source) return false;
  SDL_Surface* loaded = IMG_LoadPNG_RW(source);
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

bool Decode(const uint8_t* data, size_t size, QS_IMAGE& image) {
  size_t used = 0;
  switch (CheckFormat(data, size, used)) {
    case FORMAT::PNG: return DecodePng(data, used, image);
    case FORMAT::JPEG: return DecodeJpeg(data, used, image);
    case FORMAT::NONE: break;
  }
  return false;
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
  QS_FILE_BYTES bytes;
  const QE_READ read = fReadFile(path, bytes);
  if (read != READ_OK) {
    // A missing picture is common and told by the default texture; anything else is a damaged path.
    if (read != READ_MISSING) std::fprintf(stderr, "Picture %s: %s\n", path ? path : "", fReadResultText(read));
    return false;
  }
  return fDecodeImage(bytes.data.get(), bytes.size, image);
}

}  // namespace QEL
