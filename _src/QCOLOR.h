#pragma once
// Packed 32-bit colour, float colour, and reading a colour from hexadecimal text.
#include <concepts>
#include <cstdint>

namespace QEL {

// Bytes in memory: blue, green, red, alpha; read as a little-endian 32-bit value: 0xAARRGGBB.
struct QS_COLOR {
  uint8_t b, g, r, a;

  // Left unset on purpose: vertex arrays are made without filling them.
  QS_COLOR() {}
  QS_COLOR(uint32_t argb) { *this = argb; }
  QS_COLOR(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) : b(blue), g(green), r(red), a(alpha) {}

  QS_COLOR& operator=(uint32_t argb) {
    b = static_cast<uint8_t>(argb);
    g = static_cast<uint8_t>(argb >> 8);
    r = static_cast<uint8_t>(argb >> 16);
    a = static_cast<uint8_t>(argb >> 24);
    return *this;
  }
  operator uint32_t() const {
    return uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | uint32_t{b};
  }

  // Channel by channel, wrapping modulo 256.
  QS_COLOR operator+(const QS_COLOR& o) const {
    return {static_cast<uint8_t>(a + o.a), static_cast<uint8_t>(r + o.r), static_cast<uint8_t>(g + o.g),
            static_cast<uint8_t>(b + o.b)};
  }
  QS_COLOR operator-(const QS_COLOR& o) const {
    return {static_cast<uint8_t>(a - o.a), static_cast<uint8_t>(r - o.r), static_cast<uint8_t>(g - o.g),
            static_cast<uint8_t>(b - o.b)};
  }
  // The factor is taken as a byte. A template so that a plain int picks this over the built-in
  // arithmetic on the converted value.
  template <std::integral N>
  QS_COLOR operator*(N n) const {
    auto f = static_cast<uint8_t>(n);
    return {static_cast<uint8_t>(a * f), static_cast<uint8_t>(r * f), static_cast<uint8_t>(g * f),
            static_cast<uint8_t>(b * f)};
  }
  template <std::integral N>
  QS_COLOR operator/(N n) const {
    auto d = static_cast<uint8_t>(n);
    return {static_cast<uint8_t>(a / d), static_cast<uint8_t>(r / d), static_cast<uint8_t>(g / d),
            static_cast<uint8_t>(b / d)};
  }
};

static_assert(sizeof(QS_COLOR) == 4);

// Four floats, red, green, blue, alpha, each 0..1 in use; kept as they are until packed.
struct QS_COLORf {
  float r = 0, g = 0, b = 0, a = 0;

  QS_COLORf() = default;
  QS_COLORf(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  QS_COLORf(uint32_t argb);

  // Per channel: 255 from 1 up, 0 from 0 down, otherwise c x 255 + 0.5 cut toward zero.
  operator uint32_t() const;

  QS_COLORf operator+(const QS_COLORf& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  QS_COLORf operator-(const QS_COLORf& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  QS_COLORf operator*(const QS_COLORf& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  QS_COLORf& operator+=(const QS_COLORf& o) { return *this = *this + o; }
  QS_COLORf& operator-=(const QS_COLORf& o) { return *this = *this - o; }
  // Templates for the same reason as QS_COLOR's: any number picks these, not the packed value.
  template <typename N>
    requires std::integral<N> || std::floating_point<N>
  QS_COLORf operator*(N n) const {
    auto f = static_cast<float>(n);
    return {r * f, g * f, b * f, a * f};
  }
  template <typename N>
    requires std::integral<N> || std::floating_point<N>
  QS_COLORf operator/(N n) const {
    auto d = static_cast<float>(n);
    return {r / d, g / d, b / d, a / d};
  }
  template <typename N>
    requires std::integral<N> || std::floating_point<N>
  QS_COLORf& operator*=(N n) {
    return *this = *this * n;
  }
  bool operator==(const QS_COLORf& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const QS_COLORf& o) const { return !(*this == o); }
};

namespace TOOLS::COLORS {
// Hexadecimal text as the C library's strtoul reads it (white space, sign and 0x accepted), kept to
// 32 bits: a number above 0xFFFFFFFF gives 0xFFFFFFFF, a text without digits 0.
QS_COLOR fFromChar(const char* text);
}  // namespace TOOLS::COLORS

}  // namespace QEL
