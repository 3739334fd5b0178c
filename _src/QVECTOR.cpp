#include "_src/QVECTOR.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "_src/QCONSTS.h"
#include "_src/QSTRINGS.h"

namespace QEL {

namespace {

constexpr int kTextPrecision = 3;

// Pieces of a text form, split at every single blank.
std::vector<std::string> TextPieces(const std::string& text) {
  return TOOLS::STRINGS::fParseString(text, ' ', true);
}

// acos of a cosine that rounding may have pushed just outside [-1, 1].
float SafeAcos(float cosine) { return std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))); }

}  // namespace

// ---- QS_POINT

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

const char* QS_POINT::c_str() const {
  static char text[128];
  std::snprintf(text, sizeof text, "%.*i %.*i", kTextPrecision, x, kTextPrecision, y);
  return text;
}

void QS_POINT::by_str(const std::string& text) {
  auto pieces = TextPieces(text);
  if (pieces.size() < 2) return;
  x = std::atoi(pieces[0].c_str());
  y = std::atoi(pieces[1].c_str());
}

// ---- QS_VECTOR2

float QS_VECTOR2::fLength() const { return std::sqrt(x * x + y * y); }

float QS_VECTOR2::fNormalize() {
  float length = fLength();
  if (length == 0) return 0;
  x /= length;
  y /= length;
  return length;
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
  float t = SafeAcos((a.x * b.x + a.y * b.y) / p);
  float c = a.x * b.y - a.y * b.x;
  return c > 0 ? t : sf2PI - t;
}

const char* QS_VECTOR2::c_str() const {
  static char text[128];
  std::snprintf(text, sizeof text, "%.*f %.*f", kTextPrecision, x, kTextPrecision, y);
  return text;
}

void QS_VECTOR2::by_str(const std::string& text) {
  auto pieces = TextPieces(text);
  if (pieces.size() < 2) return;
  x = static_cast<float>(std::atof(pieces[0].c_str()));
  y = static_cast<float>(std::atof(pieces[1].c_str()));
}

// ---- QS_VECTOR3

float QS_VECTOR3::fMin() const { return std::fmin(x, std::fmin(y, z)); }

float QS_VECTOR3::fMax() const { return std::fmax(x, std::fmax(y, z)); }

float QS_VECTOR3::fLength() const { return std::sqrt(x * x + y * y + z * z); }

float QS_VECTOR3::fNormalize() {
  float length = fLength();
  if (length == 0) return 0;
  x /= length;
  y /= length;
  z /= length;
  return length;
}

float QS_VECTOR3::fDistance(const QS_VECTOR3& a, const QS_VECTOR3& b) {
  return std::fabs(a.fLength() - b.fLength());
}

float QS_VECTOR3::fAngleBetween(const QS_VECTOR3& a, const QS_VECTOR3& b) {
  float p = a.fLength() * b.fLength();
  if (p == 0) return sf2PI;  // no direction to measure from; the same answer as the 2D form
  float t = SafeAcos(qDotProduct(a, b) / p);
  float s = a.x * b.y * a.z - a.y * b.x * b.z;
  return s > 0 ? t : sf2PI - t;
}

const char* QS_VECTOR3::c_str() const {
  static char text[128];
  std::snprintf(text, sizeof text, "%.*f %.*f %.*f", kTextPrecision, x, kTextPrecision, y, kTextPrecision, z);
  return text;
}

void QS_VECTOR3::by_str(const std::string& text) {
  auto pieces = TextPieces(text);
  if (pieces.size() < 3) return;
  x = static_cast<float>(std::atof(pieces[0].c_str()));
  y = static_cast<float>(std::atof(pieces[1].c_str()));
  z = static_cast<float>(std::atof(pieces[2].c_str()));
}

}  // namespace QEL
