#pragma once
// The engine's small value types: integer point, 2D and 3D float vectors.
#include <cstdint>
#include <string>

namespace QEL {

// Text forms: `c_str` writes into one static buffer per type, overwritten by the next call for that
// type; `by_str` reads the same form back and leaves the value unchanged when too few numbers are given.

struct QS_POINT {
  int32_t x = 0;
  int32_t y = 0;

  QS_POINT() = default;
  explicit QS_POINT(int32_t v) : x(v), y(v) {}
  QS_POINT(int32_t px, int32_t py) : x(px), y(py) {}

  void fSetZero() { x = y = 0; }
  void fSet(int32_t px, int32_t py) { x = px, y = py; }
  int32_t operator[](int i) const { return i == 0 ? x : i == 1 ? y : 0; }

  QS_POINT& operator=(int32_t v) { x = y = v; return *this; }
  QS_POINT operator-() const { return {-x, -y}; }
  QS_POINT operator+(const QS_POINT& o) const { return {x + o.x, y + o.y}; }
  QS_POINT operator-(const QS_POINT& o) const { return {x - o.x, y - o.y}; }
  QS_POINT operator*(const QS_POINT& o) const { return {x * o.x, y * o.y}; }
  QS_POINT operator/(const QS_POINT& o) const { return {x / o.x, y / o.y}; }
  QS_POINT operator+(int32_t v) const { return {x + v, y + v}; }
  QS_POINT operator-(int32_t v) const { return {x - v, y - v}; }
  QS_POINT operator*(int32_t v) const { return {x * v, y * v}; }
  QS_POINT operator/(int32_t v) const { return {x / v, y / v}; }
  QS_POINT& operator+=(const QS_POINT& o) { return *this = *this + o; }
  QS_POINT& operator-=(const QS_POINT& o) { return *this = *this - o; }
  QS_POINT& operator*=(const QS_POINT& o) { return *this = *this * o; }
  QS_POINT& operator/=(const QS_POINT& o) { return *this = *this / o; }
  QS_POINT& operator+=(int32_t v) { return *this = *this + v; }
  QS_POINT& operator-=(int32_t v) { return *this = *this - v; }
  QS_POINT& operator*=(int32_t v) { return *this = *this * v; }
  QS_POINT& operator/=(int32_t v) { return *this = *this / v; }

  bool operator==(const QS_POINT& o) const { return x == o.x && y == o.y; }
  bool operator!=(const QS_POINT& o) const { return !(*this == o); }
  // Points order by the sum of their coordinates.
  bool operator>(const QS_POINT& o) const { return x + y > o.x + o.y; }
  bool operator<(const QS_POINT& o) const { return x + y < o.x + o.y; }
  bool operator>=(const QS_POINT& o) const { return x + y >= o.x + o.y; }
  bool operator<=(const QS_POINT& o) const { return x + y <= o.x + o.y; }
  bool operator!() const { return x == 0 && y == 0; }

  // Distance to (px, py), as TOOLS::MATH::fDistance over integers.
  float fDistance(int32_t px, int32_t py) const;
  // The distance between two points cut to a whole number.
  static int32_t fDistance(const QS_POINT& a, const QS_POINT& b);

  const char* c_str() const;  // "%.*i %.*i" with precision 3: (5, -12) -> "005 -012"
  void by_str(const std::string& text);
};

struct QS_VECTOR2 {
  float x = 0;
  float y = 0;

  QS_VECTOR2() = default;
  explicit QS_VECTOR2(float v) : x(v), y(v) {}
  QS_VECTOR2(float px, float py) : x(px), y(py) {}

  void fSetZero() { x = y = 0; }
  void fSet(float px, float py) { x = px, y = py; }
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : 0.0f; }

  QS_VECTOR2& operator=(float v) { x = y = v; return *this; }
  QS_VECTOR2 operator-() const { return {-x, -y}; }
  QS_VECTOR2 operator+(const QS_VECTOR2& o) const { return {x + o.x, y + o.y}; }
  QS_VECTOR2 operator-(const QS_VECTOR2& o) const { return {x - o.x, y - o.y}; }
  QS_VECTOR2 operator*(const QS_VECTOR2& o) const { return {x * o.x, y * o.y}; }
  QS_VECTOR2 operator/(const QS_VECTOR2& o) const { return {x / o.x, y / o.y}; }
  QS_VECTOR2 operator+(float v) const { return {x + v, y + v}; }
  QS_VECTOR2 operator-(float v) const { return {x - v, y - v}; }
  QS_VECTOR2 operator*(float v) const { return {x * v, y * v}; }
  QS_VECTOR2 operator/(float v) const { return {x / v, y / v}; }
  QS_VECTOR2& operator+=(const QS_VECTOR2& o) { return *this = *this + o; }
  QS_VECTOR2& operator-=(const QS_VECTOR2& o) { return *this = *this - o; }
  QS_VECTOR2& operator*=(const QS_VECTOR2& o) { return *this = *this * o; }
  QS_VECTOR2& operator/=(const QS_VECTOR2& o) { return *this = *this / o; }
  QS_VECTOR2& operator+=(float v) { return *this = *this + v; }
  QS_VECTOR2& operator-=(float v) { return *this = *this - v; }
  QS_VECTOR2& operator*=(float v) { return *this = *this * v; }
  QS_VECTOR2& operator/=(float v) { return *this = *this / v; }

  bool operator==(const QS_VECTOR2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const QS_VECTOR2& o) const { return !(*this == o); }
  // Vectors order by length, and compare with a number by length.
  bool operator>(const QS_VECTOR2& o) const { return fLength() > o.fLength(); }
  bool operator<(const QS_VECTOR2& o) const { return fLength() < o.fLength(); }
  bool operator>=(const QS_VECTOR2& o) const { return fLength() >= o.fLength(); }
  bool operator<=(const QS_VECTOR2& o) const { return fLength() <= o.fLength(); }
  bool operator==(int v) const { return fLength() == static_cast<float>(v); }
  bool operator!=(int v) const { return fLength() != static_cast<float>(v); }
  bool operator>(int v) const { return fLength() > static_cast<float>(v); }
  bool operator<(int v) const { return fLength() < static_cast<float>(v); }
  bool operator>=(int v) const { return fLength() >= static_cast<float>(v); }
  bool operator<=(int v) const { return fLength() <= static_cast<float>(v); }
  bool operator!() const { return x == 0 && y == 0; }

  void fMove(const QS_VECTOR2& d) { x += d.x, y += d.y; }
  void fMove(float dx, float dy) { x += dx, y += dy; }
  float fMin() const { return x < y ? x : y; }
  float fMax() const { return x > y ? x : y; }
  float fLength() const;
  float fUnsquaredLenght() const { return x * x + y * y; }
  // Scales to length 1 and returns the old length; a zero vector stays and gives 0.
  float fNormalize();
  QS_VECTOR2 fSkew() const { return {-y, x}; }
  // Angle from the positive x axis in [0, 2 pi); 0 for the zero vector.
  float fAngleX() const;

  // The turn from a to b in (0, 2 pi]: equal directions give 2 pi, as does a zero vector.
  static float fAngleBetween(const QS_VECTOR2& a, const QS_VECTOR2& b);
  static float fDistance(const QS_VECTOR2& a, const QS_VECTOR2& b) { return (a - b).fLength(); }
  static float qDotProduct(const QS_VECTOR2& a, const QS_VECTOR2& b) { return a.x * b.x + a.y * b.y; }

  const char* c_str() const;  // "%.*f %.*f" with precision 3
  void by_str(const std::string& text);
};

struct QS_VECTOR3 {
  float x = 0;
  float y = 0;
  float z = 0;

  QS_VECTOR3() = default;
  explicit QS_VECTOR3(float v) : x(v), y(v), z(v) {}
  QS_VECTOR3(float px, float py, float pz) : x(px), y(py), z(pz) {}

  void fSetZero() { x = y = z = 0; }
  void fSet(float px, float py, float pz) { x = px, y = py, z = pz; }
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : 0.0f; }

  QS_VECTOR3& operator=(float v) { x = y = z = v; return *this; }
  QS_VECTOR3 operator-() const { return {-x, -y, -z}; }
  QS_VECTOR3 operator+(const QS_VECTOR3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  QS_VECTOR3 operator-(const QS_VECTOR3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  QS_VECTOR3 operator*(const QS_VECTOR3& o) const { return {x * o.x, y * o.y, z * o.z}; }
  QS_VECTOR3 operator/(const QS_VECTOR3& o) const { return {x / o.x, y / o.y, z / o.z}; }
  QS_VECTOR3 operator+(float v) const { return {x + v, y + v, z + v}; }
  QS_VECTOR3 operator-(float v) const { return {x - v, y - v, z - v}; }
  QS_VECTOR3 operator*(float v) const { return {x * v, y * v, z * v}; }
  QS_VECTOR3 operator/(float v) const { return {x / v, y / v, z / v}; }
  QS_VECTOR3& operator+=(const QS_VECTOR3& o) { return *this = *this + o; }
  QS_VECTOR3& operator-=(const QS_VECTOR3& o) { return *this = *this - o; }
  QS_VECTOR3& operator*=(const QS_VECTOR3& o) { return *this = *this * o; }
  QS_VECTOR3& operator/=(const QS_VECTOR3& o) { return *this = *this / o; }
  QS_VECTOR3& operator+=(float v) { return *this = *this + v; }
  QS_VECTOR3& operator-=(float v) { return *this = *this - v; }
  QS_VECTOR3& operator*=(float v) { return *this = *this * v; }
  QS_VECTOR3& operator/=(float v) { return *this = *this / v; }

  bool operator==(const QS_VECTOR3& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const QS_VECTOR3& o) const { return !(*this == o); }
  bool operator>(const QS_VECTOR3& o) const { return fLength() > o.fLength(); }
  bool operator<(const QS_VECTOR3& o) const { return fLength() < o.fLength(); }
  bool operator>=(const QS_VECTOR3& o) const { return fLength() >= o.fLength(); }
  bool operator<=(const QS_VECTOR3& o) const { return fLength() <= o.fLength(); }
  bool operator==(int v) const { return fLength() == static_cast<float>(v); }
  bool operator!=(int v) const { return fLength() != static_cast<float>(v); }
  bool operator>(int v) const { return fLength() > static_cast<float>(v); }
  bool operator<(int v) const { return fLength() < static_cast<float>(v); }
  bool operator>=(int v) const { return fLength() >= static_cast<float>(v); }
  bool operator<=(int v) const { return fLength() <= static_cast<float>(v); }
  // Looks at x and y only.
  bool operator!() const { return x == 0 && y == 0; }

  float fMin() const;
  float fMax() const;
  float fLength() const;
  float fUnsquaredLenght() const { return x * x + y * y + z * z; }
  float fNormalize();
  // x and y turned a quarter turn, z kept.
  QS_VECTOR3 fSkew() const { return {-y, x, z}; }

  static float qDotProduct(const QS_VECTOR3& a, const QS_VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static QS_VECTOR3 qCrossProduct(const QS_VECTOR3& a, const QS_VECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // The difference of the two lengths, | |a| - |b| |, not the length of a - b.
  static float fDistance(const QS_VECTOR3& a, const QS_VECTOR3& b);
  static float fAngleBetween(const QS_VECTOR3& a, const QS_VECTOR3& b);

  const char* c_str() const;  // "%.*f %.*f %.*f" with precision 3
  void by_str(const std::string& text);
};

}  // namespace QEL
