// The main loop on a clock the test moves: what a pass runs and in which order, the pacing of updates
// and frames, the measured rates, the stop, and the sound thread's life.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>

#include "platform/QFRAMECACHE.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "platform/QTHREAD.h"
#include "shell_fixture.h"

using namespace QEL;
using shell_test::HANDLER_DEFAULT;
using shell_test::Machine;
using shell_test::Shell;
using shell_test::Trace;

namespace {

bool soundThreadListed(QC_THREAD* thread) {
  const auto listed = QC_THREAD::fListedThreads();
  return std::find(listed.begin(), listed.end(), thread) != listed.end();
}

TEST_F(Shell, LimitsOfZeroUpdateAndRenderOnEveryPass) {
  initialise();
  run(0, 0, 3);
  EXPECT_EQ(Machine::trace, (Trace{"start loop", "update", "pump", "render", "update", "pump", "render", "update",
                                   "pump", "stop loop"}));
  EXPECT_TRUE(Machine::sleeps.empty());
  // Every slot is fired with 0, which hands the handlers their default.
  EXPECT_THAT(Machine::values, ::testing::Each(HANDLER_DEFAULT));
}

TEST_F(Shell, UpdatesFollowTheLimitAndEarlyPassesSleepTheRemainder) {
  Machine::startUpTakes(10);
  initialise();
  run(120, 0, 2);
  // The second update is due at 2/120 s = 16.67 ms: 6.67 ms early sleeps 6, then 0.67 ms early sleeps
  // the one tick the millisecond clock still needs; both passes render, since frames are unlimited.
  EXPECT_EQ(Machine::trace, (Trace{"start loop", "update", "pump", "render", "sleep 6", "render", "sleep 1", "render",
                                   "update", "pump", "stop loop"}));
  EXPECT_FLOAT_EQ(sfDt.load(), 0.007f);  // the engine timer's step from the first update to the second
  EXPECT_EQ(game->fGetUpdatesThisSecond(), 2);
}

TEST_F(Shell, AFrameIsDueWhenTheRealTimeSinceTheLastHasReachedItsShare) {
  Machine::startUpTakes(10);
  Machine::onRender = [&] { game->fExit(); };
  initialise();
  run(120, 60, 100);
  // Frame 1 is due at 16.67 ms of real time: not after the 10 ms start-up, nor after the 6 ms sleep
  // (16 ms), but after the next 1 ms one. Passes that only slept add no update step of their own.
  EXPECT_EQ(Machine::trace, (Trace{"start loop", "update", "pump", "sleep 6", "sleep 1", "render", "stop loop"}));
  EXPECT_NEAR(game->fGetRenderTimeGathered(), 0.017f, 1e-6);
}

// The frame limit holds against the clock whatever the passes do between frames: sleep for the next
// update, run updates that take time, or run one update a pass without any limit.
TEST_F(Shell, FramesKeepToTheirLimitInRealTime) {
  struct CASE {
    int upsLimit;
    uint32_t pumpCost;
  };
  for (const CASE c : {CASE{120, 0}, CASE{120, 1}, CASE{120, 5}, CASE{0, 1}, CASE{0, 3}, CASE{240, 2}}) {
    SCOPED_TRACE(testing::Message() << "updates " << c.upsLimit << ", pump " << c.pumpCost << " ms");
    TearDown();
    SetUp();
    Machine::pumpCost = c.pumpCost;
    initialise();
    const uint32_t start = Machine::now;
    const int updates = c.upsLimit ? 3 * c.upsLimit : static_cast<int>(3000 / c.pumpCost);
    run(c.upsLimit, 60, updates);
    const double seconds = static_cast<double>(Machine::now - start) / 1000.0;
    const int frames = Machine::count("render");
    EXPECT_LE(frames, static_cast<int>(60 * seconds) + 1) << "over " << seconds << " s";
    EXPECT_GE(frames, static_cast<int>(60 * seconds) - 3) << "over " << seconds << " s";
  }
}

TEST_F(Shell, MeasuresUpdatesAndFramesPerSecondAtTheGamesLimits) {
  Machine::pumpCost = 1;
  initialise();
  run(120, 60, 3 * 120 + 1);
  EXPECT_EQ(game->ups, 120);
  EXPECT_EQ(game->fps, 60);
  // Three counting windows of a second each, plus the first update of the fourth.
  EXPECT_NEAR(static_cast<double>(Machine::now - 1000), 3008.0, 10.0);
  // A waiting pass always sleeps: the loop never spins on the processor.
  EXPECT_THAT(Machine::sleeps, ::testing::Each(::testing::Gt(0ul)));
}

TEST_F(Shell, ALongStartUpClosesTheFirstSecondAndTheCountRestartsFromZero) {
  Machine::startUpTakes(1300);
  bool first = true;
  Machine::onUpdate = [&] {
    if (!first) return;
    EXPECT_EQ(game->ups, 1);
    EXPECT_EQ(game->fGetUpdatesThisSecond(), 0);
    EXPECT_EQ(game->fGetUpdateTimeGathered(), 0.0f);  // not the 0.3 s beyond the second
  };
  Machine::onRender = [&] {
    if (!first) return;
    first = false;
    EXPECT_EQ(game->fps, 1);
    EXPECT_EQ(game->fGetFramesThisSecond(), 0);
    EXPECT_EQ(game->fGetRenderTimeGathered(), 0.0f);
  };
  initialise();
  run(120, 60, 2);
  // Counting again from 0: the next update is due 8.33 ms later.
  EXPECT_THAT(Machine::sleeps, ::testing::ElementsAre(8ul, 1ul));
}

// A lost device, or one that refuses to begin the scene, skips the frame, with the frame cache in
// front of it too.
TEST_F(Shell, AFrameTheRendererCannotBeginIsSkippedButItsTimeIsGathered) {
  struct CASE {
    const char* what;
    bool cached;
    std::function<void(QC_REC_DEVICE&, bool)> fail;
  };
  const auto lose = [](QC_REC_DEVICE& d, bool on) { d.status = on ? QE_DEVICE_STATUS::LOST : QE_DEVICE_STATUS::READY; };
  const auto refuse = [](QC_REC_DEVICE& d, bool on) { d.refuseBegin = on; };
  const CASE cases[] = {{"device lost", false, lose},
                        {"begin refused", false, refuse},
                        {"device lost, frame cache", true, lose},
                        {"begin refused, frame cache", true, refuse}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    skipUnchanged = c.cached;
    SetUp();
    Machine::startUpTakes(4);
    int updates = 0;
    Machine::onUpdate = [&] {
      ++updates;
      if (updates == 1) c.fail(*Machine::device, true);
      if (updates == 2) {
        EXPECT_EQ(game->fGetFramesThisSecond(), 0);
        EXPECT_FLOAT_EQ(game->fGetRenderTimeGathered(), 0.004f);
        c.fail(*Machine::device, false);
      }
    };
    initialise();
    ASSERT_EQ(qcRENDER->fGetFrameCache() != nullptr, c.cached);
    run(0, 0, 3);
    EXPECT_EQ(Machine::trace,
              (Trace{"start loop", "update", "pump", "update", "pump", "render", "update", "pump", "stop loop"}));
    EXPECT_EQ(game->fGetFramesThisSecond(), 1);
    EXPECT_EQ(Machine::device->fCount(QE_CALL::PRESENT), 1);
    if (c.cached) EXPECT_EQ(qcRENDER->fGetFrameCache()->fShownFrames(), 1);
  }
}

TEST_F(Shell, AnUpdateRunsTimerGameInputAgeingAndPumpInThatOrder) {
  Machine::startUpTakes(25);
  int updates = 0;
  Machine::onUpdate = [&] {
    if (++updates == 1) {
      EXPECT_FLOAT_EQ(sfDt.load(), 0.025f);  // the timer ran before the game
      qcINPUT->fEventKeyDown('A');
    } else {
      EXPECT_EQ(qcINPUT->fKey('B'), 1);  // pressed during the last pump, not aged yet
    }
  };
  int pumps = 0;
  Machine::onPump = [&] {
    if (++pumps == 1) {
      EXPECT_EQ(qcINPUT->fKey('A'), 2);  // aged after the game's update
      qcINPUT->fEventKeyDown('B');
    }
  };
  initialise();
  run(0, 0, 2);
  EXPECT_EQ(updates, 2);
}

TEST_F(Shell, StopRequestedDuringTheCloseHandlerEndsThePassWithoutRendering) {
  initialise();
  Machine::realPump = true;
  Machine::onUpdate = [] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  Machine::onClose = [&] { game->fExit(); };
  run(0, 0, 100);
  EXPECT_EQ(Machine::trace, (Trace{"start loop", "update", "pump", "close", "stop loop"}));
  EXPECT_THAT(Machine::values, ::testing::Each(HANDLER_DEFAULT));
}

TEST_F(Shell, ExitBeforeRunIsHarmlessAndRunStartsRunning) {
  initialise();
  game->fExit();
  game->fExit();
  run(0, 0, 1);
  EXPECT_EQ(Machine::trace, (Trace{"start loop", "update", "pump", "stop loop"}));
  EXPECT_FALSE(game->running);
}

TEST_F(Shell, OnePassReportsStopOnceTheShellIsNotRunning) {
  initialise();
  EXPECT_EQ(fEventCode(QS_EVENT::fRun(_eGameFunction, 0)), RES_STOP);
  EXPECT_TRUE(Machine::trace.empty());

  game->running = true;
  game->fpsLimit = 0;
  EXPECT_EQ(fEventCode(QC_GAME::sGameFunction(0)), 1);
  EXPECT_EQ(Machine::trace, (Trace{"update", "pump", "render"}));
}

TEST_F(Shell, RunWithoutInputRendererOrRandomReturnsAtOnce) {
  game->fRun();  // nothing created yet
  EXPECT_TRUE(Machine::trace.empty());

  initialise();
  struct CASE {
    const char* name;
    void* (*take)();
    void (*put)(void*);
  };
  const CASE cases[] = {
      {"input", [] { return static_cast<void*>(std::exchange(qcINPUT, nullptr)); },
       [](void* p) { qcINPUT = static_cast<QC_INPUT*>(p); }},
      {"renderer", [] { return static_cast<void*>(std::exchange(qcRENDER, nullptr)); },
       [](void* p) { qcRENDER = static_cast<QC_RENDER*>(p); }},
      {"random", [] { return static_cast<void*>(std::exchange(qcRANDOM, nullptr)); },
       [](void* p) { qcRANDOM = static_cast<QC_RANDOM*>(p); }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    void* service = c.take();
    game->fRun();
    c.put(service);
    EXPECT_TRUE(Machine::trace.empty());
    EXPECT_EQ(game->fGetSoundThread(), nullptr);
    EXPECT_FALSE(game->running);
  }
}

TEST_F(Shell, TheSoundThreadRunsDuringTheLoopAndIsStoppedBeforeStopLoop) {
  initialise();
  QC_THREAD* thread = nullptr;
  Machine::onUpdate = [&] {
    thread = game->fGetSoundThread();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(soundThreadListed(thread));
    EXPECT_EQ(thread->fGetReturnValue(), QC_THREAD::STILL_ACTIVE);
  };
  Machine::onStopLoop = [&] {
    EXPECT_EQ(game->fGetSoundThread(), nullptr);
    EXPECT_FALSE(soundThreadListed(thread));
  };
  run(0, 0, 2);
  EXPECT_EQ(Machine::count("stop loop"), 1);
  EXPECT_EQ(game->fGetSoundThread(), nullptr);
}

TEST_F(Shell, LimitSettersRestartTheirCountingSecond) {
  initialise();
  Machine::pumpCost = 5;
  run(0, 0, 4);
  ASSERT_GT(game->fGetUpdatesThisSecond(), 0);
  ASSERT_GT(game->fGetUpdateTimeGathered(), 0.0f);
  ASSERT_GT(game->fGetFramesThisSecond(), 0);
  ASSERT_GT(game->fGetRenderTimeGathered(), 0.0f);

  game->fEngineUpsLimitSet(120);
  EXPECT_EQ(game->upsLimit, 120);
  EXPECT_EQ(game->fGetUpdatesThisSecond(), 0);
  EXPECT_EQ(game->fGetUpdateTimeGathered(), 0.0f);
  EXPECT_GT(game->fGetFramesThisSecond(), 0);  // the other step keeps counting

  game->fEngineFpsLimitSet(30);
  EXPECT_EQ(game->fpsLimit, 30);
  EXPECT_EQ(game->fGetFramesThisSecond(), 0);
  EXPECT_EQ(game->fGetRenderTimeGathered(), 0.0f);
}

}  // namespace
