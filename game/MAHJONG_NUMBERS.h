#pragma once
// Numbers of the game's own files and its running totals: read as C's atoi would read them, and summed
// without undefined overflow.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

// The leading decimal number of `text` (blanks and a sign allowed), clamped to int; 0 when there is none.
inline int fLeadingInt(const char* text) {
  errno = 0;
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX || (errno == ERANGE && value > 0)) return INT_MAX;
  if (value < INT_MIN || (errno == ERANGE && value < 0)) return INT_MIN;
  return static_cast<int>(value);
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
