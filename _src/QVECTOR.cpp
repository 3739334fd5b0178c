#include "_src/QVECTOR.h"

#include <cmath>

#include "_src/QCONSTS.h"

namespace QEL {

namespace {
// acos of a cosine that rounding may have pushed just outside [-1, 1].
float SafeAcos(float cosine) { return std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))); }
}  // namespace

float QS_POINT::fDistance(int32_t px, int32_t py) const {
  // The sum is formed in 32 bits, as the engine's integer distance does.
  int64_t dx = static_cast<int64_t>(x) - px;
  int64_t dy = static_cast<int64_t>(y) - py;
  auto sum = static_cast<int32_t>(static_cast<uint32_t>(dx * dx + dy * dy));
  return std::sqrt(static_cast<float>(sum));
}

int32_t QS_POINT::fDistance(const QS_POINT& a, const QS_POINT& b) {
  return static_cast<int32_t>(a.fDistance(b.x, b.y));
}

float QS_VECTOR2::fAngleX() const {
  if (x > 0) {
    float a = std::atan(y / x);
    return y >= 0 ? a : a + sf2PI;
  }
  if (x < 0) return std::atan(y / x) + sfPI;
  if (y > 0) return sfPI2;
  if (y < 0) return sfPI + sfPI2;
  return 0;
}

float QS_VECTOR2::fAngleBetween(const QS_VECTOR2& a, const QS_VECTOR2& b) {
  float p = a.fLength() * b.fLength();
  if (p == 0) return sf2PI;
  float t = SafeAcos(qDotProduct(a, b) / p);
  float c = a.x * b.y - a.y * b.x;
  return c > 0 ? t : sf2PI - t;
}

float QS_VECTOR3::fAngleBetween(const QS_VECTOR3& a, const QS_VECTOR3& b) {
  float p = a.fLength() * b.fLength();
  if (p == 0) return sf2PI;  // no direction to measure from; the same answer as the 2D form
  float t = SafeAcos(qDotProduct(a, b) / p);
  float s = a.x * b.y * a.z - a.y * b.x * b.z;
  return s > 0 ? t : sf2PI - t;
}

}  // namespace QEL
