// Start-up of the shell: the services in their order, the initialisation handler's result, the entry
// point and the engine's main, the close handler, the display changes, the thin wrappers and release.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/QAPP.h"
#include "platform/QFILESYS.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "platform/QSOUND.h"
#include "shell_fixture.h"
#include "support/test_support.h"

using namespace QEL;
using shell_test::HANDLER_DEFAULT;
using shell_test::Machine;
using shell_test::Shell;
using shell_test::Trace;

namespace {

// Construction alone sets the file system and the game context; all seven services stay null, no
// sound thread exists and the resolution is 1024 × 768.
TEST_F(Shell, ConstructionTakesTheFileSystemAndNothingElse) {
  EXPECT_EQ(qcFILESYS, QC_FILESYS::fGet());
  EXPECT_EQ(QC_GAME::_context, game.get());
  EXPECT_THAT(shell_test::servicePointers(), ::testing::Each(nullptr));
  EXPECT_EQ(game->fGetSoundThread(), nullptr);
  EXPECT_EQ(game->resolution, QS_POINT(1024, 768));
}

TEST_F(Shell, InitialiseCreatesTheServicesInOrderThenRunsTheGamesHandler) {
  // The hook runs inside fInitialise after every service exists, so it sees what the game's own
  // handler would see.
  Machine::onInit = [&] {
    EXPECT_THAT(shell_test::servicePointers(), ::testing::Each(::testing::NotNull()));
    EXPECT_NE(_eGameFunction, nullptr);
    EXPECT_NE(_eResourceRelease, nullptr);
    EXPECT_EQ(QC_RANDOM::_context, qcRANDOM);
    // The random generator starts with state 0.
    EXPECT_EQ(qcRANDOM->fGetState(), 0u);
    EXPECT_EQ(QC_SOUND_MIXER::_context, qcSOUND);
    EXPECT_STREQ(SDL_GetWindowTitle(qcAPP->fGetSdlWindow()), "Eleven");
    EXPECT_EQ(qcAPP->fGetLogicalWidth(), 1024);
    EXPECT_EQ(qcAPP->fGetLogicalHeight(), 768);
    EXPECT_EQ(game->systemResolution, QC_APP::fGetSystemResolution());
    // This value comes back as fInitialise's result.
    return EVENT_VALUE{5};
  };
  EXPECT_EQ(game->fInitialise("Eleven"), EVENT_VALUE{5});
  EXPECT_EQ(game->gameName, "Eleven");
  // The created callback fires once per service in creation order, then the initialisation handler
  // runs.
  EXPECT_EQ(Machine::trace, (Trace{"QC_INPUT", "QC_APP", "QC_RENDER", "QC_TIMER", "QC_RANDOM", "QC_SOUND_MIXER",
                                   "QC_RESOURCE_LOADER", "init"}));
  // Only the handler adds a value; it got its default, so it was fired with 0.
  EXPECT_THAT(Machine::values, ::testing::ElementsAre(HANDLER_DEFAULT));
}

TEST_F(Shell, InitialiseWithoutAnInitialisationHandlerGivesMissing) {
  // Deletes the test handler and empties the slot; TearDown then deletes the null slot and
  // restores the saved event.
  delete std::exchange(_eInitit, nullptr);
  EXPECT_EQ(fEventCode(game->fInitialise("Eleven")), RES_MISSING);
}

TEST_F(Shell, TheEngineTimerWritesTheFrameStep) {
  initialise();
  // After initialise the clock is moved 40 ms, which fUpdate turns into a step of 0.04 s.
  Machine::now += 40;
  qcTIMER->fUpdate();
  EXPECT_FLOAT_EQ(sfDt.load(), 0.04f);
}

TEST_F(Shell, DisplaySettingsReachTheRendererOnlyWhenItsDeviceCameUp) {
  // Each pass releases the game first so initialise starts again, the first time on a game never
  // initialised; full screen is requested, and the renderer reports it only when its device was
  // created.
  for (bool deviceFails : {false, true}) {
    SCOPED_TRACE(deviceFails);
    game->fOnRelease();
    Machine::failDevice = deviceFails;
    game->fullScreen = true;
    game->stretch = true;
    initialise();
    EXPECT_EQ(qcRENDER->fIsFullScreen(), !deviceFails);
  }
}

TEST_F(Shell, ResolutionChangeTouchesWindowAndRendererOnlyForNewValues) {
  initialise();
  // The baseline counts any resets initialise already made.
  const int resets = Machine::device->fCount(QE_CALL::RESET);

  // The current size with the same flags makes no reset.
  game->fResolutionChange(1024, 768, false, false);
  EXPECT_EQ(Machine::device->fCount(QE_CALL::RESET), resets);

  game->fResolutionChange(800, 600, false, false);
  EXPECT_EQ(game->resolution, QS_POINT(800, 600));
  EXPECT_EQ(qcAPP->fGetLogicalWidth(), 800);
  EXPECT_EQ(qcAPP->fGetLogicalHeight(), 600);
  EXPECT_EQ(qcRENDER->fGetResolution(), QS_POINT(800, 600));
  EXPECT_GT(Machine::device->fCount(QE_CALL::RESET), resets);

  // Same size, new flags: the change is still applied to window and renderer.
  game->fResolutionChange(800, 600, true, true);
  EXPECT_TRUE(game->fullScreen);
  EXPECT_TRUE(game->stretch);
  EXPECT_TRUE(qcAPP->fIsFullScreen());
  EXPECT_TRUE(qcRENDER->fIsFullScreen());
}

TEST_F(Shell, ReleaseDeletesTheServicesButKeepsTheFileSystem) {
  initialise();
  QC_FILESYS* files = qcFILESYS;
  // fOnRelease reports 1.
  EXPECT_EQ(game->fOnRelease(), 1);
  EXPECT_THAT(shell_test::servicePointers(), ::testing::Each(nullptr));
  EXPECT_EQ(_eGameFunction, nullptr);
  EXPECT_EQ(_eResourceRelease, nullptr);
  EXPECT_EQ(qcFILESYS, files);
}

TEST_F(Shell, WrappersForwardToTheirServices) {
  initialise();
  // The title bytes must come back from SDL unchanged.
  game->fSetWindowTitle("Mahjong \xC3\xA9");
  EXPECT_STREQ(SDL_GetWindowTitle(qcAPP->fGetSdlWindow()), "Mahjong \xC3\xA9");

  game->fCursorHide();
  EXPECT_FALSE(qcAPP->fGetMouseState());
  game->fCursorShow();
  EXPECT_TRUE(qcAPP->fGetMouseState());

  qcINPUT->fEventMouseMove(17, 23);
  int x = 0, y = 0;
  game->fMousePosGetXY(&x, &y);
  EXPECT_EQ(x, 17);
  EXPECT_EQ(y, 23);

  // The current resolution reads the field as written, with no service involved.
  game->resolution = QS_POINT(640, 480);
  EXPECT_EQ(game->fGetCurrentResolution(), QS_POINT(640, 480));

  game->fClearColorSet(QS_COLOR(0xFF102030));
  // A begin and end of scene make the device record a clear carrying the set colour.
  ASSERT_EQ(qcRENDER->fBeginScene(), 1);
  qcRENDER->fEndScene();
  ASSERT_NE(Machine::device->fLast(QE_CALL::CLEAR), nullptr);
  EXPECT_EQ(Machine::device->fLast(QE_CALL::CLEAR)->colour, QS_COLOR(0xFF102030));
}

TEST_F(Shell, FileWrappersWorkFromTheGameDirectory) {
  const std::string gameDirectory = qcFILESYS->fGetGameDirectory();
  const std::string folder = "Resources/shell_files";
  // The folder is made under the game directory, and both the folder and a missing path inside it
  // are checked through the wrapper.
  ASSERT_TRUE(qcFILESYS->fCreateDirectoryAtPath((gameDirectory + folder).c_str()));
  EXPECT_EQ(game->fFileIsItemExist(gameDirectory + folder), ITEM_FOLDER);
  EXPECT_EQ(game->fFileIsItemExist(gameDirectory + folder + "/none"), ITEM_MISSING);

  const std::string before = qcFILESYS->fGetResourceDirectory();
  // A relative path is set through the wrapper and comes back joined onto the game directory.
  game->fSetResourceDirectory("Resources/shell_files/");
  EXPECT_EQ(qcFILESYS->fGetResourceDirectory(), gameDirectory + "Resources/shell_files/");
  // Restored so later tests see the old resource directory.
  qcFILESYS->fSetResourceDirectory(before.c_str());
}

// The entry point and the engine's main.
EVENT_VALUE entryReturningMinusSeven(EVENT_VALUE) { return static_cast<EVENT_VALUE>(intptr_t{-7}); }

// Both slots are emptied and kept, so main first finds no entry; registering fills them, main then
// returns the entry's result, and the end deletes the created events and restores the saved ones.
TEST(EntryPoint, FillsStartAndCloseSlotsAndMainReturnsTheEntrysResult) {
  QS_EVENT* savedStart = std::exchange(_eStartGame, nullptr);
  QS_EVENT* savedClose = std::exchange(_eCloseGame, nullptr);
  EXPECT_EQ(qEngineMain(), RES_MISSING);  // no entry registered

  const char* bundle = "";
  const char* version = "";
  SET_ENTRY_POINT entry(entryReturningMinusSeven, bundle, version);
  ASSERT_NE(_eStartGame, nullptr);
  ASSERT_NE(_eCloseGame, nullptr);
  EXPECT_EQ(_eStartGame->fGetCallback(), &entryReturningMinusSeven);
  // The start event is created with an empty name and a default of 0.
  EXPECT_EQ(_eStartGame->fGetName(), "");
  EXPECT_EQ(_eStartGame->fGetDefault(), 0u);
  EXPECT_EQ(_eCloseGame->fGetCallback(), &sCloseApp);
  // Pointer comparison: the strings are stored as given, not copied.
  EXPECT_EQ(BUNDLE__ID, bundle);
  EXPECT_EQ(BUNDLE__VERSION, version);
  EXPECT_EQ(qEngineMain(), -7);

  delete std::exchange(_eStartGame, savedStart);
  delete std::exchange(_eCloseGame, savedClose);
}

TEST(EntryPoint, GlobalPreferencesStartAsZeroBytes) {
  // The preferences take 4 bytes and all are zero before anything writes them.
  EXPECT_EQ(sizeof(QS_GLOBAL_PREF), 4u);
  EXPECT_THAT(qsGlobalPref.bytes, ::testing::Each(0));
}

class ShellDeathTest : public ::testing::Test {
 protected:
  // In the threadsafe style Google Test re-executes the binary to run only the death test in the
  // child, instead of forking the current process.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ShellDeathTest, TheDefaultCloseHandlerEndsTheProcessWithTheCloseCode) {
  // Exit statuses keep only the low 8 bits, so the close code is compared through the mask, which
  // gives 108.
  EXPECT_EXIT(sCloseApp(0), ::testing::ExitedWithCode(EXIT_CLOSE_CODE & 0xFF), "");
  EXPECT_EQ(EXIT_CLOSE_CODE & 0xFF, 108);
}

// OpenAL reads its driver list once per process, so the child that checks the missing device names a
// backend that does not exist before anything opens a device.
void initialiseWithoutSoundDevice() {
  // Set in the child before the game is built, so the mixer's open reads the backend that does not
  // exist.
  setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
  Machine::reset();
  QC_GAME game(Machine::platform());
  game.fInitialise("No sound");
  // Start-up counts as going on when a sound service exists and is the mixer context despite no
  // device.
  const bool silentMixerKept = qcSOUND != nullptr && QC_SOUND_MIXER::_context == qcSOUND;
  game.fOnRelease();
  // The exit code carries the result to the parent: 0 kept, 1 not.
  std::exit(silentMixerKept ? 0 : 1);
}

TEST_F(ShellDeathTest, AMissingSoundDeviceIsReportedAndStartUpGoesOn) {
  // The expected text is a regular expression over the child's stderr, so its dots are escaped.
  EXPECT_EXIT(initialiseWithoutSoundDevice(), ::testing::ExitedWithCode(0),
              "Warning: No sound device has been detected\\. The game will continue without audio\\.");
}

}  // namespace
