/*
 * Implements the growable wide string's storage and text operations, and the polygon area's
 * operations, which pass its vertices to the maths tools. Every reallocation goes through fCreate,
 * which throws the old text away, so copy and join first save any text they still need, including
 * text that points into the array being replaced. The length is kept alongside the null
 * terminator, and c_str converts to UTF-8 in a new array.
 */
#include "_src/QDSTRING.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "_src/QMATH.h"
#include "_src/QSTRINGS.h"

namespace QEL {

// Example: n = 3 is raised to 10, so fCreate allocates 10 + 30 + 2 + 1 = 43 characters.
QS_STRING_DYNAMIC::QS_STRING_DYNAMIC(uint32_t n) { fCreate(std::max(n, 10u)); }

// wcslen needs a non-null text; the length + 10 request leaves spare room before the first
// regrowth.
QS_STRING_DYNAMIC::QS_STRING_DYNAMIC(const wchar_t* text) {
  auto length = static_cast<uint32_t>(std::wcslen(text));
  fCreate(length + 10);
  std::wmemcpy(m_text, text, length + 1);
  m_length = length;
}

// The old array is freed before the new one is made, so callers must have read everything they
// need from it beforehand.
void QS_STRING_DYNAMIC::fCreate(uint32_t n) {
  delete[] m_text;
  m_capacity = fCalculateSize(n) + 1;
  m_text = new wchar_t[m_capacity];
  m_text[0] = L'\0';
  m_length = 0;
}

void QS_STRING_DYNAMIC::fCopyTo(const wchar_t* text) {
  // Copying the string onto its own text changes nothing.
  if (text == m_text) return;
  auto length = static_cast<uint32_t>(std::wcslen(text));
  if (length + 1 > m_capacity) {
    std::wstring saved(text);  // `text` may point into the array about to be replaced
    fCreate(length + 10);
    std::wmemcpy(m_text, saved.c_str(), length + 1);
  } else {
    // wmemmove rather than wmemcpy, because text may lie inside this string's own array, for
    // example w_str() + 2.
    std::wmemmove(m_text, text, length + 1);
  }
  m_length = length;
}

void QS_STRING_DYNAMIC::fJoinTo(const wchar_t* text) {
  // The copy is taken first, so joining the string to itself, or to part of itself, reads the text
  // before the array changes.
  std::wstring source(text);  // may be this string's own text
  auto total = m_length + static_cast<uint32_t>(source.size());
  // Example: a length of 40 with capacity 43, joined with 5 characters, needs 46 > 43, so the text
  // is saved and the array regrown to 55 + 30 + 13 + 1 = 99.
  if (total + 1 > m_capacity) {
    std::wstring saved(m_text, m_length);
    fCreate(total + 10);
    std::wmemcpy(m_text, saved.data(), saved.size());
    m_length = static_cast<uint32_t>(saved.size());
  }
  std::wmemcpy(m_text + m_length, source.c_str(), source.size() + 1);
  m_length = total;
}

QS_STRING_DYNAMIC operator+(const QS_STRING_DYNAMIC& a, const wchar_t* b) {
  // Starts empty with room for both parts, so neither join has to regrow the array.
  QS_STRING_DYNAMIC sum(a.fLength() + static_cast<uint32_t>(std::wcslen(b)));
  sum.fJoinTo(a);
  sum.fJoinTo(b);
  return sum;
}

char* QS_STRING_DYNAMIC::c_str() const {
  std::string utf8 = TOOLS::STRINGS::fWStringToUtf8(std::wstring(m_text, m_length));
  char* copy = new char[utf8.size() + 1];
  std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
  return copy;
}

QS_STRING_DYNAMIC QS_STRING_DYNAMIC::fCut(uint32_t start, uint32_t count) const {
  // A start at or past the end gives an empty string instead of reading beyond the text.
  if (start >= m_length) return QS_STRING_DYNAMIC();
  std::wstring piece(m_text + start, std::min(count, m_length - start));
  return QS_STRING_DYNAMIC(piece.c_str());
}

int32_t QS_STRING_DYNAMIC::fFind(const wchar_t* text, uint32_t from) const {
  // A from equal to the length is allowed and searches the empty tail, where only an empty text is
  // found.
  if (from > m_length) return -1;
  const wchar_t* at = std::wcsstr(m_text + from, text);
  return at ? static_cast<int32_t>(at - m_text) : -1;
}

int32_t QS_STRING_DYNAMIC::fFind(wchar_t c, uint32_t from) const {
  if (from >= m_length) return -1;
  // Only the first m_length characters are searched, so the terminator is never matched.
  const wchar_t* at = std::wmemchr(m_text + from, c, m_length - from);
  return at ? static_cast<int32_t>(at - m_text) : -1;
}

bool QS_STRING_DYNAMIC::operator==(const wchar_t* text) const { return wcscasecmp(m_text, text) == 0; }

std::wostream& operator<<(std::wostream& out, const QS_STRING_DYNAMIC& text) { return out << text.w_str(); }

std::ostream& operator<<(std::ostream& out, const QS_STRING_DYNAMIC& text) {
  return out << TOOLS::STRINGS::fWStringToUtf8(text.w_str());
}

bool QS_AREA::fCheckPoint(const QS_VECTOR2& p) const { return TOOLS::MATH::fCheckHitInArea(vertices, p); }

void QS_AREA::fMove(float dx, float dy) {
  for (QS_VECTOR2& v : vertices) v.fMove(dx, dy);
}

void QS_AREA::fRotate(float cx, float cy, float angle) {
  for (QS_VECTOR2& v : vertices) TOOLS::MATH::fRelativeRotate(cx, cy, &v, angle);
}

void QS_AREA::fTransform(const QS_TRANSFORM3* t) {
  // Each vertex is changed in place through fToLocalTransform's reference parameters.
  for (QS_VECTOR2& v : vertices) TOOLS::MATH::fToLocalTransform(v.x, v.y, t);
}

QS_VECTOR2 QS_AREA::fGetRandomPointIn() const { return TOOLS::MATH::fRamdomPointInArea(vertices); }

}  // namespace QEL
