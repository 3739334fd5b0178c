// The player hears of what went wrong with the profile file: a damaged file kept aside at start-up, and
// a save that fails, each in an OK box that holds the screen until it is answered; a failing save is
// told once a run.
#include <gtest/gtest.h>

#include "game/SAFE_FILE.h"
#include "menus_fixture.h"

using namespace menus_test;

namespace {

bool sFailEveryWrite(SAFE_FILE::STEP) { return true; }

struct FaultyDisk {
  FaultyDisk() { SAFE_FILE::fSetFaultHook(sFailEveryWrite); }
  ~FaultyDisk() { SAFE_FILE::fSetFaultHook(nullptr); }
};

bool sNoticeShown(const MAHJONG_GAME_MANAGER& m) {
  return m.general_box->fIsShowOK() && m.general_box->purpose == MSGBOX_PURPOSE_PROFILE_NOTICE;
}

TEST(ProfileNotice, ADamagedFileKeptAsideIsToldAtStartWithWhereItWentAndHoldsTheTitle) {
  Menus menus({.profile = "<lastplayer lpname=\"ann\"/><player name=\"ann\""});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  ASSERT_TRUE(sNoticeShown(m));
  // The home folder is the harness's application data folder.
  EXPECT_EQ(m.general_box->text, L"Kept as player.xml.unreadable-1 in ~/data/Moss/Gardens");
  EXPECT_TRUE(std::filesystem::exists(menus.profilePath().string() + ".unreadable-1"));
  EXPECT_EQ(menus.countSound("error.ogg"), 1);

  // The title under it takes no click.
  menus.click(m.title_play_button);
  menus.settle();
  EXPECT_FALSE(m.name_box->fIsShowYN());
  EXPECT_TRUE(sNoticeShown(m));

  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_FALSE(m.general_box->fIsShowOK());
  // Told once; the title is the player's again.
  menus.click(m.title_play_button);
  menus.settle();
  EXPECT_FALSE(m.general_box->fIsShowOK());
  EXPECT_TRUE(m.name_box->fIsShowYN());
}

TEST(ProfileNotice, AFailedSaveIsToldOnceARun) {
  Menus menus({.profile = "<?xml version=\"1.0\"?>\n<lastplayer lpname=\"ann\"/>\n" + std::string(PACKS_AND_RANKS) +
                          Player("ann")});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  ASSERT_FALSE(m.general_box->fIsShowOK());
  const std::string before = menus.playerXml();
  FaultyDisk disk;
  // Leaving player selection writes the file.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    menus.click(m.title_players_button);
    menus.settle();
    testing::internal::CaptureStderr();
    menus.game.pressKey(QEL::QVK_ESCAPE);
    menus.settle();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not written"), std::string::npos);
    EXPECT_EQ(menus.playerXml(), before);
    ASSERT_EQ(m.game_state, GAME_STATE_TITLE);
    if (round == 0) {
      ASSERT_TRUE(sNoticeShown(m));
      EXPECT_EQ(m.general_box->text, L"Not saved to player.xml in ~/data/Moss/Gardens");
      menus.game.pressKey(QEL::QVK_RETURN);
      menus.settle();
    }
    EXPECT_FALSE(m.general_box->fIsShowOK());
  }
}

}  // namespace
