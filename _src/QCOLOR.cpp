/*
 * Converts between packed 0xAARRGGBB values and float channels, and reads a packed colour from
 * hexadecimal text through strtoull, which saturates results above 32 bits to 0xFFFFFFFF.
 */
#include "_src/QCOLOR.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace QEL {

namespace {
constexpr float kByteToUnit = 1.0f / 255.0f;

// Clamps to 0..255 and rounds half up: 0.5 gives 127.5 + 0.5, which is cut to 128.
uint32_t PackChannel(float c) {
  if (c >= 1) return 255;
  if (!(c > 0)) return 0;  // NaN packs as 0 too
  return static_cast<uint32_t>(c * 255 + 0.5f);
}
}  // namespace

QS_COLORf::QS_COLORf(uint32_t argb)
    : r(static_cast<float>((argb >> 16) & 0xFF) * kByteToUnit),
      g(static_cast<float>((argb >> 8) & 0xFF) * kByteToUnit),
      b(static_cast<float>(argb & 0xFF) * kByteToUnit),
      a(static_cast<float>(argb >> 24) * kByteToUnit) {}

QS_COLORf::operator uint32_t() const {
  return PackChannel(a) << 24 | PackChannel(r) << 16 | PackChannel(g) << 8 | PackChannel(b);
}

namespace TOOLS::COLORS {

QS_COLOR fFromChar(const char* text) {
  if (!text) return QS_COLOR(0u);
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  // The sign is found by hand because strtoull accepts a leading minus and returns the value
  // negated modulo 2^64.
  bool negative = *p == '-';
  errno = 0;
  unsigned long long value = std::strtoull(text, nullptr, 16);
  if (errno == ERANGE) return QS_COLOR(0xFFFFFFFFu);
  // Undo the 64-bit negation and redo it in 32 bits, as a 32-bit strtoul would.
  unsigned long long magnitude = negative ? 0ull - value : value;
  // Example: "-1" reads as 2^64 - 1, which is magnitude 1 and gives 0xFFFFFFFF; "-100000000" has
  // magnitude 2^32, so it saturates.
  if (magnitude > 0xFFFFFFFFull) return QS_COLOR(0xFFFFFFFFu);
  auto low = static_cast<uint32_t>(magnitude);
  return QS_COLOR(negative ? 0u - low : low);
}

}  // namespace TOOLS::COLORS

}  // namespace QEL
