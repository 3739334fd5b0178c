#pragma once
// The base of every object that runs under the engine's message protocol (robots, the preloader,
// the object manager's objects): an owner sends a message number with three floats and a value and
// reads a result code back.
#include <cstdint>
#include <string>
#include <vector>

namespace QEL {

// Four characters in 32 bits, the first in the lowest byte.
struct INTCHAR {
  int32_t bits = 0;

  INTCHAR() = default;
  INTCHAR(int32_t value) : bits(value) {}
  INTCHAR(char c0, char c1, char c2, char c3)
      : bits(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(c0)) |
                                  static_cast<uint32_t>(static_cast<uint8_t>(c1)) << 8 |
                                  static_cast<uint32_t>(static_cast<uint8_t>(c2)) << 16 |
                                  static_cast<uint32_t>(static_cast<uint8_t>(c3)) << 24)) {}

  operator int32_t() const { return bits; }
  bool operator==(const INTCHAR& o) const { return bits == o.bits; }
  bool operator==(int32_t value) const { return bits == value; }
};

enum BASE_MESSAGE : int {
  BASE_MESSAGE_UPDATE = 1,
  BASE_MESSAGE_RENDER = 2,
  BASE_MESSAGE_RENDER_ABSOLUTE = 4,
  BASE_MESSAGE_SET_POSITION = 12,
  BASE_MESSAGE_STOP = 27,
  BASE_MESSAGE_SET_END_EVENT = 39,  // value: the QS_EVENT* fired when the object finishes
};

enum BASE_RESULT : int {
  BASE_RESULT_CONTINUE = 0,
  BASE_RESULT_HANDLED = 1,
  BASE_RESULT_FINISHED = -113,  // the holder deletes the object
  BASE_RESULT_STOP_PASS = -109,
};

class QC_BASE {
 public:
  QC_BASE() = default;
  virtual ~QC_BASE() = default;
  QC_BASE(const QC_BASE&) = delete;
  QC_BASE& operator=(const QC_BASE&) = delete;

  // The one operation objects answer; see BASE_MESSAGE and BASE_RESULT. `value` is pointer-wide on
  // Linux, so message 39 can carry an event pointer.
  virtual int fMessage(int message, float a, float b, float c, unsigned long value) = 0;

  int fUpdate() { return fMessage(BASE_MESSAGE_UPDATE, 0, 0, 0, 0); }
  int fRenderInAbsolutePos() { return fMessage(BASE_MESSAGE_RENDER_ABSOLUTE, 0, 0, 0, 0); }

  bool fCheckName(const char* text) const { return text && m_name == text; }
  bool fCheckLastName(const char* text) const { return text && m_lastName == text; }
  bool fCheckId(INTCHAR id) const { return m_id == id; }
  INTCHAR fGetId() const { return m_id; }

  const std::string& fGetName() const { return m_name; }
  const std::string& fGetLastName() const { return m_lastName; }
  uint8_t fGetUpdateLevel() const { return m_updateLevel; }
  uint8_t fGetRenderLevel() const { return m_renderLevel; }
  float fGetPriority() const { return m_priority; }
  // The object manager clears it when it hands an object back; nothing else reads it.
  int32_t fGetManagerWord() const { return m_managerWord; }
  void fSetManagerWord(int32_t word) { m_managerWord = word; }

 protected:
  std::string m_name = "nonamed";
  std::string m_lastName = "nolastname";
  INTCHAR m_id{'n', 'o', 'i', 'd'};
  int32_t m_reserved = 0;
  uint8_t m_updateLevel = 1;
  uint8_t m_renderLevel = 1;
  float m_priority = 0;
  int32_t m_managerWord = 0;
  std::vector<QC_BASE*> m_children;  // not owned; declared last so it goes before the names
};

}  // namespace QEL
