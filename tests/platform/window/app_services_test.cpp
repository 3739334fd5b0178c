/*
 * Tests QC_APP's geometry and arithmetic helpers against worked tables, then its system services
 * against the running Linux machine. The helpers cover letterbox scale, offset and cursor clip,
 * mapping window points back to logical pixels, centring a window and free RAM. The services cover
 * the clocks, opening files through an xdg-open found on PATH, and telling a headless run from
 * environment variables. ScopedEnv sets the environment, TempDir holds the files.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/QAPP.h"
#include "support/test_support.h"

namespace {
using namespace QEL;
using qel_test::ScopedEnv;
using qel_test::TempDir;

struct LetterboxCase {
  QS_POINT screen, logical;
  float scale;
  QS_VECTOR2 offset;
  bool clips;
  SDL_Rect clip;
};

TEST(Letterbox, ScaleOffsetAndCursorClip) {
  // The expected values fit a scale equal to the smaller of the two ratios, centred on the other
  // axis: 1920x1080 over 1024x768 gives min(1.875, 1.40625), a picture 1440 wide, and an offset of
  // (1920 - 1440) / 2 = 240. For 512x600 in 1024x768 the scale is 1.28, the width 655.36 and the
  // offset 184.32, and the clip truncates these to 184 and 655.
  const LetterboxCase cases[] = {
      {{1920, 1080}, {1024, 768}, 1.40625f, {240, 0}, true, {240, 0, 1440, 1080}},
      {{1280, 1024}, {1024, 768}, 1.25f, {0, 32}, true, {0, 32, 1280, 960}},
      {{1366, 768}, {1024, 768}, 1.0f, {171, 0}, true, {171, 0, 1024, 768}},
      {{1024, 768}, {512, 600}, 1.28f, {184.32f, 0}, true, {184, 0, 655, 768}},
      {{800, 600}, {1024, 768}, 0.78125f, {0, 0}, true, {0, 0, 800, 600}},
      // The picture covers the screen exactly: no scaling, the cursor is let go.
      {{1024, 768}, {1024, 768}, 1.0f, {0, 0}, false, {0, 0, 0, 0}},
  };
  for (const LetterboxCase& c : cases) {
    SCOPED_TRACE(std::string(c.screen.c_str()) + " / " + c.logical.c_str());
    const QS_LETTERBOX box = QC_APP::fComputeLetterbox(c.screen, c.logical);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(box.offset.y, c.offset.y);
    EXPECT_EQ(box.clipCursor, c.clips);
    if (c.clips) {
      EXPECT_EQ(box.clip.x, c.clip.x);
      EXPECT_EQ(box.clip.y, c.clip.y);
      EXPECT_EQ(box.clip.w, c.clip.w);
      EXPECT_EQ(box.clip.h, c.clip.h);
    }
  }
}

TEST(Letterbox, EmptyLogicalSizeLeavesThePictureUnscaled) {
  const QS_LETTERBOX box = QC_APP::fComputeLetterbox({1920, 1080}, {0, 768});
  EXPECT_EQ(box.scale, 1.0f);
  EXPECT_FALSE(box.clipCursor);
}

TEST(Letterbox, MapsWindowPointsBackToLogicalPixelsTruncatingTowardZero) {
  const QS_LETTERBOX box = QC_APP::fComputeLetterbox({1920, 1080}, {1024, 768});
  struct Case {
    QS_POINT window, logical;
  };
  // With scale 1.40625 and offset 240, (960 - 240) / 1.40625 = 512. Points outside the picture are
  // not clamped: x 100 gives -140 / 1.40625 = -99.55, truncated to -99.
  const Case cases[] = {
      {{240, 0}, {0, 0}},          {{1679, 1079}, {1023, 767}}, {{960, 540}, {512, 384}},
      {{241, 1}, {0, 0}},          {{100, 0}, {-99, 0}},        {{1919, 1079}, {1193, 767}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QC_APP::fMapToLogical(c.window, box), c.logical) << c.window.c_str();
  }
  EXPECT_EQ(QC_APP::fMapToLogical({333, 444}, QS_LETTERBOX{}), QS_POINT(333, 444));
}

TEST(WindowPlacement, CentredWithIntegerHalves) {
  struct Case {
    QS_POINT screen, outer, at;
  };
  // Each half is truncated before subtracting: 540 - 797 / 2 = 540 - 398 = 142. A window taller
  // than the screen gets a negative y, 384 - 398 = -14.
  const Case cases[] = {
      {{1920, 1080}, {1024, 768}, {448, 156}},
      {{1920, 1080}, {1030, 797}, {445, 142}},
      {{1366, 768}, {1031, 797}, {168, -14}},
      {{1024, 768}, {1024, 768}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(QC_APP::fCentredPosition(c.screen, c.outer), c.at) << c.outer.c_str();
}

TEST(SystemServices, FreeRamIsTotalLessTheShareInUse) {
  constexpr uint64_t MB = 1048576;
  // Arguments are total bytes and percent in use: 1000 MB at 50 percent leaves 500, and the extra
  // MB - 1 bytes of the second case are dropped.
  EXPECT_EQ(QC_APP::fFreeRamMegabytes(1000 * MB, 50), 500);
  EXPECT_EQ(QC_APP::fFreeRamMegabytes(1000 * MB + MB - 1, 0), 1000);
  EXPECT_EQ(QC_APP::fFreeRamMegabytes(4000 * MB, 10), 3600);
  EXPECT_EQ(QC_APP::fFreeRamMegabytes(0, 30), 0);

  const int free = QC_APP::fGetCountFreeRam();
  EXPECT_GT(free, 0);
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t totalKb = 0;
  meminfo >> key >> totalKb;
  ASSERT_EQ(key, "MemTotal:");
  EXPECT_LE(free, static_cast<int>(totalKb / 1024));
}

TEST(SystemServices, MillisecondClockFollowsTheMonotonicClock) {
  const uint32_t before = QC_APP::fGetSystemTime();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto reference = static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
  // The unsigned subtraction keeps the difference right across a 32-bit wrap of the millisecond
  // count.
  EXPECT_LE(static_cast<uint32_t>(reference - before), 5u);

  QC_APP::fSleep(30);
  uint32_t after = 0;
  QC_APP::fGetSystemTime(&after);
  EXPECT_GE(static_cast<uint32_t>(after - before), 30u);

  const auto seconds = static_cast<int>(std::time(nullptr));
  EXPECT_LE(std::abs(QC_APP::fGetRealTime() - seconds), 1);
}

TEST(SystemServices, FixedAnswersOfThisPlatform) {
  EXPECT_EQ(QC_APP::fGetLocale(), "no locale");
  EXPECT_EQ(QC_APP::fGetOS(), 0);
  EXPECT_FALSE(QC_APP::fIsMobile());
}

class RunFile : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path log = dir.path() / "opened.txt";

  void SetUp() override {
    // A stand-in opener that records the arguments it was given, one a line, after their count.
    const auto opener = dir.write("bin/xdg-open",
                                  "#!/bin/sh\n"
                                  "printf '%s\\n' \"$#\" \"$@\" > \"" + log.string() + ".tmp\"\n"
                                  "mv \"" + log.string() + ".tmp\" \"" + log.string() + "\"\n");
    // The script must be executable to be found on PATH. Writing to .tmp and then renaming makes
    // the log appear whole, so waitForLog never reads it half-written.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  }

  std::string waitForLog() {
    // Waits up to 500 x 10 ms for the opener. Removing the log afterwards lets the next call wait
    // for a fresh one.
    for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string text = qel_test::readFile(log);
    std::filesystem::remove(log);
    return text;
  }
};

TEST_F(RunFile, HandsThePathToTheOpenerAsOneArgument) {
  ScopedEnv path("PATH", (dir.path() / "bin").string() + ":/usr/bin:/bin");
  // The count line of 1 shows that the shell characters reached the opener as one argument,
  // unchanged.
  const std::string tricky = "my file; touch pwned $(id) `id` | cat > x.txt";
  ASSERT_TRUE(QC_APP::fRunFile(tricky));
  EXPECT_EQ(waitForLog(), "1\n" + tricky + "\n");

  ASSERT_TRUE(QC_APP::fOpenURL("https://example.org/a?b=c&d=e"));
  EXPECT_EQ(waitForLog(), "1\nhttps://example.org/a?b=c&d=e\n");

  // A target starting with a dash reaches the opener with ./ in front.
  ASSERT_TRUE(QC_APP::fRunFile("--help"));
  EXPECT_EQ(waitForLog(), "1\n./--help\n");
}

TEST_F(RunFile, FailsWithoutAnOpenerOrATarget) {
  // With only the temporary directory on PATH, no xdg-open can be found. With the opener back, an
  // empty target still fails, and the missing log shows the opener never ran.
  ScopedEnv path("PATH", dir.path().string());
  EXPECT_FALSE(QC_APP::fRunFile("readme.txt"));
  ScopedEnv withOpener("PATH", (dir.path() / "bin").string() + ":/usr/bin:/bin");
  EXPECT_FALSE(QC_APP::fRunFile(""));
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST(MessageBox, HeadlessRunsWriteToStandardError) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  struct Case {
    std::optional<std::string> forced, driver, display, wayland;
    bool headless;
  };
  // An unset or empty DISPLAY with no WAYLAND_DISPLAY is headless. QEL_HEADLESS=1 forces headless,
  // while 0 or an empty value leave the display to decide. SDL_VIDEODRIVER offscreen or dummy is
  // headless even when a display is set.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
      {std::nullopt, std::nullopt, ":0", std::nullopt, false},
      {std::nullopt, std::nullopt, std::nullopt, "wayland-0", false},
      {std::nullopt, std::nullopt, "", std::nullopt, true},
      {"1", std::nullopt, ":0", std::nullopt, true},
      {"0", std::nullopt, ":0", std::nullopt, false},
      {"", std::nullopt, ":0", std::nullopt, false},
      {std::nullopt, "offscreen", ":0", std::nullopt, true},
      {std::nullopt, "dummy", ":0", std::nullopt, true},
      {std::nullopt, "x11", ":0", std::nullopt, false},
  };
  for (const Case& c : cases) {
    ScopedEnv forced("QEL_HEADLESS", c.forced);
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(QC_APP::fIsHeadless(), c.headless)
        << c.forced.value_or("-") << " " << c.driver.value_or("-") << " " << c.display.value_or("-");
  }

  // With no display, the message goes to standard error as title, colon, space, text and newline.
  ScopedEnv display("DISPLAY", std::nullopt);
  ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  ::testing::internal::CaptureStderr();
  QC_APP::fShowMessageBox("Warning", "No sound device has been detected. The game will continue without audio.",
                          nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Warning: No sound device has been detected. The game will continue without audio.\n");
}

}  // namespace
