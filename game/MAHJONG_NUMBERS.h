#pragma once
// The two kinds of number the game's own files hold, each read one way everywhere. The readers never
// fail: what a file holds beyond a kind's range is left to the caller, whose clamp depends on the file.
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

// A decimal number: the same start, with a fraction and an exponent allowed, read in the C locale
// whatever the process's locale. Hexadecimal, "inf" and "nan" are no decimal numbers; without one the
// value is 0. A number beyond the type's range gives an infinity of its sign.
double fLeadingDecimal(const char* text);
float fLeadingDecimalFloat(const char* text);
