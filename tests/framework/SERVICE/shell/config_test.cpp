// The engine settings file "config.xml" under <application data>/<company>/<game>/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "shell_fixture.h"
#include "support/test_support.h"

using namespace QEL;
using shell_test::Shell;

namespace {

// Points XDG_DATA_HOME at a temporary folder so that the settings file lands under it. Members are
// initialised in declaration order, so data exists before xdg reads its path.
class EngineConfig : public Shell {
 protected:
  qel_test::TempDir data;
  qel_test::ScopedEnv xdg{"XDG_DATA_HOME", data.path().string()};

  // "VelMORA" is the company name the shell sets by default, as 539 shows.
  std::filesystem::path file() const { return data.path() / "VelMORA" / "Eleven" / "config.xml"; }
  void write(const std::string& bytes) const {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << bytes;
  }
  void SetUp() override {
    Shell::SetUp();
    // Set after Shell::SetUp so that every test starts with the game name "Eleven".
    game->gameName = "Eleven";
  }
};

TEST_F(EngineConfig, SaveWritesOneElementAsUtf8WithAByteOrderMarkAndNoIndentation) {
  struct CASE {
    QS_POINT resolution;
    const char* text;
  };
  // Each number is written zero-padded to at least three digits, so 64 by 5 becomes "064 005".
  for (const CASE& c : {CASE{{1024, 768}, "1024 768"}, CASE{{64, 5}, "064 005"}}) {
    SCOPED_TRACE(c.text);
    game->resolution = c.resolution;
    game->fEngineConfigSave();
    // The file is exactly a UTF-8 byte order mark, the declaration and one self-closed element,
    // with no newline.
    EXPECT_EQ(qel_test::readFile(file()),
              std::string("\xEF\xBB\xBF<?xml version=\"1.0\"?><velmora_settings game_name=\"Eleven\" "
                          "company_name=\"VelMORA\" resolution=\"") +
                  c.text + "\"/>");
  }
}

TEST_F(EngineConfig, LoadReadsBackWhatSaveWrote) {
  game->companyName = "Studio \xC3\xA9";
  game->resolution = QS_POINT(800, 600);
  game->fEngineConfigSave();
  // A non-ASCII company name is used as the folder name, byte for byte.
  const std::filesystem::path saved = data.path() / "Studio \xC3\xA9" / "Eleven" / "config.xml";
  ASSERT_TRUE(std::filesystem::exists(saved));

  // Scrambles the resolution so that the load has to set it back.
  game->resolution = QS_POINT(1, 2);
  game->fEngineConfigLoad();
  EXPECT_EQ(game->gameName, "Eleven");
  EXPECT_EQ(game->companyName, "Studio \xC3\xA9");
  EXPECT_EQ(game->resolution, QS_POINT(800, 600));
}

TEST_F(EngineConfig, LoadWritesAMissingFileFirst) {
  game->resolution = QS_POINT(640, 480);
  // With no file present, the load writes the current settings first and then reads them back.
  game->fEngineConfigLoad();
  EXPECT_NE(qel_test::readFile(file()).find("resolution=\"640 480\""), std::string::npos);
  EXPECT_EQ(game->resolution, QS_POINT(640, 480));
  EXPECT_EQ(game->companyName, "VelMORA");
}

TEST_F(EngineConfig, LoadTakesTheFirstTopLevelElementWhateverItsName) {
  // The root element's name is not checked, and the second top-level element is ignored.
  write("<other game_name=\"Renamed\" company_name=\"Elsewhere\" resolution=\"320 200\"/><second/>");
  game->fEngineConfigLoad();
  EXPECT_EQ(game->gameName, "Renamed");
  EXPECT_EQ(game->companyName, "Elsewhere");
  EXPECT_EQ(game->resolution, QS_POINT(320, 200));
}

TEST_F(EngineConfig, AnUnreadableFileLeavesEmptyNamesAndTheResolution) {
  struct CASE {
    const char* name;
    const char* bytes;
  };
  for (const CASE& c : {CASE{"not XML", "\x01\x02 no markup"}, CASE{"attributes missing", "<velmora_settings/>"},
                        CASE{"one number", "<velmora_settings resolution=\"300\"/>"}}) {
    SCOPED_TRACE(c.name);
    write(c.bytes);
    // Reset on every round, because a failed load cleared both names.
    game->gameName = "Eleven";
    game->companyName = "VelMORA";
    game->resolution = QS_POINT(1024, 768);
    game->fEngineConfigLoad();
    EXPECT_EQ(game->gameName, "");
    EXPECT_EQ(game->companyName, "");
    EXPECT_EQ(game->resolution, QS_POINT(1024, 768));
  }
}

TEST_F(EngineConfig, NamesThatWouldLeaveTheApplicationDataFolderAreRefused) {
  // The application-data folder two levels down, so that "../../x" would still land in a temporary folder.
  qel_test::TempDir outer;
  const std::filesystem::path deep = outer.path() / "one" / "two";
  qel_test::ScopedEnv deepXdg("XDG_DATA_HOME", deep.string());
  const std::filesystem::path settings = deep / "VelMORA" / "Eleven" / "config.xml";
  // Each name either contains a separator or "..", and "x..y" is refused even though it has no
  // separator.
  for (const char* name : {"../../x", "..", "a/b", "/abs", "a\\b", "x..y"}) {
    SCOPED_TRACE(name);
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings, std::ios::binary)
        << "<velmora_settings game_name=\"Eleven\" company_name=\"" << name << "\" resolution=\"320 200\"/>";
    game->companyName = "VelMORA";
    game->fEngineConfigLoad();
    // A refused company name from the file leaves the previous one in place, while the file's
    // resolution is still applied.
    EXPECT_EQ(game->companyName, "VelMORA");
    EXPECT_EQ(game->resolution, QS_POINT(320, 200));  // the rest of the file still applies

    // Set by the game itself, such a name gives no folder at all: nothing is written anywhere.
    game->companyName = name;
    EXPECT_EQ(game->fEngineConfigFolder(), "");
    game->fEngineConfigSave();
    game->companyName = "VelMORA";
    game->gameName = name;
    EXPECT_EQ(game->fEngineConfigFolder(), "");
    game->fEngineConfigSave();
    game->gameName = "Eleven";
  }
  // Scans the outer folder: the only regular file should be the settings file this test wrote
  // itself.
  std::vector<std::filesystem::path> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(outer.path()))
    if (entry.is_regular_file()) written.push_back(entry.path());
  EXPECT_EQ(written, std::vector<std::filesystem::path>{settings});
}

TEST_F(EngineConfig, WithoutAnApplicationDataFolderNothingIsWrittenOrRead) {
  // A null value removes the variable for this scope, leaving no application data folder at all.
  qel_test::ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
  qel_test::ScopedEnv noHome("HOME", std::nullopt);
  EXPECT_EQ(game->fEngineConfigFolder(), "");
  game->fEngineConfigSave();
  game->fEngineConfigLoad();
  // The load finds no folder and leaves the names untouched.
  EXPECT_EQ(game->gameName, "Eleven");
  EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

}  // namespace
