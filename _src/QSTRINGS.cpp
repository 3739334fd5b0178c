/*
 * Number and hex conversion, byte-wise and UTF-8 conversion between narrow and wide text, small
 * edits on std::string, splitting, and a bounded wide-text formatter. The formatter walks the
 * format once and sends every character through a WideWriter that refuses writes past the buffer
 * limit, so each branch can write freely and the main loop ends as soon as the buffer fills. Both
 * UTF-8 directions share IsScalarValue and kReplacement, so bad input maps to U+FFFD the same way
 * each way.
 */
#include "_src/QSTRINGS.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <sstream>

namespace QEL::TOOLS::STRINGS {

// A default wide stream gives the float its six-significant-digit form, where std::to_wstring
// would print six fixed decimals.
std::wstring fNumberToWString(float value) {
  std::wostringstream out;
  out << value;
  return out.str();
}

std::wstring fNumberToWString(int value) { return std::to_wstring(value); }

std::wstring fNumberToWString(unsigned value) { return std::to_wstring(value); }

std::string fNumberToString(int value) { return std::to_string(value); }

std::wstring fHexToWString(unsigned long value) {
  std::wostringstream out;
  out << std::hex << value;
  return out.str();
}

namespace {
// The value of one hex digit in either case, or -1, which tells the callers to stop reading.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

uint32_t fStringToHex(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  // The 0x is skipped only when a hex digit follows it, so "0x" or "0xG" is read as the single
  // digit 0 and gives 0.
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigit(text[i + 2]) >= 0)
    i += 2;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    int d = HexDigit(text[i]);
    if (d < 0) break;
    value = value * 16 + static_cast<uint64_t>(d);
    // Checked after every digit in 64 bits, so the value never exceeds 0xFFFFFFFF * 16 + 15 before
    // the cap returns; "  1F" gives 31, and "100000000" gives 0xFFFFFFFF.
    if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  }
  return static_cast<uint32_t>(value);
}

std::wstring fStringToWString(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    // A signed byte widened into a 16-bit character: the high byte is all ones for 0x80..0xFF.
    auto byte = static_cast<unsigned char>(text[i]);
    wide[i] = static_cast<wchar_t>(byte < 0x80 ? byte : 0xFF00u | byte);
  }
  return wide;
}

std::string fWStringToString(const std::wstring& text) {
  std::string narrow(text.size(), '\0');
  // Undoes fStringToWString for every byte: 0xFFE9 masks back to 0xE9.
  for (size_t i = 0; i < text.size(); ++i) narrow[i] = static_cast<char>(text[i] & 0xFF);
  return narrow;
}

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }
}  // namespace

std::string fWStringToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t w : text) {
    auto c = static_cast<char32_t>(w);
    // Surrogate pairs are not combined: each half is a surrogate code unit on its own and becomes
    // U+FFFD.
    if (!IsScalarValue(c)) c = kReplacement;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // Example: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::wstring fUtf8ToWString(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte sets the length; continuation bytes (0x80 to 0xBF) and 0xF8 and above give 0,
    // which marks the byte invalid.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length != 0 && i + length <= text.size();
    // Trace C3 A9: the lead keeps 0x03, the next byte adds 0x29, so c = 0xC0 | 0x29 = 0xE9.
    for (size_t k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not valid UTF-8 either.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // kShortest is indexed only while valid holds, so length is 1 to 4 there; C0 80 decodes to 0,
    // below 0x80, and is rejected.
    if (valid && (c < kShortest[length] || !IsScalarValue(c))) valid = false;
    if (!valid) {
      out.push_back(static_cast<wchar_t>(kReplacement));
      // A bad sequence costs one U+FFFD and one byte, so the bytes after a broken lead are tried
      // again as leads of their own.
      ++i;
      continue;
    }
    out.push_back(static_cast<wchar_t>(c));
    i += length;
  }
  return out;
}

// Counts only the space character, not tabs or other white space.
int fGetSpaseCount(const std::string& text) {
  int count = 0;
  for (char c : text)
    if (c == ' ') ++count;
  return count;
}

void fReplaceSlash(std::string& text) {
  for (char& c : text)
    if (c == '\\') c = '/';
}

void fReplaceStrings(std::string& text, const std::string& what, const std::string& with) {
  // An empty `what` would match at every position without moving on, so it changes nothing.
  if (what.empty()) return;
  size_t at = 0;
  while ((at = text.find(what, at)) != std::string::npos) {
    text.replace(at, what.size(), with);
    // Resuming after the inserted text keeps a `with` that contains `what` from matching again:
    // "a" to "aa" in "aa" gives "aaaa" and ends.
    at += with.size();
  }
}

std::vector<std::string> fParseString(std::string text, char separator, bool drop) {
  std::vector<std::string> pieces;
  fParseString(std::move(text), separator, &pieces, drop);
  return pieces;
}

void fParseString(std::string text, char separator, std::vector<std::string>* pieces, bool drop) {
  size_t start = 0;
  // A separator as the last character moves start to the size and ends the loop, so no empty piece
  // follows it.
  while (start < text.size()) {
    size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      pieces->push_back(text.substr(start));
      return;
    }
    // Trace "a,,b": with drop "a", "", "b"; without drop "a,", ",", "b".
    pieces->push_back(text.substr(start, at - start + (drop ? 0 : 1)));
    start = at + 1;
  }
}

}  // namespace QEL::TOOLS::STRINGS

namespace QEL {

namespace {

// Writes characters into a buffer of `size`, keeping room for the terminator.
class WideWriter {
 public:
  // Writes the terminator at once, so an early return still leaves terminated text; size must be
  // at least 1, which qStringFormatV checks.
  WideWriter(wchar_t* buffer, size_t size) : m_buffer(buffer), m_limit(size - 1) { m_buffer[0] = L'\0'; }
  bool full() const { return m_count >= m_limit; }
  // Fails once m_limit characters are stored; the formatter ignores the result and relies on
  // full() in its main loop.
  bool put(wchar_t c) {
    if (full()) return false;
    m_buffer[m_count++] = c;
    return true;
  }
  bool put(const wchar_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
      if (!put(text[i])) return false;
    return true;
  }
  bool pad(wchar_t c, size_t count) {
    for (size_t i = 0; i < count; ++i)
      if (!put(c)) return false;
    return true;
  }
  // m_count never exceeds m_limit, which is size - 1, so the terminator lands inside the buffer.
  int finish() {
    m_buffer[m_count] = L'\0';
    return static_cast<int>(m_count);
  }

 private:
  wchar_t* m_buffer;
  size_t m_limit;
  size_t m_count = 0;
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Width and precision beyond this can never fit a buffer; capping keeps the arithmetic in range.
constexpr size_t kWidthCap = 1u << 24;

}  // namespace

// Handles one leading 0, a width, a precision that is skipped here, and one l; the precision
// matters only to %f, which hands the written conversion to snprintf.
int qStringFormatV(wchar_t* buffer, size_t size, const wchar_t* format, va_list args) {
  if (size == 0 || !format) return 0;
  WideWriter out(buffer, size);
  const wchar_t* p = format;
  while (*p && !out.full()) {
    if (*p != L'%') {
      out.put(*p++);
      continue;
    }
    // Keeps the position of the '%' so %f can copy the whole conversion text.
    const wchar_t* conversion = p++;
    if (*p == L'%') {
      out.put(L'%');
      ++p;
      continue;
    }
    bool zero = false;
    if (*p == L'0') {
      zero = true;
      ++p;
    }
    size_t width = 0;
    // Capped after every digit, so a long run of digits cannot overflow size_t.
    for (; IsDigit(*p); ++p) width = std::min(kWidthCap, width * 10 + static_cast<size_t>(*p - L'0'));
    if (*p == L'.')
      for (++p; IsDigit(*p); ++p) {
      }
    if (*p == L'l') ++p;

    switch (*p) {
      case L'\0':  // an unfinished conversion at the end is dropped
        break;
      case L's': {
        const wchar_t* text = va_arg(args, const wchar_t*);
        if (!text) {
          // The characters written so far stay terminated in the buffer, but the count returned is
          // 0.
          out.finish();
          return 0;
        }
        size_t length = std::wcslen(text);
        // Right-aligned with spaces; the 0 flag has no effect on %s.
        if (width > length) out.pad(L' ', width - length);
        out.put(text, length);
        ++p;
        break;
      }
      case L'd':
      case L'i': {
        // Read as int and widened, so negating the smallest int still fits.
        long long value = va_arg(args, int);
        bool negative = value < 0;
        std::wstring digits = std::to_wstring(negative ? -value : value);
        size_t length = digits.size() + (negative ? 1 : 0);
        size_t fill = width > length ? width - length : 0;
        // Without 0 the sign follows the spaces; with 0 the zeros go between sign and digits: %05d
        // of -42 gives -0042.
        if (!zero) out.pad(L' ', fill);
        if (negative) out.put(L'-');
        if (zero) out.pad(L'0', fill);
        out.put(digits.data(), digits.size());
        ++p;
        break;
      }
      case L'f': {
        double value = va_arg(args, double);
        // The conversion as written (only %, 0, digits, '.', l and f can be in it) goes to the C
        // formatter; its result is cut to 31 characters.
        std::string narrowFormat;
        // Example: %08.3f is copied narrow as "%08.3f"; every character that can reach here is
        // ASCII, so narrowing keeps it.
        for (const wchar_t* c = conversion; c <= p; ++c) narrowFormat.push_back(static_cast<char>(*c));
        char text[32];
        int n = std::snprintf(text, sizeof text, narrowFormat.c_str(), value);
        // n is the full length snprintf wanted; only what fits in text, at most 31 characters, is
        // copied, and a negative n writes nothing.
        if (n > 0)
          for (size_t i = 0; i < std::min<size_t>(static_cast<size_t>(n), sizeof text - 1); ++i)
            out.put(static_cast<wchar_t>(text[i]));
        ++p;
        break;
      }
      // For example, %x gives x and %5q gives q.
      default:  // not a conversion: the flags go, the character is written as ordinary text
        out.put(*p++);
        break;
    }
  }
  return out.finish();
}

// Gathers the variadic arguments for qStringFormatV; va_end runs after it returns.
int qStringFormat(wchar_t* buffer, size_t size, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int count = qStringFormatV(buffer, size, format, args);
  va_end(args);
  return count;
}

}  // namespace QEL
