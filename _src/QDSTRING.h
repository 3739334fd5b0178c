#pragma once
// Growable wide string and polygon area.
#include <cstdint>
#include <ostream>
#include <vector>

#include "_src/QMATRIX.h"
#include "_src/QVECTOR.h"

namespace QEL {

// A null-terminated wide string that grows by its own capacity rule; compares ignoring letter case.
class QS_STRING_DYNAMIC {
 public:
  QS_STRING_DYNAMIC() : QS_STRING_DYNAMIC(10u) {}
  // Empty, with room made for max(n, 10) characters.
  explicit QS_STRING_DYNAMIC(uint32_t n);
  QS_STRING_DYNAMIC(const wchar_t* text);
  QS_STRING_DYNAMIC(const QS_STRING_DYNAMIC& other) : QS_STRING_DYNAMIC(other.w_str()) {}
  ~QS_STRING_DYNAMIC() { delete[] m_text; }

  // Replaces the array by one of fCalculateSize(n) + 1 characters; the text is not kept.
  void fCreate(uint32_t n);
  // n + 30 + n / 4, cut toward zero.
  static uint32_t fCalculateSize(uint32_t n) { return n + 30 + n / 4; }

  void fCopyTo(const wchar_t* text);
  void fCopyTo(const QS_STRING_DYNAMIC& other) { fCopyTo(other.w_str()); }
  QS_STRING_DYNAMIC& operator=(const wchar_t* text) { fCopyTo(text); return *this; }
  QS_STRING_DYNAMIC& operator=(const QS_STRING_DYNAMIC& other) { fCopyTo(other); return *this; }
  void fJoinTo(const wchar_t* text);
  void fJoinTo(const QS_STRING_DYNAMIC& other) { fJoinTo(other.w_str()); }
  QS_STRING_DYNAMIC& operator+=(const wchar_t* text) { fJoinTo(text); return *this; }
  QS_STRING_DYNAMIC& operator+=(const QS_STRING_DYNAMIC& other) { fJoinTo(other); return *this; }
  friend QS_STRING_DYNAMIC operator+(const QS_STRING_DYNAMIC& a, const wchar_t* b);
  friend QS_STRING_DYNAMIC operator+(const QS_STRING_DYNAMIC& a, const QS_STRING_DYNAMIC& b) {
    return a + b.w_str();
  }

  uint32_t fLength() const { return m_length; }
  uint32_t fCapacity() const { return m_capacity; }
  void fClear() { m_text[0] = L'\0', m_length = 0; }
  const wchar_t* w_str() const { return m_text; }
  operator const wchar_t*() const { return m_text; }
  // A new UTF-8 copy, null-terminated; the caller frees it with delete[].
  char* c_str() const;

  // count characters from start (fewer at the end); empty when start is not below the length.
  QS_STRING_DYNAMIC fCut(uint32_t start, uint32_t count) const;
  // Index of the first occurrence at or after `from`, or -1.
  int32_t fFind(const wchar_t* text, uint32_t from) const;
  int32_t fFind(const QS_STRING_DYNAMIC& text, uint32_t from) const { return fFind(text.w_str(), from); }
  int32_t fFind(wchar_t c, uint32_t from) const;

  bool operator==(const wchar_t* text) const;
  bool operator==(const QS_STRING_DYNAMIC& other) const { return *this == other.w_str(); }
  bool operator!=(const wchar_t* text) const { return !(*this == text); }
  bool operator!=(const QS_STRING_DYNAMIC& other) const { return !(*this == other); }
  // Character i, or null when i is not below the length.
  wchar_t* operator[](uint32_t i) { return i < m_length ? m_text + i : nullptr; }

 private:
  wchar_t* m_text = nullptr;
  uint32_t m_length = 0;
  uint32_t m_capacity = 0;
};

std::wostream& operator<<(std::wostream& out, const QS_STRING_DYNAMIC& text);
// Written as UTF-8.
std::ostream& operator<<(std::ostream& out, const QS_STRING_DYNAMIC& text);

// A polygon of vertices in order around it.
struct QS_AREA {
  std::vector<QS_VECTOR2> vertices;

  // Returns the new vertex count.
  size_t push_back(const QS_VECTOR2& vertex) {
    vertices.push_back(vertex);
    return vertices.size();
  }
  size_t size() const { return vertices.size(); }

  bool fCheckPoint(const QS_VECTOR2& p) const;
  void fMove(float dx, float dy);
  void fRotate(float cx, float cy, float angle);
  // Every vertex replaced by its place in t's local frame (TOOLS::MATH::fToLocalTransform).
  void fTransform(const QS_TRANSFORM3* t);
  // A random point of the polygon's convex hull (TOOLS::MATH::fRamdomPointInArea).
  QS_VECTOR2 fGetRandomPointIn() const;
};

}  // namespace QEL
