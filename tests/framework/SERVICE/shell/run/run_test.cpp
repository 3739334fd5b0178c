// The real shell started from the engine's main, as the game starts it: a window on SDL's offscreen
// driver, OpenGL through Mesa, sound on OpenAL's null backend. Each run is a child process, so the exit
// code, and under the sanitizers the leak check at exit, are the child's own.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/SERVICE/QGAME.h"
#include "platform/QAPP.h"
#include "platform/QRENDER.h"
#include "platform/QTHREAD.h"
#include "support/keep_gl_loaded.h"
#include "support/render_helpers.h"

using namespace QEL;

namespace {

enum class SCENARIO { DRAW_AND_EXIT, CLOSE_WINDOW, CLOSE_BY_THE_GAME };

SCENARIO g_scenario = SCENARIO::DRAW_AND_EXIT;
int g_frames = 0;
uint32_t g_drawn = 0;

void reportThreadsAtExit() {
  std::fprintf(stderr, "sound threads at exit: %zu\n", QC_THREAD::fListedThreads().size());
}

EVENT_VALUE onInit(EVENT_VALUE) {
  qcGAME->upsLimit = 120;
  qcGAME->fpsLimit = 60;
  qcGAME->fClearColorSet(QS_COLOR(0xFF000000));
  std::atexit(reportThreadsAtExit);
  return 0;
}

EVENT_VALUE onUpdate(EVENT_VALUE) {
  if (g_scenario != SCENARIO::DRAW_AND_EXIT) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  return 0;
}

// Draws a green square and reads its middle back before the frame is presented.
EVENT_VALUE onRender(EVENT_VALUE) {
  ++g_frames;
  QS_DRAWSET colours = qel_test::spriteState();
  colours.texture = 0;
  qel_test::drawQuad(*qcRENDER, nullptr, colours, 100, 100, 50, 50, 0xFF20C040);
  qcRENDER->Render();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(qcAPP->fGetSdlWindow(), &width, &height);
  uint8_t rgba[4] = {};
  glReadPixels(125, height - 1 - 125, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  g_drawn = uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
  // Stopped here rather than in an update: after a stall the loop may render twice between updates.
  if (g_scenario == SCENARIO::DRAW_AND_EXIT && g_frames >= 2) qcGAME->fExit();
  return 0;
}

// The game's own close handler, as the game fills it: it asks the shell to stop.
EVENT_VALUE onClose(EVENT_VALUE) {
  std::fprintf(stderr, "closed by the game\n");
  qcGAME->fExit();
  return 0;
}

EVENT_VALUE testEntry(EVENT_VALUE) {
  qcGAME = QC_GAME::fGetGame();
  if (g_scenario == SCENARIO::CLOSE_BY_THE_GAME) {
    // Replacing the default close event frees it; under the sanitizers the leak check at exit
    // reports it otherwise.
    delete _eCloseGame;
    _eCloseGame = QS_EVENT::fCreateEvent(onClose, nullptr, 0);
  }
  _eInitit = QS_EVENT::fCreateEvent(onInit, nullptr, 0);
  _eUpdate = QS_EVENT::fCreateEvent(onUpdate, nullptr, 0);
  _eRender = QS_EVENT::fCreateEvent(onRender, nullptr, 0);
  qcGAME->fInitialise("Shell run");
  qcGAME->fRun();
  std::fprintf(stderr, "frames %d, drawn %06X, window %s\n", g_frames, g_drawn,
               SDL_GetWindowTitle(qcAPP->fGetSdlWindow()));
  return 7;
}

const SET_ENTRY_POINT g_entry(testEntry, "", "");

std::string g_runFolder;

// The child's body: a folder of its own (the file system makes "Resources" in it), then the engine's
// main; the folder goes when the process exits, however it exits.
[[noreturn]] void runEngine(SCENARIO scenario) {
  g_scenario = scenario;
  qel_test::keepGlLoaded();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  std::string folder = (std::filesystem::temp_directory_path() / "qel-shell-XXXXXX").string();
  if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::exit(99);
  g_runFolder = folder;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_runFolder, ignored);
  });
  std::exit(qEngineMain());
}

class ShellRun : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ShellRun, DrawsFramesStopsTheSoundThreadAndExitsWithTheEntrysCode) {
  EXPECT_EXIT(runEngine(SCENARIO::DRAW_AND_EXIT), ::testing::ExitedWithCode(7),
              "frames 2, drawn 20C040, window Shell run\nsound threads at exit: 0\n");
}

TEST_F(ShellRun, ClosingTheWindowWithTheDefaultHandlerEndsWithTheCloseCode) {
  EXPECT_EXIT(runEngine(SCENARIO::CLOSE_WINDOW), ::testing::ExitedWithCode(EXIT_CLOSE_CODE & 0xFF),
              "sound threads at exit: 0");
}

TEST_F(ShellRun, AGameCloseHandlerInPlaceOfTheDefaultStopsTheLoopAndTheEntryReturns) {
  EXPECT_EXIT(runEngine(SCENARIO::CLOSE_BY_THE_GAME), ::testing::ExitedWithCode(7),
              "closed by the game\n(.|\n)*sound threads at exit: 0\n");
}

}  // namespace
