/*
 * Builds the test machine the header declares: a millisecond clock moved only by sleeps, pump
 * costs and handlers, platform callbacks that append to one shared trace, and handlers for six
 * engine slots that record their name and value before calling the test's hook. Shell::SetUp
 * resets the machine, saves each slot and installs these handlers, then constructs QC_GAME on the
 * machine platform; TearDown releases and destroys the game before deleting the handlers and
 * putting the saved events back. run writes the limits, wraps onUpdate with a countdown that calls
 * fExit, and restores the earlier hook once fRun returns.
 */
#include "shell_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "framework/SERVICE/QRESOURCES.h"
#include "platform/QAPP.h"
#include "support/keep_gl_loaded.h"
#include "support/test_support.h"

using namespace QEL;

namespace shell_test {

namespace {

// The file system enters "Resources" under the current directory once per process: run the whole
// program in a folder of its own, without a display and with OpenAL's silent backend. The folder goes
// at exit, so that death-test children, which end through exit, take theirs along too.
class ShellEnvironment : public ::testing::Environment {
 public:
  // Runs once before any test: the environment variables are set before any service reads them,
  // and an ALSOFT_DRIVERS already set is kept.
  void SetUp() override {
    qel_test::keepGlLoaded();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
    s_folder = std::make_unique<qel_test::TempDir>();
    std::atexit([] { s_folder.reset(); });
    ASSERT_EQ(chdir(s_folder->path().c_str()), 0);
  }

 private:
  static inline std::unique_ptr<qel_test::TempDir> s_folder;
};

// Registered during static initialisation; Google Test takes ownership of the environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ShellEnvironment);

// The entry and value are recorded before the hook runs, so a hook that reads the trace already
// sees its own entry; the result is always 0.
EVENT_VALUE handle(const char* name, EVENT_VALUE value, const std::function<void()>& then) {
  Machine::trace.emplace_back(name);
  Machine::values.push_back(value);
  if (then) then();
  return 0;
}

EVENT_VALUE onInit(EVENT_VALUE v) {
  Machine::trace.emplace_back("init");
  Machine::values.push_back(v);
  // The hook's value is the handler's result, which fInitialise hands back.
  return Machine::onInit ? Machine::onInit() : 0;
}
EVENT_VALUE onUpdate(EVENT_VALUE v) { return handle("update", v, Machine::onUpdate); }
EVENT_VALUE onRender(EVENT_VALUE v) {
  // A render counts as a pass, like a sleep or a pump.
  Machine::countPass();
  return handle("render", v, Machine::onRender);
}
EVENT_VALUE onStartLoop(EVENT_VALUE v) { return handle("start loop", v, nullptr); }
EVENT_VALUE onStopLoop(EVENT_VALUE v) { return handle("stop loop", v, Machine::onStopLoop); }
EVENT_VALUE onClose(EVENT_VALUE v) { return handle("close", v, Machine::onClose); }

}  // namespace

std::vector<const void*> servicePointers() {
  return {qcINPUT, qcAPP, qcRENDER, qcTIMER, qcRANDOM, qcSOUND, qcRESOUCES};
}

void Machine::startUpTakes(uint32_t milliseconds) {
  onInit = [milliseconds] {
    now += milliseconds;
    return EVENT_VALUE{0};
  };
}

void Machine::countPass() {
  // The check is for equality, so the failure is added once, at exactly PASS_CAP; stopShell is
  // empty when the platform is used without the Shell fixture.
  if (++passes != PASS_CAP) return;
  ADD_FAILURE() << "the loop made " << PASS_CAP << " passes without finishing; stopped";
  if (stopShell) stopShell();
}

void Machine::reset() {
  // Tests measure elapsed time from this starting value.
  now = 1000;
  passes = 0;
  trace.clear();
  sleeps.clear();
  values.clear();
  pumpCost = 0;
  realPump = false;
  device = nullptr;
  failDevice = false;
  onInit = nullptr;
  onUpdate = onRender = onStopLoop = onClose = onPump = nullptr;
}

QS_SHELL_PLATFORM Machine::platform() {
  QS_SHELL_PLATFORM p;
  p.clock = &Machine::clock;
  // Each sleep advances the clock by exactly the requested milliseconds, so a sleep always ends on
  // time.
  p.sleep = [](unsigned long ms) {
    countPass();
    trace.push_back("sleep " + std::to_string(ms));
    sleeps.push_back(ms);
    now += static_cast<uint32_t>(ms);
  };
  // The cost is added before onPump runs; only with realPump are SDL events dispatched, otherwise
  // the pump reports 0.
  p.pump = [](QC_INPUT* input, QC_APP* app) {
    countPass();
    trace.emplace_back("pump");
    now += pumpCost;
    if (onPump) onPump();
    return realPump ? QWndProc(input, app) : 0;
  };
  // device is a non-owning pointer to the recorder the renderer takes ownership of; failDevice is
  // read at creation time.
  p.renderDevice = [] {
    auto recorder = std::make_unique<QC_REC_DEVICE>();
    recorder->failCreate = failDevice;
    device = recorder.get();
    return std::unique_ptr<QC_RENDER_DEVICE>(std::move(recorder));
  };
  p.created = [](const char* service) { trace.emplace_back(service); };
  p.drawEveryFrame = true;  // the device sees every call the renderer makes
  return p;
}

int Machine::count(const std::string& entry) {
  return static_cast<int>(std::count(trace.begin(), trace.end(), entry));
}

void Shell::SetUp() {
  Machine::reset();
  const std::pair<QS_EVENT**, EVENT_CALLBACK> handlers[] = {
      {&_eInitit, onInit},         {&_eUpdate, onUpdate},     {&_eRender, onRender},
      {&_eStartLoop, onStartLoop}, {&_eStopLoop, onStopLoop}, {&_eCloseGame, onClose},
  };
  for (const auto& [slot, callback] : handlers) {
    // The saved event is kept so TearDown can restore the slot.
    m_slots.push_back({slot, *slot});
    *slot = QS_EVENT::fCreateEvent(callback, nullptr, HANDLER_DEFAULT);
  }
  QS_SHELL_PLATFORM platform = Machine::platform();
  // skipUnchanged is read here, so a test must set it before SetUp.
  platform.drawEveryFrame = !skipUnchanged;
  game = std::make_unique<QC_GAME>(platform);
  // Captures this; TearDown clears it first so a late countPass cannot reach a destroyed game.
  Machine::stopShell = [this] { game->fExit(); };
}

void Shell::TearDown() {
  Machine::stopShell = nullptr;
  // The game is released while the test handlers still fill the slots.
  game->fOnRelease();
  game.reset();
  for (const SAVED_SLOT& s : m_slots) {
    delete *s.slot;
    *s.slot = s.saved;
  }
  m_slots.clear();
}

EVENT_VALUE Shell::initialise(const std::string& name) {
  const EVENT_VALUE result = game->fInitialise(name);
  // Drops the service-creation entries and "init", so a loop trace starts at "start loop".
  Machine::trace.clear();
  Machine::values.clear();
  return result;
}

void Shell::run(int upsLimit, int fpsLimit, int updates) {
  game->upsLimit = upsLimit;
  game->fpsLimit = fpsLimit;
  auto previous = Machine::onUpdate;
  int left = updates;
  // Captures previous and left by reference, which is valid because fRun returns before they leave
  // scope.
  Machine::onUpdate = [&] {
    if (previous) previous();
    if (--left == 0) game->fExit();
  };
  game->fRun();
  // Restored so a later run does not wrap the countdown of this one.
  Machine::onUpdate = previous;
}

}  // namespace shell_test
