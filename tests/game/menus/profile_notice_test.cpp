// The player hears of what went wrong with the profile file: a damaged file kept aside at start-up, and
// a save that fails, each in an OK box that holds the screen until it is answered; a failing save is
// told once a run.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/SAFE_FILE.h"
#include "menus_fixture.h"
#include "support/test_support.h"

using namespace menus_test;

namespace {

int g_diskError = EIO;
int sFailEveryWrite(SAFE_FILE::STEP) { return g_diskError; }

// Every write fails with `error`, as the system would report it.
struct FaultyDisk {
  explicit FaultyDisk(int error = EIO) {
    g_diskError = error;
    SAFE_FILE::fSetFaultHook(sFailEveryWrite);
  }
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
  // Broken after a "/" where the line would leave the box's 320 pixels of paper.
  EXPECT_EQ(m.general_box->text, L"Kept as player.xml.unreadable-1 in ~/\ndata/Moss/Gardens");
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
      EXPECT_EQ(m.general_box->text, L"Not saved to player.xml in ~/data/Moss/\nGardens\nSystem: Input/output error");
      menus.game.pressKey(QEL::QVK_RETURN);
      menus.settle();
    }
    EXPECT_FALSE(m.general_box->fIsShowOK());
  }
}

TEST(ProfileNotice, TheSaveFailureNamesItsCause) {
  struct CASE {
    int error;
    std::wstring cause;
  };
  for (const CASE& c : {CASE{EACCES, L"No permission"}, CASE{EPERM, L"No permission"}, CASE{EROFS, L"No permission"},
                        CASE{ENOSPC, L"Disk full"}, CASE{EDQUOT, L"Disk full"},
                        CASE{EIO, L"System: Input/output error"}}) {
    SCOPED_TRACE(c.error);
    Menus menus({.profile = ProfileFile("ann", Player("ann"))});
    menus.settle();
    MAHJONG_GAME_MANAGER& m = *menus.m;
    FaultyDisk disk(c.error);
    menus.click(m.title_players_button);
    menus.settle();
    testing::internal::CaptureStderr();
    menus.game.pressKey(QEL::QVK_ESCAPE);
    menus.settle();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sNoticeShown(m));
    EXPECT_EQ(m.general_box->text, L"Not saved to player.xml in ~/data/Moss/\nGardens\n" + c.cause);
  }
}

// A profile file that holds no player is written anew from the template at start-up; when that write
// fails, the box names why.
TEST(ProfileNotice, AFileWithNoPlayerThatCannotBeWrittenAnewNamesItsCause) {
  struct CASE {
    int error;
    std::wstring cause;
  };
  const std::string noPlayer = ProfileFile("ann", "");
  for (const CASE& c : {CASE{EACCES, L"No permission"}, CASE{ENOSPC, L"Disk full"},
                        CASE{EIO, L"System: Input/output error"}}) {
    SCOPED_TRACE(c.error);
    FaultyDisk disk(c.error);
    testing::internal::CaptureStderr();
    Menus menus({.profile = noPlayer});
    menus.settle();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("holds no player and could not be renewed"), std::string::npos);
    ASSERT_TRUE(sNoticeShown(*menus.m));
    EXPECT_EQ(menus.m->general_box->text, L"Not saved to player.xml in ~/data/Moss/\nGardens\n" + c.cause);
    EXPECT_EQ(menus.playerXml(), noPlayer);
  }
}

// A folder where the profile file should be is left alone at start-up, with nothing to tell; the first
// save, of the name a new player types at the title, meets it and says it is a folder. No player was
// made, so the title stays and shows the box at once.
TEST(ProfileNotice, AFolderInPlaceOfTheFileIsNamedAsOneWhenASaveMeetsIt) {
  qel_test::TempDir home;
  std::filesystem::create_directories(home.path() / Menus::PROFILE_IN_HOME);
  Menus menus({.appData = home.path()});
  menus.settle();
  MAHJONG_GAME_MANAGER& m = *menus.m;
  EXPECT_FALSE(m.general_box->fIsShowOK());
  ASSERT_TRUE(m.profile->name.empty());
  // A new player's name is saved at once.
  menus.click(m.title_play_button);
  menus.settle();
  ASSERT_TRUE(m.name_box->fIsShowYN());
  menus.type("ann");
  testing::internal::CaptureStderr();
  menus.game.pressKey(QEL::QVK_RETURN);
  menus.settle();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a file"), std::string::npos);
  EXPECT_EQ(m.game_state, GAME_STATE_TITLE);
  EXPECT_EQ(m.next_state, GAME_STATE_TITLE);
  EXPECT_TRUE(m.profile->name.empty());
  ASSERT_TRUE(sNoticeShown(m));
  EXPECT_EQ(m.general_box->text, L"Not saved to player.xml in ~/data/Moss/\nGardens\nSystem: Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(menus.profilePath()));
}

// A damaged file stays where it is when every name it could be kept under ("-1" to "-9999") is taken;
// the box names why it could not be moved.
TEST(ProfileNotice, ADamagedFileThatCannotBeKeptAsideNamesItsCause) {
  qel_test::TempDir home;
  const std::string damaged = "<lastplayer lpname=\"ann\"/><player name=\"ann\"";
  const std::string file = home.write(Menus::PROFILE_IN_HOME, damaged).string();
  for (int n = 1; n <= 9999; ++n) std::ofstream(file + ".unreadable-" + std::to_string(n));
  testing::internal::CaptureStderr();
  Menus menus({.appData = home.path()});
  menus.settle();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be moved aside"), std::string::npos);
  ASSERT_TRUE(sNoticeShown(*menus.m));
  EXPECT_EQ(menus.m->general_box->text, L"Not saved to player.xml in ~/data/Moss/\nGardens\nSystem: File exists");
  EXPECT_EQ(menus.playerXml(), damaged);
  EXPECT_FALSE(std::filesystem::exists(file + ".unreadable-10000"));
}

TEST(ProfileNotice, OnlyTheHomeFolderItselfIsWrittenAsATilde) {
  struct CASE {
    const char* home;
    const char* path;
    std::wstring shown;
  };
  for (const CASE& c : {CASE{"/h/ann", "/h/ann/games/player.xml", L"~/games"},
                        CASE{"/h/ann", "/h/ann/player.xml", L"~"},
                        CASE{"/h/ann/", "/h/ann/games/player.xml", L"~/games"},
                        CASE{"/h/ann", "/h/anna/games/player.xml", L"/h/anna/games"},
                        CASE{"/h/ann", "/h/ann.old/player.xml", L"/h/ann.old"},
                        CASE{"/h/ann", "/h/player.xml", L"/h"},
                        CASE{"/", "/games/player.xml", L"/games"}}) {
    SCOPED_TRACE(c.path);
    Menus menus;
    menus.settle();
    qel_test::ScopedEnv home("HOME", c.home);
    PLAYER_PROFILE::fNotify(PLAYER_PROFILE::NOTICE_KEPT_ASIDE, c.path);
    menus.settle();
    ASSERT_TRUE(sNoticeShown(*menus.m));
    EXPECT_EQ(menus.m->general_box->text, L"Kept as player.xml in " + c.shown);
  }
}

TEST(ProfileNotice, ALaterNoticeOfTheSameKindReplacesTheEarlierAndAKeptFileOutranksAFailedSave) {
  using P = PLAYER_PROFILE;
  struct CASE {
    const char* what;
    std::vector<std::pair<P::NOTICE_KIND, const char*>> notices;
    std::wstring shown;
  };
  const std::vector<CASE> cases = {
      {"two failed saves", {{P::NOTICE_NOT_SAVED, "/a/one.xml"}, {P::NOTICE_NOT_SAVED, "/b/two.xml"}},
       L"Not saved to two.xml in /b\nDisk full"},
      {"two kept files", {{P::NOTICE_KEPT_ASIDE, "/a/one.xml.unreadable-1"}, {P::NOTICE_KEPT_ASIDE, "/b/two.xml.unreadable-1"}},
       L"Kept as two.xml.unreadable-1 in /b"},
      {"a failed save after a kept file", {{P::NOTICE_KEPT_ASIDE, "/a/one.xml.unreadable-1"}, {P::NOTICE_NOT_SAVED, "/b/two.xml"}},
       L"Kept as one.xml.unreadable-1 in /a"},
      {"a kept file after a failed save", {{P::NOTICE_NOT_SAVED, "/a/one.xml"}, {P::NOTICE_KEPT_ASIDE, "/b/two.xml.unreadable-1"}},
       L"Kept as two.xml.unreadable-1 in /b"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    Menus menus;
    menus.settle();
    for (const auto& [kind, path] : c.notices) P::fNotify(kind, path, ENOSPC);
    menus.settle();
    ASSERT_TRUE(sNoticeShown(*menus.m));
    EXPECT_EQ(menus.m->general_box->text, c.shown);
    // One notice was pending: once answered, nothing follows.
    menus.game.pressKey(QEL::QVK_RETURN);
    menus.settle();
    EXPECT_FALSE(menus.m->general_box->fIsShowOK());
  }
}

TEST(ProfileNotice, AFolderOfAnyLengthStaysInsideTheFrame) {
  struct CASE {
    const char* what;
    std::string folder;
    bool shortened;
  };
  const std::string deep = "/media/backup-disk-2/users/annabelle.whitfield-montgomery/.local/share";
  std::string deeper = "/srv";
  for (int k = 0; k < 12; ++k) deeper += "/folder-number-" + std::to_string(k);
  const std::vector<CASE> cases = {
      {"forty characters", "/home/annabelle/.local/share/Moss/Gardens", false},
      {"a long one", deep + "/Moss/Gardens", false},
      {"one name longer than a line", "/" + std::string(70, 'n') + "/Gardens", false},
      {"a very long one", deeper + "/Moss/Gardens", true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    Menus menus;
    menus.settle();
    MAHJONG_GAME_MANAGER& m = *menus.m;
    m.regular_font->fSetLetterSpacing(0);  // eight pixels a letter
    qel_test::ScopedEnv home("HOME", "/home/u");
    PLAYER_PROFILE::fNotify(PLAYER_PROFILE::NOTICE_NOT_SAVED, c.folder + "/player.xml", EACCES);
    menus.settle();
    ASSERT_TRUE(sNoticeShown(m));
    const std::wstring& text = m.general_box->text;
    // The test box is 400 wide: 320 of it, forty letters, hold text.
    ASSERT_EQ(m.general_box->TextWidth(), 320);
    size_t lines = 0;
    std::wstring joined;
    for (size_t start = 0; start <= text.size(); ++lines) {
      const size_t end = std::min(text.find(L'\n', start), text.size());
      const std::wstring line = text.substr(start, end - start);
      EXPECT_LE(menus::WidestLine(m.regular_font, line), 320) << pugi::as_utf8(line);
      joined += line;
      start = end + 1;
    }
    EXPECT_LE(lines, 7u) << pugi::as_utf8(text);
    const std::wstring folder = pugi::as_wide(c.folder);
    if (c.shortened) {
      // Its start and its last folders stay, the middle gives way.
      EXPECT_NE(joined.find(L"in /srv/\u2026/folder-number-"), std::wstring::npos) << pugi::as_utf8(text);
      EXPECT_NE(joined.find(L"folder-number-11/Moss/GardensNo permission"), std::wstring::npos) << pugi::as_utf8(text);
      EXPECT_EQ(joined.find(L"folder-number-0/"), std::wstring::npos) << pugi::as_utf8(text);
    } else {
      EXPECT_NE(joined.find(L"in " + folder + L"No permission"), std::wstring::npos) << pugi::as_utf8(text);
    }
  }
}

}  // namespace
