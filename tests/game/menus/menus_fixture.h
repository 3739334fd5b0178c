#pragma once
// The game manager on the harness with a small data set of its own: button strips of known sizes, a
// profile template with packs and ranks, effect timings that fit the 10 ms step, and texts by key.
// The manager runs its real loading stages; the harness's test font stands in for the game fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/gui/QAUTOBUTTON.h"
#include "game/BASE_MESSAGE_BOX.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QVKEYS.h"
#include "support/game/game_harness.h"

namespace menus_test {

using game_test::GameHarness;

// Packs and ranks as every fixture profile carries them.
inline const char* PACKS_AND_RANKS = R"(<packs>
	<pack id="1" name="Flourishing Lotus" rank="Candidate" price="0"/>
	<pack id="2" name="Golden Shadoof" rank="Novice" price="5"/>
	<pack id="3" name="Bamboo Coppice" rank="Experienced" price="0"/>
	<pack id="4" name="Red Phoenix" rank="Expert" price="0"/>
	<pack id="5" name="Branch of Sakura" rank="Master" price="0"/>
	<pack id="6" name="Azure Dragon" rank="Grand Master" price="0"/>
</packs>
<ranks>
	<rank title="Candidate" xp="0"/>
	<rank title="Novice" xp="100"/>
	<rank title="Experienced" xp="300"/>
	<rank title="Expert" xp="700"/>
	<rank title="Master" xp="1200"/>
	<rank title="Grand Master" xp="2000"/>
</ranks>
)";

// A profile file naming `last` as the last player, with the packs and ranks and then `players`.
inline std::string ProfileFile(const std::string& last, const std::string& players) {
  return "<?xml version=\"1.0\"?>\n<lastplayer lpname=\"" + last + "\"/>\n" + PACKS_AND_RANKS + players;
}

// A player element with the given name and extra attributes.
inline std::string Player(const std::string& name, const std::string& attributes = "") {
  return "<player name=\"" + name + "\" " + attributes + "/>\n";
}

struct MenusOptions {
  std::string profile{};  // player.xml before start-up; empty: made from the template
  float fade = 0.1f;    // fade_in_out_time
  std::string increment = "10";
  bool withTiles = true;
  std::vector<std::pair<std::string, std::string>> files{};  // more resources: name and bytes
  std::filesystem::path appData{};  // HOME and the application data, set up by the test; empty: a fresh folder
};

class Menus {
 public:
  explicit Menus(const MenusOptions& options = {});
  ~Menus();

  // Runs until the slides and fades of the screen have ended.
  void settle(int limit = 200);
  // Types the letters of `text` (lower case) into whatever has the keyboard.
  void type(const std::string& text);
  // A click at the centre of a button.
  void click(const QEL::QC_AUTOBUTTON5* button);
  std::string playerXml() const { return game.readPlayerXml(); }
  // Where the profile file lies under the home folder.
  static constexpr const char* PROFILE_IN_HOME = "data/Moss/Gardens/player.xml";
  std::filesystem::path profilePath() const { return game.appData() / PROFILE_IN_HOME; }
  int countSound(const std::string& name) const;

  GameHarness game;
  MAHJONG_GAME_MANAGER* m = nullptr;
  int32_t lastResult = 0;
};

}  // namespace menus_test
