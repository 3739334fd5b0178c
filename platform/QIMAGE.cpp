#include "platform/QIMAGE.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <climits>
#include <cstring>

namespace QEL {
namespace {

// Takes ownership of `source`.
bool sDecode(SDL_RWops* source, QS_IMAGE& image) {
  image = QS_IMAGE{};
  if (!source) return false;
  SDL_Surface* loaded = IMG_Load_RW(source, 1);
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
  if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) {
    image = QS_IMAGE{};
    return false;
  }
  return sDecode(SDL_RWFromConstMem(bytes, static_cast<int>(size)), image);
}

bool fDecodeImageFile(const char* path, QS_IMAGE& image) {
  if (!path) {
    image = QS_IMAGE{};
    return false;
  }
  return sDecode(SDL_RWFromFile(path, "rb"), image);
}

}  // namespace QEL
