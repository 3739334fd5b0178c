#pragma once
// A profile file with the tables and two players, in a temporary folder, and helpers to run a step
// as a user whom file permissions bind (CI runs as root, whom they do not).
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/PLAYER_PROFILE.h"
#include "support/test_support.h"

namespace profile_test {

// Two players side by side with the tables around them; Cid is the last player played.
inline const char* const kTwoPlayers =
    "<?xml version=\"1.0\"?>\n"
    "<lastplayer lpname=\"Cid\" />\n"
    "<packs>\n"
    "\t<pack id=\"1\" name=\"Flourishing Lotus\" rank=\"Candidate\" price=\"0\" />\n"
    "\t<pack id=\"2\" name=\"Golden Shadoof\" rank=\"Novice\" price=\"0\" />\n"
    "</packs>\n"
    "<ranks>\n"
    "\t<rank title=\"Candidate\" xp=\"0\" />\n"
    "\t<rank title=\"Novice\" xp=\"20\" />\n"
    "</ranks>\n"
    "<player name=\"Bea\" totalscore=\"5100\" tileset=\"3\" money=\"250\" XP=\"12.5\" rank=\"1\""
    " ability_slots=\"2\" bonus_slots=\"2\" totaltilesremoved=\"804\" totalbonusused=\"11\" custom_cursor=\"false\""
    " full_screen=\"false\" sound_volume=\"0.25\" music_volume=\"0.75\" seen_start_comics=\"true\""
    " DoTilesShadowing=\"true\" seen_end_comics=\"false\" tutorial_show=\"false\" show_shop_msg=\"true\""
    " lastlevel=\"7\" lastpack=\"2\" sessionscount=\"9\">\n"
    "\t<bonuses slot1=\"2\" slot2=\"1\" slot3=\"0\">\n"
    "\t\t<bonus name=\"allclickable\" id=\"1\" recover=\"13\" impr=\"2\" set=\"1\" />\n"
    "\t\t<bonus name=\"tosschips\" id=\"2\" recover=\"8\" impr=\"2\" set=\"0\" />\n"
    "\t\t<bonus name=\"deleteany\" id=\"3\" recover=\"4\" impr=\"0\" set=\"0\" />\n"
    "\t\t<bonus name=\"showspec\" id=\"4\" recover=\"8\" impr=\"0\" set=\"0\" />\n"
    "\t</bonuses>\n"
    "\t<abilities slot1=\"3\" slot2=\"4\" slot3=\"0\">\n"
    "\t\t<ability name=\"startmult\" id=\"1\" impr=\"0\" set=\"0\" />\n"
    "\t\t<ability name=\"xpmult\" id=\"2\" impr=\"1\" set=\"1\" />\n"
    "\t\t<ability name=\"fadeunable\" id=\"3\" impr=\"1\" set=\"0\" />\n"
    "\t\t<ability name=\"tip\" id=\"4\" impr=\"0\" set=\"1\" />\n"
    "\t</abilities>\n"
    "\t<trophies id2=\"\" id9=\"\" />\n"
    "\t<packs id1=\"\" id2=\"\" />\n"
    "\t<levels lvl11=\"3\" lvl12=\"2\" lvl21=\"0\" />\n"
    "\t<levels_info>\n"
    "\t\t<level_info pack=\"1\" level=\"1\" MaxScore=\"3000\" />\n"
    "\t\t<level_info pack=\"1\" level=\"2\" MaxScore=\"2100\" />\n"
    "\t</levels_info>\n"
    "</player>\n"
    "<player name=\"Cid\" totalscore=\"40\" tileset=\"2\" money=\"5\" XP=\"1\" rank=\"0\" ability_slots=\"1\""
    " bonus_slots=\"1\" totaltilesremoved=\"20\" totalbonusused=\"0\" custom_cursor=\"true\" full_screen=\"true\""
    " sound_volume=\"0.5\" music_volume=\"0.5\" seen_start_comics=\"true\" DoTilesShadowing=\"false\""
    " seen_end_comics=\"false\" tutorial_show=\"true\" show_shop_msg=\"true\" lastlevel=\"2\" lastpack=\"1\""
    " sessionscount=\"1\">\n"
    "\t<bonuses slot1=\"2\" slot2=\"0\" slot3=\"0\">\n"
    "\t\t<bonus name=\"allclickable\" id=\"1\" recover=\"15\" impr=\"0\" set=\"0\" />\n"
    "\t\t<bonus name=\"tosschips\" id=\"2\" recover=\"10\" impr=\"1\" set=\"0\" />\n"
    "\t\t<bonus name=\"deleteany\" id=\"3\" recover=\"4\" impr=\"0\" set=\"0\" />\n"
    "\t\t<bonus name=\"showspec\" id=\"4\" recover=\"8\" impr=\"0\" set=\"0\" />\n"
    "\t</bonuses>\n"
    "\t<abilities slot1=\"3\" slot2=\"0\" slot3=\"0\">\n"
    "\t\t<ability name=\"startmult\" id=\"1\" impr=\"0\" set=\"0\" />\n"
    "\t\t<ability name=\"xpmult\" id=\"2\" impr=\"0\" set=\"0\" />\n"
    "\t\t<ability name=\"fadeunable\" id=\"3\" impr=\"1\" set=\"0\" />\n"
    "\t\t<ability name=\"tip\" id=\"4\" impr=\"0\" set=\"0\" />\n"
    "\t</abilities>\n"
    "\t<trophies />\n"
    "\t<packs id1=\"\" />\n"
    "\t<levels lvl11=\"1\" />\n"
    "\t<levels_info>\n"
    "\t\t<level_info pack=\"1\" level=\"1\" MaxScore=\"40\" />\n"
    "\t</levels_info>\n"
    "</player>\n";

// The template the game ships: the tables and no player.
inline const char* const kTemplate =
    "<?xml version=\"1.0\"?>\n"
    "<lastplayer lpname=\"\" />\n"
    "<packs>\n"
    "\t<pack id=\"1\" name=\"Flourishing Lotus\" rank=\"Candidate\" price=\"0\" />\n"
    "</packs>\n"
    "<ranks>\n"
    "\t<rank title=\"Candidate\" xp=\"0\" />\n"
    "</ranks>\n";

class ProfileFolder : public ::testing::Test {
 protected:
  std::string file(const char* name = "player.xml") const { return (dir.path() / name).string(); }
  std::string write(const std::string& bytes, const char* name = "player.xml") const {
    return dir.write(name, bytes).string();
  }
  std::string read(const std::string& path) const { return qel_test::readFile(path); }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  // The XML of the top-level player element of that name, as the writer prints it; empty if none.
  static std::string playerText(const std::string& text, const char* name) {
    pugi::xml_document doc;
    doc.load_string(text.c_str());
    pugi::xml_node player = doc.find_child_by_attribute("player", "name", name);
    if (!player) return {};
    pugi::xml_document copy;
    copy.append_copy(player);
    return PLAYER_PROFILE::fDocumentText(copy);
  }

  qel_test::TempDir dir;
};

// Runs `step` in a child process as the unprivileged user "nobody" when the tests run as root, so
// that file permissions apply; otherwise as the current user. Returns the step's result (0-125), or
// -1 when the child could not drop its privileges or did not end normally.
inline int RunBoundByPermissions(const std::function<int()>& step) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    }
    _exit(step());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  int code = WEXITSTATUS(status);
  return code == 126 ? -1 : code;
}

}  // namespace profile_test
