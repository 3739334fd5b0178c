// The harness at work: a small game object on the real shell, moved by the fixed-step clock, answering
// scripted keys and clicks, asking for an effect and drawing a text. Later game tests start from here.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QFONT.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/TWEEN_ROBOTS.h"
#include "platform/QINPUT.h"
#include "platform/QRECDEVICE.h"
#include "platform/QVKEYS.h"
#include "support/game/game_harness.h"

using game_test::GameHarness;

namespace {

// A font description of two letters on a 16 x 8 page, each 8 x 8.
constexpr const char* FONT = R"(<font><common lineHeight="8"/><chars count="2">
  <char id="79" x="0" y="0" width="8" height="8" xoffset="0" yoffset="0"/>
  <char id="75" x="8" y="0" width="8" height="8" xoffset="0" yoffset="0"/></chars></font>)";

// Slides a marker down while Enter is not pressed; a click on it plays an effect; draws "OK" at it.
struct MARKER {
  SLIDE_ROBOT slide;
  float y = 0;
  int enterReleases = 0;
  int clicks = 0;

  void Update() {
    if (slide.isActive()) y = slide.Update(QEL::sfDt);
    if (QEL::qcINPUT->fKeyUp(QEL::QVK_RETURN)) ++enterReleases;
    if (QEL::qcINPUT->fKeyUp(1) && QEL::qcINPUT->fIsMouseInFrame(90, y - 10, 20, 20)) {
      ++clicks;
      _sounds->Play("button_click.ogg");
    }
  }
};

TEST(GameHarness, RunsAGameObjectOnTheShellWithScriptedInput) {
  GameHarness game({.stepMs = 100});
  game.write("consts.xml", R"(<mahjong_consts company_name="Moss" documents_folder_name="Gardens"/>)");
  game.write("data/fonts/tiny.fnt", FONT);
  game.write("data/fonts/tiny_0.png", GameHarness::png(16, 8));
  game.start();
  game.game()->fResOpen("data/fonts");

  pugi::xml_document* description = game.game()->fResGetXmlDocument("tiny.fnt");
  ASSERT_NE(description, nullptr);
  QEL::QC_FONT font(description->child("font"), game.game()->fResGetImage("tiny_0.png"), 600);
  font.fSetColor(0xFF102030);

  MARKER marker;
  marker.slide.Start(0, 100, 0.5f);
  game.add([&] { marker.Update(); }, [&] { font.fRender(100, marker.y, "OK"); });

  game.step(5);  // 0.5 s on the fixed clock
  EXPECT_EQ(marker.y, 100.0f);
  ASSERT_NE(game.findText("OK"), nullptr);
  EXPECT_EQ(game.findText("OK")->y, 100.0f);
  EXPECT_EQ(game.findText("OK")->colour, 0xFF102030u);
  EXPECT_FALSE(game.lastFrameDraws().empty());

  game.pressKey(QEL::QVK_RETURN);
  EXPECT_EQ(marker.enterReleases, 1);
  game.click(300, 300);  // beside the marker
  game.click(100, 100);
  EXPECT_EQ(marker.clicks, 1);
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"button_click.ogg"});

  EXPECT_TRUE(game.runUntil([&] { return !marker.slide.isActive(); }, 10));
  const int before = game.passes();
  EXPECT_FALSE(game.runUntil([] { return false; }, 3));
  EXPECT_EQ(game.passes(), before + 3);

  // The profile file lives in the application-data folder the harness made for this test.
  EXPECT_EQ(game.readPlayerXml(), "");
  const std::filesystem::path profile = game.appData() / "data/Moss/Gardens/player.xml";
  std::filesystem::create_directories(profile.parent_path());
  std::ofstream(profile) << "<lastplayer lpname=\"Ann\"/>";
  EXPECT_EQ(game.readPlayerXml(), "<lastplayer lpname=\"Ann\"/>");
  game.game()->fResFreeXmlDocument(description);
}

// For measurements: the system's clock moves the frame time by what really passed, and the renderer
// draws through the device the wrapper gives back, having been handed the OpenGL device.
TEST(GameHarness, RunsOnTheSystemClockThroughAWrappedDevice) {
  bool handedGl = false;
  QEL::QC_REC_DEVICE* recorder = nullptr;
  game_test::HARNESS_OPTIONS options;
  options.openGl = true;
  options.realTime = true;
  options.wrapDevice = [&](std::unique_ptr<QEL::QC_RENDER_DEVICE> made) -> std::unique_ptr<QEL::QC_RENDER_DEVICE> {
    handedGl = made != nullptr;
    auto device = std::make_unique<QEL::QC_REC_DEVICE>();
    recorder = device.get();
    return device;
  };
  GameHarness game(options);
  game.start();
  ASSERT_TRUE(handedGl);
  ASSERT_NE(recorder, nullptr);
  game.step();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  game.step();
  // The stepped clock would say 0.01 s.
  EXPECT_GE(QEL::sfDt, 0.035f);
  EXPECT_EQ(recorder->fCount(QEL::QE_CALL::PRESENT), 2) << "both frames reached the wrapper's device";
}

}  // namespace
