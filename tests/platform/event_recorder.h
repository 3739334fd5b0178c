/*
 * Each slot listed at construction gets a new event whose callback, record<I>, appends the slot's
 * address and the fired value to the static s_fired list, which fired() reads and which each new
 * recorder empties. The destructor deletes those events and puts back the saved ones. Because
 * s_slots and s_fired are static, one recorder should be alive at a time.
 */
#pragma once
// Fills engine event slots with recorders for the life of the object, then puts the old contents back.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "_src/VORTAN.h"

namespace qel_test {

struct FiredEvent {
  QEL::QS_EVENT** slot;
  QEL::EVENT_VALUE value;
  bool operator==(const FiredEvent&) const = default;
};

class SlotRecorder {
 public:
  // The constructor's list may hold at most this many slots, since each slot takes one index of
  // the arrays and of the callbacks.
  static constexpr size_t MAX_SLOTS = 8;

  SlotRecorder(std::initializer_list<QEL::QS_EVENT**> slots) {
    s_fired.clear();
    install(slots, std::make_index_sequence<MAX_SLOTS>{});
  }
  ~SlotRecorder() {
    for (size_t i = 0; i < m_count; ++i) {
      delete *s_slots[i];
      *s_slots[i] = m_saved[i];
      s_slots[i] = nullptr;
    }
  }
  SlotRecorder(const SlotRecorder&) = delete;
  SlotRecorder& operator=(const SlotRecorder&) = delete;

  const std::vector<FiredEvent>& fired() const { return s_fired; }
  void clear() { s_fired.clear(); }

 private:
  template <size_t I>
  static QEL::EVENT_VALUE record(QEL::EVENT_VALUE value) {
    s_fired.push_back({s_slots[I], value});
    return 0;
  }

  template <size_t... I>
  void install(std::initializer_list<QEL::QS_EVENT**> slots, std::index_sequence<I...>) {
    constexpr QEL::EVENT_CALLBACK callbacks[] = {&record<I>...};
    for (QEL::QS_EVENT** slot : slots) {
      s_slots[m_count] = slot;
      m_saved[m_count] = *slot;
      *slot = QEL::QS_EVENT::fCreateEvent(callbacks[m_count], nullptr, 0);
      ++m_count;
    }
  }

  static inline std::vector<FiredEvent> s_fired;
  static inline std::array<QEL::QS_EVENT**, MAX_SLOTS> s_slots{};
  std::array<QEL::QS_EVENT*, MAX_SLOTS> m_saved{};
  size_t m_count = 0;
};

}  // namespace qel_test
