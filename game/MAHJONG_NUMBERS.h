#pragma once
// Numbers read from the game's own XML files as C's atoi would read them, without undefined overflow.
#include <cerrno>
#include <climits>
#include <cstdlib>

// The leading decimal number of `text` (blanks and a sign allowed), clamped to int; 0 when there is none.
inline int fLeadingInt(const char* text) {
  errno = 0;
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX || (errno == ERANGE && value > 0)) return INT_MAX;
  if (value < INT_MIN || (errno == ERANGE && value < 0)) return INT_MIN;
  return static_cast<int>(value);
}
