// No player is lost: damaged, unreadable and player-less files, read-only folders, failing writes,
// name clashes, saves without a path and a process killed in the middle of saving.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

#include "game/SAFE_FILE.h"
#include "profile_fixture.h"

namespace {

using profile_test::kTemplate;
using profile_test::kTwoPlayers;
using Profile = PLAYER_PROFILE;

class ProfileSafety : public profile_test::ProfileFolder {
 protected:
  // A profile of Bea that has earned something since it was loaded.
  Profile changedBea() {
    Profile bea(file(), L"Bea");
    bea.template_xml = kTemplate;
    bea.money += 1000;
    return bea;
  }
  std::string templateText() const {
    pugi::xml_document doc;
    doc.load_string(kTemplate);
    return Profile::fDocumentText(doc);
  }
};

TEST_F(ProfileSafety, ADamagedFileIsKeptAsideOnceAndTheNextSaveStartsFromTheTemplate) {
  // Cut in the middle of Cid, as a crashing in-place writer would leave it.
  std::string damaged = std::string(kTwoPlayers).substr(0, std::string(kTwoPlayers).size() - 200);
  write(damaged);
  Profile bea(file(), L"Bea");  // what the game has in memory when the file breaks
  bea.template_xml = kTemplate;
  bea.name = L"Bea";
  bea.money = 4321;

  testing::internal::CaptureStderr();
  EXPECT_EQ(bea.SaveToXML(nullptr), Profile::SAVE_FILE_KEPT_ASIDE);
  EXPECT_EQ(read(file() + ".unreadable-1"), damaged);  // every player who was there, byte for byte
  EXPECT_EQ(read(file()), templateText());
  EXPECT_EQ(bea.SaveToXML(nullptr), Profile::SAVE_DONE);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("player.xml.unreadable-1"), std::string::npos) << log;

  EXPECT_EQ(Profile(file(), L"").money, 4321);
  EXPECT_EQ(names(), (std::vector<std::string>{"player.xml", "player.xml.unreadable-1"}));

  // A second damage never replaces the first file kept aside.
  write("<player name=\"x\"");
  testing::internal::CaptureStderr();
  EXPECT_EQ(bea.SaveToXML(nullptr), Profile::SAVE_FILE_KEPT_ASIDE);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(read(file() + ".unreadable-1"), damaged);
  EXPECT_EQ(read(file() + ".unreadable-2"), "<player name=\"x\"");
}

TEST_F(ProfileSafety, DamageOfEveryKindIsKeptAside) {
  const std::string damages[] = {"", "\xef\xbb\xbf", "<lastplayer lpname=\"Cid\"/><player name=\"Bea\">",
                                 "not xml at all", "<player name=\"Bea\" money=\"1\"/></oops>"};
  for (const std::string& damage : damages) {
    SCOPED_TRACE(damage);
    std::filesystem::remove_all(file() + ".unreadable-1");
    write(damage);
    Profile p(file(), L"");
    testing::internal::CaptureStderr();
    EXPECT_EQ(p.SaveToXML(nullptr), Profile::SAVE_FILE_KEPT_ASIDE);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(file() + ".unreadable-1"), damage);
    EXPECT_FALSE(std::filesystem::exists(file()));  // no template known: no file until the next save
  }
}

TEST_F(ProfileSafety, AnUnreadableFileIsKeptAsideNotOverwritten) {
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::string path = write(kTwoPlayers);
  Profile bea = changedBea();
  chmod(path.c_str(), 0);
  int result = profile_test::RunBoundByPermissions([&] {
    testing::internal::CaptureStderr();
    int saved = bea.SaveToXML(nullptr);
    testing::internal::GetCapturedStderr();
    return saved == Profile::SAVE_FILE_KEPT_ASIDE ? 0 : 1;
  });
  if (result < 0) GTEST_SKIP() << "cannot run as a user whom permissions bind";
  EXPECT_EQ(result, 0);
  chmod((path + ".unreadable-1").c_str(), 0644);
  EXPECT_EQ(read(path + ".unreadable-1"), kTwoPlayers);
  EXPECT_EQ(read(path), templateText());
}

TEST_F(ProfileSafety, AFileWithoutPlayersKeepsItsTablesAndGetsThePlayer) {
  write(kTemplate);
  Profile p(file(), L"");
  ASSERT_TRUE(p.InitNewPlayer(L"Ann"));
  ASSERT_EQ(p.SaveToXML(nullptr), Profile::SAVE_DONE);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(read(file()).c_str()));
  EXPECT_STREQ(doc.child("lastplayer").attribute("lpname").value(), "Ann");
  EXPECT_STREQ(doc.child("packs").child("pack").attribute("name").value(), "Flourishing Lotus");
  EXPECT_STREQ(doc.child("ranks").child("rank").attribute("title").value(), "Candidate");
  EXPECT_STREQ(doc.child("player").attribute("name").value(), "Ann");
}

TEST_F(ProfileSafety, AMissingFileStartsFromTheTemplateWhenTheOwnerGaveOne) {
  Profile p(file(), L"");
  p.template_xml = kTemplate;
  ASSERT_TRUE(p.InitNewPlayer(L"Ann"));
  ASSERT_EQ(p.SaveToXML(nullptr), Profile::SAVE_DONE);
  std::string text = read(file());
  EXPECT_NE(text.find("<ranks>"), std::string::npos);
  EXPECT_NE(text.find("<lastplayer lpname=\"Ann\" />"), std::string::npos);

  // A template that does not parse is no template.
  std::filesystem::remove(file());
  p.template_xml = "<ranks><rank";
  ASSERT_EQ(p.SaveToXML(nullptr), Profile::SAVE_DONE);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(read(file()).c_str()));
  EXPECT_EQ(std::distance(doc.children().begin(), doc.children().end()), 1);
  EXPECT_STREQ(doc.first_child().attribute("name").value(), "Ann");
}

TEST_F(ProfileSafety, AReadOnlyFolderRefusesTheSaveAndKeepsTheFile) {
  std::string path = write(kTwoPlayers);
  Profile bea = changedBea();
  chmod(dir.path().c_str(), 0555);
  int result = profile_test::RunBoundByPermissions([&] {
    testing::internal::CaptureStderr();
    int saved = bea.SaveToXML(nullptr);
    testing::internal::GetCapturedStderr();
    return saved == Profile::SAVE_WRITE_FAILED ? 0 : 1;
  });
  chmod(dir.path().c_str(), 0700);
  if (result < 0) GTEST_SKIP() << "cannot run as a user whom permissions bind";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read(path), kTwoPlayers);
  EXPECT_EQ(names(), std::vector<std::string>{"player.xml"});
}

SAFE_FILE::STEP g_failing = SAFE_FILE::STEP_OPEN;
int FailAt(SAFE_FILE::STEP step) { return step == g_failing ? EIO : 0; }

TEST_F(ProfileSafety, AFailingWriteAtAnyStepKeepsTheOldFileWhole) {
  for (SAFE_FILE::STEP step : {SAFE_FILE::STEP_OPEN, SAFE_FILE::STEP_WRITE, SAFE_FILE::STEP_SYNC,
                               SAFE_FILE::STEP_RENAME}) {
    SCOPED_TRACE(step);
    write(kTwoPlayers);
    Profile bea = changedBea();
    g_failing = step;
    SAFE_FILE::fSetFaultHook(FailAt);
    testing::internal::CaptureStderr();
    Profile::SAVE_RESULT result = bea.SaveToXML(nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    SAFE_FILE::fSetFaultHook(nullptr);
    EXPECT_EQ(result, Profile::SAVE_WRITE_FAILED);
    EXPECT_NE(log.find("Input/output error"), std::string::npos) << log;
    EXPECT_EQ(read(file()), kTwoPlayers);
    EXPECT_EQ(names(), std::vector<std::string>{"player.xml"});  // no temporary file left
    ASSERT_EQ(bea.SaveToXML(nullptr), Profile::SAVE_DONE);       // and the next save goes through
    EXPECT_EQ(Profile(file(), L"Bea").money, 1250);
  }
}

TEST_F(ProfileSafety, AFolderInPlaceOfTheFileIsLeftAlone) {
  std::filesystem::create_directories(file() + "/inside");
  Profile p(file(), L"");
  testing::internal::CaptureStderr();
  EXPECT_EQ(p.SaveToXML(nullptr), Profile::SAVE_WRITE_FAILED);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_directory(file() + "/inside"));
  EXPECT_EQ(names(), std::vector<std::string>{"player.xml"});
}

TEST_F(ProfileSafety, NoSaveGoesToAnEmptyPath) {
  Profile p("", L"");
  ASSERT_TRUE(p.InitNewPlayer(L"Ann"));
  EXPECT_EQ(p.SaveToXML(nullptr), Profile::SAVE_NO_PATH);

  // A new player made over a loaded one keeps the file it belongs to.
  write(kTwoPlayers);
  Profile q(file(), L"Bea");
  ASSERT_TRUE(q.InitNewPlayer(L"Dan"));
  EXPECT_EQ(q.xml_path, file());
  ASSERT_EQ(q.SaveToXML(nullptr), Profile::SAVE_DONE);
  EXPECT_EQ(Profile(file(), L"").name, L"Dan");
  EXPECT_EQ(Profile(file(), L"Bea").money, 250);
}

TEST_F(ProfileSafety, ANewPlayerNeverReplacesOneOfTheSameName) {
  write(kTwoPlayers);
  Profile cid(file(), L"Cid");
  EXPECT_FALSE(cid.InitNewPlayer(L"Bea"));
  EXPECT_EQ(cid.name, L"Cid");  // unchanged
  EXPECT_EQ(cid.money, 5);
  EXPECT_TRUE(Profile::fIsNameTaken(file(), L"Bea"));
  EXPECT_FALSE(Profile::fIsNameTaken(file(), L"bea"));

  // The name is taken between making the new player and saving it.
  ASSERT_TRUE(cid.InitNewPlayer(L"Eve"));
  Profile other(file(), L"");
  ASSERT_TRUE(other.InitNewPlayer(L"Eve"));
  other.money = 77;
  ASSERT_EQ(other.SaveToXML(nullptr), Profile::SAVE_DONE);
  std::string before = read(file());
  EXPECT_EQ(cid.SaveToXML(nullptr), Profile::SAVE_NAME_TAKEN);
  EXPECT_EQ(read(file()), before);
  // A player loaded from the file saves over its own element as always.
  Profile eve(file(), L"Eve");
  eve.money = 78;
  EXPECT_EQ(eve.SaveToXML(nullptr), Profile::SAVE_DONE);
  EXPECT_EQ(Profile(file(), L"Eve").money, 78);
}

// A child saves in a loop and is killed at a random moment; the file must hold the old content or
// one whole save, never a mix, and every other player. The child reports each save done, so the kills
// spread over the loop however fast the machine saves.
TEST_F(ProfileSafety, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
  write(kTwoPlayers);
  pugi::xml_document original;
  ASSERT_TRUE(original.load_string(kTwoPlayers));
  Profile reference(file(), L"Bea");
  std::mt19937 random(20261214);
  int previous = reference.money;   // the amount the file held before this run
  std::string before = kTwoPlayers;  // and its text
  for (int run = 1; run <= 30; ++run) {
    SCOPED_TRACE(run);
    const int start = previous + 1;
    int saves[2];
    ASSERT_EQ(pipe(saves), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(saves[0]);
      Profile bea(file(), L"Bea");
      for (int money = start;; ++money) {
        bea.money = money;
        bea.trophies.assign(static_cast<size_t>(money % 40), 5);  // saves of different lengths
        if (bea.SaveToXML(nullptr) != Profile::SAVE_DONE) _exit(3);
        if (::write(saves[1], "s", 1) != 1) _exit(4);
      }
    }
    close(saves[1]);
    // Wait for a few saves, then kill somewhere in the ones that follow.
    const int wait_for = std::uniform_int_distribution<int>(0, 5)(random);
    int done = 0;
    char byte = 0;
    while (done < wait_for && ::read(saves[0], &byte, 1) == 1) ++done;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(saves[0]);
    ASSERT_EQ(done, wait_for) << "the child stopped saving";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

    std::string text = read(file());
    pugi::xml_document doc;
    ASSERT_EQ(Profile::fReadFile(file(), &doc), Profile::FILE_READ) << text;
    Profile saved(file(), L"Bea");
    if (saved.money == previous) {  // the old content
      ASSERT_EQ(wait_for, 0);
      ASSERT_EQ(text, before);
      continue;
    }
    // A save of this run, at least as far as the saves it reported: exactly what that save writes
    // over the original file.
    ASSERT_GE(saved.money, std::max(start, start + wait_for - 1));
    Profile expected = reference;
    expected.money = saved.money;
    expected.trophies.assign(static_cast<size_t>(saved.money % 40), 5);
    pugi::xml_document whole;
    whole.reset(original);
    expected.fWriteToDocument(whole);
    ASSERT_EQ(text, Profile::fDocumentText(whole));
    EXPECT_EQ(playerText(text, "Cid"), playerText(kTwoPlayers, "Cid"));
    previous = saved.money;
    before = text;
  }
  // What killed saves leave behind is their temporary file at most, never a file kept aside.
  for (const std::string& name : names()) {
    EXPECT_TRUE(name == "player.xml" || name.rfind("player.xml.tmp-", 0) == 0) << name;
  }
}

TEST_F(ProfileSafety, KeepingAsideNeverReplacesAFile) {
  std::string path = write("first");
  write("taken", "player.xml.unreadable-1");
  EXPECT_EQ(SAFE_FILE::fKeepAside(path), path + ".unreadable-2");
  EXPECT_EQ(read(path + ".unreadable-1"), "taken");
  EXPECT_EQ(read(path + ".unreadable-2"), "first");
  EXPECT_EQ(SAFE_FILE::fKeepAside(path), "");  // nothing left to move
}

TEST_F(ProfileSafety, AWriteKeepsTheReplacedFilesPermissions) {
  std::string path = write("old");
  chmod(path.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(SAFE_FILE::fWrite(path, "new", &error)) << error;
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(read(path), "new");
  EXPECT_FALSE(SAFE_FILE::fWrite(file("missing/folder.xml"), "x", &error));
  EXPECT_NE(error.find("temporary"), std::string::npos) << error;
  EXPECT_EQ(names(), std::vector<std::string>{"player.xml"});
}

}  // namespace
