/*
 * Checks the event wrapper: what fRun returns for a null event and for an event without a
 * callback, how the stored value and the call argument reach the callback, names and pointer-sized
 * results, then the start values of the core globals.
 */
#include <gtest/gtest.h>

#include "_src/VORTAN.h"

namespace {
using namespace QEL;

EVENT_VALUE g_seen = 0;
int g_calls = 0;
EVENT_VALUE Record(EVENT_VALUE v) {
  g_seen = v;
  ++g_calls;
  return v * 2;
}

TEST(Event, FiringRule) {
  g_calls = 0;
  // A null event yields code -108, which as an unsigned 32-bit value is 2^32 - 108 = 0xFFFFFF94,
  // and no callback is called.
  EXPECT_EQ(fEventCode(QS_EVENT::fRun(nullptr, 3)), -108);
  EXPECT_EQ(static_cast<uint32_t>(QS_EVENT::fRun(nullptr, 3)), 0xFFFFFF94u);
  EXPECT_EQ(g_calls, 0);

  QS_EVENT noCallback(nullptr, nullptr, 9);
  EXPECT_EQ(QS_EVENT::fRun(&noCallback, 5), 0u);

  QS_EVENT* ev = QS_EVENT::fCreateEvent(Record, nullptr, 5);
  EXPECT_EQ(ev->fGetName(), "");
  // Argument 0 makes fRun pass the stored value 5, so Record sees 5 and returns 10; the nonzero 7
  // below is passed as it is.
  EXPECT_EQ(QS_EVENT::fRun(ev, 0), 10u);
  EXPECT_EQ(g_seen, 5u);
  EXPECT_EQ(QS_EVENT::fRun(ev, 7), 14u);
  EXPECT_EQ(g_seen, 7u);
  EXPECT_EQ(g_calls, 2);
  delete ev;
}

TEST(Event, CarriesPointersAndNegativeCodes) {
  int target = 0;
  QS_EVENT ev([](EVENT_VALUE v) -> EVENT_VALUE {
    *reinterpret_cast<int*>(v) = 42;
    return static_cast<EVENT_VALUE>(intptr_t{-100500});
  }, "named", 0);
  EXPECT_EQ(ev.fGetName(), "named");
  EXPECT_EQ(fEventCode(QS_EVENT::fRun(&ev, reinterpret_cast<EVENT_VALUE>(&target))), -100500);
  EXPECT_EQ(target, 42);
}

TEST(CoreGlobals, StartValues) {
  EXPECT_EQ(_sgErrorValue, "Created with Velmora2 30.07.12");
  EXPECT_EQ(_eUpdate, nullptr);
  EXPECT_EQ(_eResourceRelease, nullptr);
  EXPECT_EQ(_ptMousePos, nullptr);
  EXPECT_EQ(FlToDw(1.0f), 0x3F800000u);
  EXPECT_EQ(FlToDw(-0.0f), 0x80000000u);
}

}  // namespace
