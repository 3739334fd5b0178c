#pragma once
// The engine's small value types: integer point, 2D and 3D float vectors.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "_src/QSTRINGS.h"

namespace QEL {

// What the value types share, written once over their components: T lists pointers to its
// components in order in T::kParts, S is the component type.
template <typename T, typename S>
class QS_COMPONENTS {
 public:
  void fSetZero() {
    for (auto part : T::kParts) self().*part = 0;
  }
  // Component i; any other index gives 0.
  S operator[](int i) const {
    return i >= 0 && i < static_cast<int>(std::size(T::kParts)) ? self().*T::kParts[i] : S(0);
  }
  // True when x and y are both 0 (z is not looked at).
  bool operator!() const { return self().x == 0 && self().y == 0; }

  friend T operator-(T a) {
    for (auto part : T::kParts) a.*part = -(a.*part);
    return a;
  }
  friend T operator+(const T& a, const T& b) { return Zip(a, b, std::plus<S>()); }
  friend T operator-(const T& a, const T& b) { return Zip(a, b, std::minus<S>()); }
  friend T operator*(const T& a, const T& b) { return Zip(a, b, std::multiplies<S>()); }
  // Integer division truncates toward zero.
  friend T operator/(const T& a, const T& b) { return Zip(a, b, std::divides<S>()); }
  friend T operator+(const T& a, S v) { return a + T(v); }
  friend T operator-(const T& a, S v) { return a - T(v); }
  friend T operator*(const T& a, S v) { return a * T(v); }
  friend T operator/(const T& a, S v) { return a / T(v); }
  friend T& operator+=(T& a, const T& b) { return a = a + b; }
  friend T& operator-=(T& a, const T& b) { return a = a - b; }
  friend T& operator*=(T& a, const T& b) { return a = a * b; }
  friend T& operator/=(T& a, const T& b) { return a = a / b; }
  friend T& operator+=(T& a, S v) { return a = a + v; }
  friend T& operator-=(T& a, S v) { return a = a - v; }
  friend T& operator*=(T& a, S v) { return a = a * v; }
  friend T& operator/=(T& a, S v) { return a = a / v; }

  friend bool operator==(const T& a, const T& b) {
    for (auto part : T::kParts)
      if (a.*part != b.*part) return false;
    return true;
  }
  // Ordered by length (vectors) or by x + y (points).
  friend bool operator<(const T& a, const T& b) { return Measure(a) < Measure(b); }
  friend bool operator>(const T& a, const T& b) { return Measure(a) > Measure(b); }
  friend bool operator<=(const T& a, const T& b) { return Measure(a) <= Measure(b); }
  friend bool operator>=(const T& a, const T& b) { return Measure(a) >= Measure(b); }

  // Vectors compare their length with a whole number.
  friend bool operator==(const T& a, int v)
    requires std::floating_point<S>
  {
    return a.fLength() == static_cast<S>(v);
  }
  friend bool operator<(const T& a, int v)
    requires std::floating_point<S>
  {
    return a.fLength() < static_cast<S>(v);
  }
  friend bool operator>(const T& a, int v)
    requires std::floating_point<S>
  {
    return a.fLength() > static_cast<S>(v);
  }
  friend bool operator<=(const T& a, int v)
    requires std::floating_point<S>
  {
    return a.fLength() <= static_cast<S>(v);
  }
  friend bool operator>=(const T& a, int v)
    requires std::floating_point<S>
  {
    return a.fLength() >= static_cast<S>(v);
  }

  S fLength() const
    requires std::floating_point<S>
  {
    return std::sqrt(fUnsquaredLenght());
  }
  // The squared length (the name is spelled so).
  S fUnsquaredLenght() const
    requires std::floating_point<S>
  {
    S sum = 0;
    for (auto part : T::kParts) sum += self().*part * self().*part;
    return sum;
  }
  // Scales to length 1 and returns the old length; a zero vector stays and gives 0.
  S fNormalize()
    requires std::floating_point<S>
  {
    S length = fLength();
    if (length == 0) return 0;
    for (auto part : T::kParts) self().*part /= length;
    return length;
  }
  S fMin() const
    requires std::floating_point<S>
  {
    S m = self().x;
    for (auto part : T::kParts) m = self().*part < m ? self().*part : m;
    return m;
  }
  S fMax() const
    requires std::floating_point<S>
  {
    S m = self().x;
    for (auto part : T::kParts) m = self().*part > m ? self().*part : m;
    return m;
  }

  // Text form: every component with precision 3, "%.*i" or "%.*f", single blanks between, in one
  // static buffer of 128 bytes per type that the next call for the same type overwrites.
  const char* c_str() const {
    static char text[128];
    size_t used = 0;
    for (auto part : T::kParts) {
      if (used >= sizeof text - 1) break;
      const char* gap = used ? " " : "";
      int n = 0;
      if constexpr (std::integral<S>)
        n = std::snprintf(text + used, sizeof text - used, "%s%.*i", gap, 3, self().*part);
      else
        n = std::snprintf(text + used, sizeof text - used, "%s%.*f", gap, 3, static_cast<double>(self().*part));
      used += n > 0 ? static_cast<size_t>(n) : 0;
    }
    return text;
  }
  // Reads the text form: split at every single blank, one number per component read with atoi or
  // atof (a piece without a number gives 0); with too few pieces nothing changes.
  void by_str(const std::string& text) {
    auto pieces = TOOLS::STRINGS::fParseString(text, ' ', true);
    if (pieces.size() < std::size(T::kParts)) return;
    size_t i = 0;
    for (auto part : T::kParts) {
      const char* piece = pieces[i++].c_str();
      if constexpr (std::integral<S>)
        self().*part = std::atoi(piece);
      else
        self().*part = static_cast<S>(std::atof(piece));
    }
  }

 private:
  T& self() { return static_cast<T&>(*this); }
  const T& self() const { return static_cast<const T&>(*this); }

  template <typename F>
  static T Zip(T a, const T& b, F f) {
    for (auto part : T::kParts) a.*part = f(a.*part, b.*part);
    return a;
  }
  static auto Measure(const T& a) {
    if constexpr (std::integral<S>)
      return a.x + a.y;
    else
      return a.fLength();
  }
};

struct QS_POINT : QS_COMPONENTS<QS_POINT, int32_t> {
  int32_t x = 0;
  int32_t y = 0;
  static constexpr int32_t QS_POINT::*kParts[] = {&QS_POINT::x, &QS_POINT::y};

  QS_POINT() = default;
  explicit QS_POINT(int32_t v) : x(v), y(v) {}
  QS_POINT(int32_t px, int32_t py) : x(px), y(py) {}
  QS_POINT& operator=(int32_t v) { return *this = QS_POINT(v); }

  void fSet(int32_t px, int32_t py) { x = px, y = py; }

  // Distance to (px, py), as TOOLS::MATH::fDistance over integers.
  float fDistance(int32_t px, int32_t py) const;
  // The distance between two points cut to a whole number.
  static int32_t fDistance(const QS_POINT& a, const QS_POINT& b);
};

struct QS_VECTOR2 : QS_COMPONENTS<QS_VECTOR2, float> {
  float x = 0;
  float y = 0;
  static constexpr float QS_VECTOR2::*kParts[] = {&QS_VECTOR2::x, &QS_VECTOR2::y};

  QS_VECTOR2() = default;
  explicit QS_VECTOR2(float v) : x(v), y(v) {}
  QS_VECTOR2(float px, float py) : x(px), y(py) {}
  QS_VECTOR2& operator=(float v) { return *this = QS_VECTOR2(v); }

  void fSet(float px, float py) { x = px, y = py; }
  void fMove(const QS_VECTOR2& d) { *this += d; }
  void fMove(float dx, float dy) { x += dx, y += dy; }
  // Turned a quarter turn: (-y, x).
  QS_VECTOR2 fSkew() const { return {-y, x}; }
  // Angle from the positive x axis in [0, 2 pi); 0 for the zero vector.
  float fAngleX() const;

  // The turn from a to b in (0, 2 pi]: equal directions give 2 pi, as does a zero vector.
  static float fAngleBetween(const QS_VECTOR2& a, const QS_VECTOR2& b);
  static float fDistance(const QS_VECTOR2& a, const QS_VECTOR2& b) { return (a - b).fLength(); }
  static float qDotProduct(const QS_VECTOR2& a, const QS_VECTOR2& b) { return a.x * b.x + a.y * b.y; }
};

struct QS_VECTOR3 : QS_COMPONENTS<QS_VECTOR3, float> {
  float x = 0;
  float y = 0;
  float z = 0;
  static constexpr float QS_VECTOR3::*kParts[] = {&QS_VECTOR3::x, &QS_VECTOR3::y, &QS_VECTOR3::z};

  QS_VECTOR3() = default;
  explicit QS_VECTOR3(float v) : x(v), y(v), z(v) {}
  QS_VECTOR3(float px, float py, float pz) : x(px), y(py), z(pz) {}
  QS_VECTOR3& operator=(float v) { return *this = QS_VECTOR3(v); }

  void fSet(float px, float py, float pz) { x = px, y = py, z = pz; }
  // x and y turned a quarter turn, z kept.
  QS_VECTOR3 fSkew() const { return {-y, x, z}; }

  static float qDotProduct(const QS_VECTOR3& a, const QS_VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static QS_VECTOR3 qCrossProduct(const QS_VECTOR3& a, const QS_VECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // The difference of the two lengths, | |a| - |b| |, not the length of a - b.
  static float fDistance(const QS_VECTOR3& a, const QS_VECTOR3& b) { return std::fabs(a.fLength() - b.fLength()); }
  static float fAngleBetween(const QS_VECTOR3& a, const QS_VECTOR3& b);
};

static_assert(sizeof(QS_POINT) == 8 && sizeof(QS_VECTOR2) == 8 && sizeof(QS_VECTOR3) == 12);

}  // namespace QEL
