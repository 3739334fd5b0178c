#pragma once
// The two kinds of number the game's own files hold, each read one way everywhere, and the running
// totals worked out from them without undefined overflow. The readers never fail: what a file holds
// beyond a kind's range is left to the caller, whose clamp depends on the file.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

// An integer: leading blanks, an optional sign and base-10 digits up to the first other character; no
// digits give 0 ("0x1A" is 0). A value beyond [low, high] gives the nearest limit.
int64_t fLeadingInteger(const char* text, int64_t low, int64_t high);

// The same within the signed 32-bit range.
inline int fLeadingInt(const char* text) {
  return static_cast<int>(
      fLeadingInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Scores, money and experience are worked out in 64 bits and stored saturated to the int they are kept
// in (money never below 0), so no value from a file or a long run wraps a total around.
inline int fSaturatedInt(int64_t value, int low = INT_MIN, int high = INT_MAX) {
  return static_cast<int>(value < low ? low : value > high ? high : value);
}

inline int64_t fSaturatedProduct(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
}

// A float cut toward zero to a whole int: beyond the range the nearest end, not a number 0.
inline int fWholeInt(double value) {
  if (!(value == value)) return 0;
  if (value <= INT_MIN) return INT_MIN;
  if (value >= INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

// A number kept within [low, high]; one that is not a number counts as 0 first.
inline float fClampNumber(float value, float low, float high) {
  if (!(value == value)) value = 0;
  return value < low ? low : value > high ? high : value;
}

// Positions and distances on the screen read from a file: kept within a few screens of the visible one, so
// that drawing at whole pixels never leaves an int.
constexpr int SCREEN_MAX_PIXELS = 4096;
inline float fScreenPixels(float value) { return fClampNumber(value, -SCREEN_MAX_PIXELS, SCREEN_MAX_PIXELS); }
inline int fScreenPixels(int value) { return std::clamp(value, -SCREEN_MAX_PIXELS, SCREEN_MAX_PIXELS); }

// "fx_params.xml" values by what they are: seconds, screen distances, counts and scale factors. Beyond
// these no effect shows anything more, and every one fits an int.
constexpr float EFFECT_MAX_SECONDS = 60;
constexpr int EFFECT_MAX_COUNT = 100;
constexpr float EFFECT_MAX_SCALE = 100;
inline float fEffectSeconds(float value) { return fClampNumber(value, 0, EFFECT_MAX_SECONDS); }
inline int fEffectCount(float value) { return static_cast<int>(fClampNumber(value, 0, EFFECT_MAX_COUNT)); }
inline float fEffectScale(float value) { return fClampNumber(value, 0, EFFECT_MAX_SCALE); }

// A decimal number: the same start, with a fraction and an exponent allowed, read in the C locale
// whatever the process's locale. Hexadecimal, "inf" and "nan" are no decimal numbers; without one the
// value is 0. A number beyond the type's range gives an infinity of its sign.
double fLeadingDecimal(const char* text);
float fLeadingDecimalFloat(const char* text);
