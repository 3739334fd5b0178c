/*
 * Parses numbers from the game's files without the process locale. Integers are read digit by
 * digit, with saturation and a clamp. Decimals are read by first cutting the longest decimal
 * prefix, then passing it to strtod_l or strtof_l in a C locale built once.
 */
#include "game/MAHJONG_NUMBERS.h"

#include <algorithm>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// Space, and tab through carriage return.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the start of the text; empty when there is none.
std::string DecimalPrefix(const char* text) {
  while (IsBlank(*text)) ++text;
  const char* start = text;
  if (*text == '-' || *text == '+') ++text;
  const char* digits = text;
  while (IsDigit(*text)) ++text;
  // A digit is needed on either side of the point: ".5" reads, but "." and "-" give nothing.
  bool any = text != digits;
  if (*text == '.') {
    const char* fraction = ++text;
    while (IsDigit(*text)) ++text;
    any = any || text != fraction;
  }
  if (!any) return {};
  // The exponent is taken only when a digit follows, so "1e" reads as "1".
  if (*text == 'e' || *text == 'E') {
    const char* exponent = text + 1;
    if (*exponent == '-' || *exponent == '+') ++exponent;
    if (IsDigit(*exponent)) {
      text = exponent;
      while (IsDigit(*text)) ++text;
    }
  }
  return std::string(start, text);
}

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

int64_t fLeadingInteger(const char* text, int64_t low, int64_t high) {
  if (!text) return std::clamp<int64_t>(0, low, high);
  while (IsBlank(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  for (; IsDigit(*text); ++text) {
    // Past the limits every further digit changes nothing.
    if (value <= std::numeric_limits<int64_t>::max() / 10 - 10) value = value * 10 + (*text - '0');
  }
  if (negative) value = -value;
  return std::clamp(value, low, high);
}

double fLeadingDecimal(const char* text) {
  const std::string number = DecimalPrefix(text ? text : "");
  return number.empty() ? 0.0 : strtod_l(number.c_str(), nullptr, CLocale());
}

float fLeadingDecimalFloat(const char* text) {
  const std::string number = DecimalPrefix(text ? text : "");
  return number.empty() ? 0.0f : strtof_l(number.c_str(), nullptr, CLocale());
}
