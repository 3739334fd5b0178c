#pragma once
// Robots read the frame step from the global sfDt and report through events: the fixture sets the
// step and counts end-event firings with the value the callback received.
#include <gtest/gtest.h>

#include <vector>

#include "_src/VORTAN.h"

namespace qel_test {

class BotTest : public ::testing::Test {
 protected:
  static constexpr QEL::EVENT_VALUE kDefault = 77;
  // The message that hands a robot its end event, and the event as that message's value.
  static constexpr int kSetEndEvent = 39;
  static unsigned long eventValue(QEL::QS_EVENT* e) { return reinterpret_cast<unsigned long>(e); }

  void SetUp() override {
    m_oldDt = QEL::sfDt;
    s_fired.clear();
  }
  void TearDown() override { QEL::sfDt = m_oldDt; }

  static void setDt(float dt) { QEL::sfDt = dt; }

  static QEL::EVENT_VALUE record(QEL::EVENT_VALUE value) {
    s_fired.push_back(value);
    return 0;
  }

  QEL::QS_EVENT m_event{&BotTest::record, "end", kDefault};
  static inline std::vector<QEL::EVENT_VALUE> s_fired;

 private:
  float m_oldDt = 0;
};

}  // namespace qel_test
