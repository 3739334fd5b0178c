#pragma once
// Text helpers and the engine's wide-text formatter.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace QEL::TOOLS::STRINGS {

// As a default wide stream writes it: six significant digits, trailing zeros dropped (1.5, 2, 1.23457e+06).
std::wstring fNumberToWString(float value);
std::wstring fNumberToWString(int value);
std::wstring fNumberToWString(unsigned value);
std::string fNumberToString(int value);

// Lower case, no prefix, no padding: 255 gives "ff".
std::wstring fHexToWString(unsigned long value);

// Leading white space and an optional 0x are skipped; reading stops at the first non-hex character.
// No digits give 0, a number beyond 32 bits gives 0xFFFFFFFF.
uint32_t fStringToHex(const std::string& text);

// Byte by byte, each byte widened as a signed 16-bit character: 0xE9 becomes 0xFFE9. No UTF-8 decoding.
std::wstring fStringToWString(const std::string& text);
// The low byte of every character.
std::string fWStringToString(const std::wstring& text);

// UTF-8 at the engine's text boundaries. Characters that are no Unicode scalar value, and bytes
// that do not form one, become U+FFFD.
std::string fWStringToUtf8(const std::wstring& text);
std::wstring fUtf8ToWString(const std::string& text);

int fGetSpaseCount(const std::string& text);
void fReplaceSlash(std::string& text);
// Replaces every occurrence of `what`; the scan resumes after the inserted text.
void fReplaceStrings(std::string& text, const std::string& what, const std::string& with);

// Splits at every `separator`. With `drop` the separator is left out, otherwise it ends its piece.
// Two separators in a row give an empty piece, a trailing one gives none, an empty text gives none.
std::vector<std::string> fParseString(std::string text, char separator, bool drop);
// The same pieces, appended to `pieces`.
void fParseString(std::string text, char separator, std::vector<std::string>* pieces, bool drop);

}  // namespace QEL::TOOLS::STRINGS

namespace QEL {

// printf-like formatting of wide text supporting %%, %s (wide), %d, %i and %f with flag 0, width,
// precision and l. Never writes more than `size` characters, terminator included; returns the number
// written without the terminator. A null %s argument stops formatting and gives 0.
int qStringFormat(wchar_t* buffer, size_t size, const wchar_t* format, ...);
int qStringFormatV(wchar_t* buffer, size_t size, const wchar_t* format, va_list args);

}  // namespace QEL
