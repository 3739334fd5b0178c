// The loading screen: splash timing over fixed steps, the frame-time cap, the percentage text, and a
// start without its description or without a strings table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <memory>
#include <string>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "game/LOADING_SCREEN.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;

namespace {

// Three glyphs side by side whose widths, 6 + 6 + 8, fill the 20 x 10 page that load_0.png is
// written at.
constexpr const char* DIGITS_FONT = R"(<font><common lineHeight="10"/><chars count="3">
  <char id="52" x="0" y="0" width="6" height="10" xoffset="0" yoffset="0"/>
  <char id="50" x="6" y="0" width="6" height="10" xoffset="0" yoffset="0"/>
  <char id="37" x="12" y="0" width="8" height="10" xoffset="0" yoffset="0"/></chars></font>)";

// The description's percent_pos has fractions, 512.9 and 560.2, and the text is expected at 512,
// 560, so the position is truncated rather than rounded; `time` is the seconds each splash stays.
std::string description(const std::string& splashes, const char* time = "0.5") {
  return std::string(R"(<loading font="loading_font" time_per_splash=")") + time +
         R"(" percent_pos="512.9 560.2"><splashes>)" + splashes +
         R"(</splashes><background param="loading_back.png"/></loading>)";
}

class LoadingScreen : public ::testing::Test {
 protected:
  // The game's files; `splashes` are the children of "splashes".
  void prepare(const std::string& splashes, bool strings = true, const char* time = "0.5") {
    // The title colour here is the one the percentage text is expected to be drawn in.
    game.write("consts.xml", R"(<mahjong_consts><colors title="FFAA5500"/></mahjong_consts>)");
    game.write("XML/config/loading_screen.xml", description(splashes, time));
    // Its 64-pixel width is how the tests tell the background was read.
    game.write("loading_back.png", GameHarness::png(64, 48));
    game.write("load.fnt", DIGITS_FONT);
    game.write("load_0.png", GameHarness::png(20, 10));
    // The screen finds its font through the "loading_font" key, which the description names;
    // without this table the screen gets no font and draws no percentage.
    if (strings)
      game.write("strings.xml",
                 game_test::stringsTable({{"loading_font", "load.fnt"}, {"bold_font_stroke_png", "load_0.png"}}));
    // The splashes sit in the game directory, not beside the other files; their widths of 30 and
    // 40 show which picture became which splash.
    game.writeInGameDirectory("logos/first.png", GameHarness::png(30, 20));
    game.writeInGameDirectory("logos/second.png", GameHarness::png(40, 20));
    game.start();
    // The resource folder is opened here, and the screen is built only later, in make().
    game.game()->fResOpen("XML/config");
  }
  void make(bool withTable = true) {
    screen = std::make_unique<LOADING_SCREEN>(withTable ? game.loadStrings() : nullptr);
    // The render callback reads `percent` on every frame, so changing the member changes the next
    // frame's text.
    game.add([&] { screen->fUpdate(); }, [&] { screen->fRender(percent); });
  }

  // At 125 ms a step is under the 0.13 s cap, so four steps add up to exactly 0.5 s.
  GameHarness game{{.stepMs = 125}};  // under the cap
  std::unique_ptr<LOADING_SCREEN> screen;
  int percent = 42;
};

// Of the three entries the middle picture does not exist, so two splashes remain and "second"
// becomes index 1.
constexpr const char* TWO_SPLASHES =
    R"(<a param="logos/first.png"/><b param="logos/missing.png"/><c param="logos/second.png"/>)";

TEST_F(LoadingScreen, ShowsEachSplashUntilItsTimeIsExceededThenTheBackgroundAndPercentage) {
  prepare(TWO_SPLASHES);
  make();
  ASSERT_EQ(screen->splashes.size(), 2u) << "the missing picture is left out";
  EXPECT_EQ(screen->splashes[0]->fGetWidth(), 30);
  EXPECT_EQ(screen->splashes[0]->fGetPos().x, 512);
  EXPECT_EQ(screen->splashes[0]->fGetPos().y, 384);

  // 4 x 0.125 s equals the splash time, and the screen waits for the time to be passed, so the
  // fifth step is the one that moves on.
  game.step(4);  // 0.5 s: reaching the time is not enough
  EXPECT_EQ(screen->splash_index, 0);
  EXPECT_TRUE(game.texts().empty()) << "a splash is drawn alone";
  EXPECT_EQ(game.lastFrameDraws().size(), 1u);
  game.step(1);
  EXPECT_EQ(screen->splash_index, 1);
  EXPECT_FALSE(screen->fIsDone());
  // Five more steps give the second splash 0.625 s, past its 0.5 s, which ends the splashes.
  game.step(5);
  EXPECT_TRUE(screen->fIsDone());

  const game_test::DRAWN_TEXT* text = game.findText("42%");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->x, 512);
  EXPECT_EQ(text->y, 560);
  EXPECT_EQ(text->colour, 0xFFAA5500u);
  EXPECT_EQ(text->hotSpot, 4);
  EXPECT_EQ(screen->font->fGetLetterSpacing(), -3);
  percent = 7;
  game.step(1);
  EXPECT_NE(game.findText("7%"), nullptr);
  EXPECT_EQ(screen->splash_index, 2) << "the index keeps counting";
}

// Splash paths that are no picture file: the game folder itself (an empty "param"), a folder, a FIFO
// without a writer and a link to /dev/zero. Each is refused at once with a line in the log; the picture
// after them still shows.
TEST_F(LoadingScreen, SplashPathsThatAreNoFilesAreLeftOutAtOnce) {
  const std::filesystem::path logos = game.gameDirectory() / "logos";
  // The game folder is the process's own: what an earlier run left goes first.
  for (const char* made : {"folder", "fifo", "zero"}) std::filesystem::remove(logos / made);
  std::filesystem::create_directories(logos / "folder");
  // A zero return means the FIFO was made; it is opened by no writer for the rest of the test.
  ASSERT_EQ(mkfifo((logos / "fifo").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", logos / "zero");
  prepare(R"(<a param=""/><b param="logos/folder"/><c param="logos/fifo"/><d param="logos/zero"/>)"
          R"(<e param="logos/second.png"/>)");
  testing::internal::CaptureStderr();
  make();
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_EQ(screen->splashes.size(), 1u);
  EXPECT_EQ(screen->splashes[0]->fGetWidth(), 40);
  for (const char* path : {"logos/folder", "logos/fifo", "logos/zero"})
    EXPECT_NE(log.find("Picture " + (game.gameDirectory() / path).string() + ": not a regular file"), std::string::npos)
        << path << "\n" << log;
  size_t refused = 0;
  // The empty param resolves to the game folder's own path, so only this count shows it was
  // refused: three named paths plus that one make four.
  for (size_t at = log.find(": not a regular file"); at != std::string::npos; at = log.find(": not a regular file", at + 1))
    ++refused;
  EXPECT_EQ(refused, 4u) << "the game folder too:\n" << log;
}

TEST_F(LoadingScreen, CapsTheFrameTimeForTheWholeUpdate) {
  prepare("");
  make();
  float seen = 0;
  game.add([&] { seen = QEL::sfDt; });
  // 500 ms is cut to 0.13 s, and the screen's own timer shows the same cut value, so the cap is
  // applied before the update reads the frame time; a 100 ms step passes unchanged.
  game.setStep(500);
  game.step(1);
  EXPECT_EQ(seen, 0.13f);
  EXPECT_EQ(screen->splash_timer, 0.13f);
  game.setStep(100);
  game.step(1);
  EXPECT_EQ(seen, 0.1f);
}

TEST_F(LoadingScreen, WithoutSplashesTheFirstFrameShowsTheBackgroundAndPercentage) {
  // With a time of 0 and a single missing picture there is no splash at all, so the screen is done
  // as soon as it is built.
  prepare(R"(<a param="logos/missing.png"/>)", true, "0");
  make();
  EXPECT_TRUE(screen->fIsDone());
  game.step(1);
  EXPECT_NE(game.findText("42%"), nullptr);
  EXPECT_EQ(screen->background->fGetWidth(), 64);
}

TEST_F(LoadingScreen, WithoutAStringsTableOrFontKeyItDrawsNoPercentage) {
  for (const bool table : {false, true}) {
    SCOPED_TRACE(table ? "table without the key" : "no table");
    GameHarness other{{.stepMs = 250}};
    other.write("XML/config/loading_screen.xml", description(""));
    other.write("load.fnt", DIGITS_FONT);
    // The table holds a key, but not "loading_font", so the font stays null just as with no table.
    if (table) other.write("strings.xml", game_test::stringsTable({{"other", "load.fnt"}}));
    other.start();
    other.game()->fResOpen("XML/config");
    LOADING_SCREEN screen(table ? other.loadStrings() : nullptr);
    EXPECT_EQ(screen.font, nullptr);
    other.add([&] { screen.fUpdate(); }, [&] { screen.fRender(50); });
    other.step(2);
    EXPECT_TRUE(other.texts().empty());
    EXPECT_EQ(other.lastFrameDraws().size(), 1u) << "the background alone";
  }
}

TEST_F(LoadingScreen, TheBackgroundAndFontWaitForTheLastSplashWhosePicturesThenGoAndLeaveWithTheScreen) {
  prepare(TWO_SPLASHES);
  // Textures alive after one frame without the screen are the baseline for the counts below.
  const int before = [&] {
    game.step(1);
    return game.device()->fLiveTextures();
  }();
  make();
  // The first frame shows the first splash: only the splashes are pictures yet.
  EXPECT_EQ(game.device()->fLiveTextures(), before + 2);
  EXPECT_EQ(screen->background, nullptr);
  EXPECT_EQ(screen->font, nullptr);
  game.step(9);
  EXPECT_EQ(screen->splash_index, 1);
  EXPECT_EQ(screen->background, nullptr) << "still on a splash";
  game.step(1);
  ASSERT_TRUE(screen->fIsDone());
  ASSERT_NE(screen->background, nullptr);
  EXPECT_NE(screen->font, nullptr);
  // Still two more: the background and the font page have taken the places of the two released
  // splashes.
  EXPECT_EQ(game.device()->fLiveTextures(), before + 2) << "the background and the font page; the splashes are gone";
  screen.reset();
  EXPECT_EQ(game.device()->fLiveTextures(), before);
}

TEST(LoadingScreenStart, WithoutItsDescriptionTheProcessEndsWithCode1) {
  // The screen is built in a child process, because without its description it ends the process;
  // the exit code is what inChildProcess returns.
  EXPECT_EQ(GameHarness::inChildProcess([] {
              GameHarness game;
              game.start();
              LOADING_SCREEN screen(nullptr);
            }),
            1);
}

}  // namespace
