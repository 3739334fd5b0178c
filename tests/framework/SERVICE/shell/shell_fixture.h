#pragma once
// A shell on a machine the test drives: a millisecond clock that moves only when the test or a sleep
// moves it, a pump that records its calls, and a recording render device. The engine slots the shell
// fires are filled with handlers that write what they saw into one trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "_src/VORTAN.h"
#include "framework/SERVICE/QGAME.h"
#include "platform/QRECDEVICE.h"

namespace shell_test {

// Values the test handlers are made with: the shell fires with 0, so a handler that receives its
// default was fired with 0.
constexpr QEL::EVENT_VALUE HANDLER_DEFAULT = 41;

using Trace = std::vector<std::string>;

// qcINPUT, qcAPP, qcRENDER, qcTIMER, qcRANDOM, qcSOUND and qcRESOUCES as plain addresses.
std::vector<const void*> servicePointers();

struct Machine {
  static inline uint32_t now = 0;
  static inline std::vector<std::string> trace;
  static inline std::vector<unsigned long> sleeps;
  // Values the handlers received, every one of them.
  static inline std::vector<QEL::EVENT_VALUE> values;
  // Milliseconds each pump call takes.
  static inline uint32_t pumpCost = 0;
  // Pump through SDL (QWndProc) as well as recording.
  static inline bool realPump = false;
  static inline QEL::QC_REC_DEVICE* device = nullptr;
  static inline bool failDevice = false;
  // What the test's handlers do besides recording.
  static inline std::function<QEL::EVENT_VALUE()> onInit;
  static inline std::function<void()> onUpdate, onRender, onStopLoop, onClose, onPump;
  // Sleeps, pumps and renders seen; past PASS_CAP of them the test fails and the shell is stopped, so
  // a pacing fault fails fast instead of growing the trace until the time-out.
  static constexpr int PASS_CAP = 100000;
  static inline int passes = 0;
  static inline std::function<void()> stopShell;
  static void countPass();

  static void reset();
  // The game's initialisation handler takes `milliseconds` of the clock.
  static void startUpTakes(uint32_t milliseconds);
  static uint32_t clock() { return now; }
  static QEL::QS_SHELL_PLATFORM platform();
  static int count(const std::string& entry);
};

class Shell : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // fInitialise with the test handlers in place; the clock stands still unless a handler moves it.
  QEL::EVENT_VALUE initialise(const std::string& name = "Shell test");
  // Limits as the game writes them, then fRun; `updates` updates run before the handler stops the shell.
  void run(int upsLimit, int fpsLimit, int updates);

  std::unique_ptr<QEL::QC_GAME> game;
  // Read by SetUp: the renderer drops frames equal to the last one shown, through its frame cache.
  bool skipUnchanged = false;

 private:
  struct SAVED_SLOT {
    QEL::QS_EVENT** slot;
    QEL::QS_EVENT* saved;
  };
  std::vector<SAVED_SLOT> m_slots;
};

}  // namespace shell_test
