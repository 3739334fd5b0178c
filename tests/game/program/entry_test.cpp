// The program entry: the program's exit codes, the focus handlers, input forwarding and the close.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "game/program/program_fixture.h"
#include "support/test_support.h"

using game_test::GameHarness;
namespace fs = std::filesystem;

namespace {

#ifdef MAHJONG_PROGRAM
// Starts the program in the game folder; once `ready` holds (or at once without one) it is
// asked to close as a window manager would on SIGTERM. The exit status, or -1 when it had to be killed.
int runProgram(const fs::path& folder, const std::function<bool()>& ready = {}) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    // The program ends with what it holds still allocated (nothing is torn down at its exits); in the
    // sanitizer build the leak check would replace the exit code under test.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    execl(MAHJONG_PROGRAM, MAHJONG_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  bool asked = false;
  for (int tick = 0; tick < 600; ++tick) {
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!asked && ready && ready()) {
      // A moment for the window and its event loop after the profile file is written.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      kill(child, SIGTERM);
      asked = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

struct EXIT_CASE {
  const char* name;
  program_test::GAME_FILES files;
  int status;  // the low 8 bits of the program's exit code
};

TEST(Program, ExitCodes) {
  program_test::GAME_FILES noLanguage;
  noLanguage.language = "";
  program_test::GAME_FILES missingLanguage;
  missingLanguage.language = "xx";
  program_test::GAME_FILES outsideLanguage;
  outsideLanguage.language = "../localization/en";
  program_test::GAME_FILES noLoadingScreen;
  noLoadingScreen.loadingScreen = false;
  const EXIT_CASE cases[] = {
      {"no game.xml", noLanguage, 255},
      {"no language folder", missingLanguage, 255},
      {"a language outside the localisation folder", outsideLanguage, 255},
      {"no loading screen description", noLoadingScreen, 1},
  };
  for (const EXIT_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness game;
    program_test::writeGame(game, c.files);
    EXPECT_EQ(runProgram(game.gameDirectory()), c.status);
  }
}

TEST(Program, ClosesWithItsCloseCodeAfterMakingThePlayerFile) {
  GameHarness game;
  program_test::writeGame(game);
  const fs::path file = game.appData() / "data/Moss/Gardens/player.xml";
  EXPECT_EQ(runProgram(game.gameDirectory(), [&] { return fs::exists(file); }), QEL::EXIT_CLOSE_CODE & 0xFF);
  EXPECT_EQ(QEL::EXIT_CLOSE_CODE & 0xFF, 108);
  EXPECT_NE(qel_test::readFile(file).find("<player name=\"Cid\""), std::string::npos);
}
#endif

TEST(Entry, FocusMutesAndRestoresOnlyOnceLoaded) {
  GameHarness game;
  program_test::writeGame(game);
  game.startGame();
  EXPECT_EQ(FocusLost(0), 0u);
  EXPECT_EQ(FocusGet(0), 0u);
  ASSERT_TRUE(game.runUntilLoaded());
  EXPECT_EQ(_music, nullptr) << "music is off in the configuration";
  _sounds->SetVolume(0.5f);
  EXPECT_EQ(FocusLost(0), 1u);
  EXPECT_FLOAT_EQ(_sounds->volume, 0.0f);
  EXPECT_FLOAT_EQ(game.manager()->profile->sound_volume, 0.5f) << "the stored volume stays";
  game.manager()->profile->sound_volume = 0.75f;
  EXPECT_EQ(FocusGet(0), 1u);
  EXPECT_FLOAT_EQ(_sounds->volume, 0.75f);
}

TEST(Entry, TheCloseHandlerStopsTheLoopAndInputBeforeTheManagerIsIgnored) {
  EXPECT_EQ(Engine_Key_Down(13), 0u);
  EXPECT_EQ(Engine_Key_Up(13), 0u);
  EXPECT_EQ(Engine_Mouse_Move(0), 0u);
  GameHarness game;
  program_test::writeGame(game);
  game.startGame();
  ASSERT_TRUE(game.runUntilLoaded());
  EXPECT_EQ(Engine_Stop_Loop(0), 1u);
  EXPECT_EQ(Engine_Gesture(0), 0u);
  EXPECT_TRUE(game.game()->running);
  EXPECT_EQ(Engine_Close_Window(0), 1u);
  EXPECT_FALSE(game.game()->running);
  // The pass that sees the stop renders nothing and reports it.
  EXPECT_EQ(QEL::fEventCode(QEL::QC_GAME::sGameFunction(0)), QEL::RES_STOP);
}

}  // namespace
