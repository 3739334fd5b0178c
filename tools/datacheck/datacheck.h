#pragma once
// Checks of the shipped data set: the levels as the game reads and deals them, and the English texts.
// The level checks use the game's own level reader, free rule and deal builder.
#include <cstdint>
#include <string>
#include <vector>

#include "game/MAHJONG_LAYOUT_LEVEL.h"
#include "platform/QIMAGE.h"

namespace pugi {
class xml_document;
}

namespace datacheck {

// Scores of one pack and the multiplier, as "balance.xml" gives them.
struct BALANCE {
  int pairScore = 0, specialPairScore = 0, endLevelScore = 0;
  int pairProgress = 0, multiplierStep = 0;  // in the board's tenths
};
// The pack's entry of a parsed "balance.xml" (all 0 when it has none).
BALANCE fReadBalance(const pugi::xml_document& balance, int pack);

// Where tiles may lie, in half-tile units: inside the 20 x 10 board, clear of the in-game menu on the
// left and of the panel at the bottom.
constexpr int AREA_MIN_X = 3, AREA_MAX_X = 37, AREA_MIN_Y = 1, AREA_MAX_Y = 17, AREA_MAX_LAYER = 7;
// The middle of the play area between the in-game panel's parts, in half-tile units (a tile's centre
// stands at 24 posx + 30, 32 posy + 83 on the 1024 x 768 screen: x 510, y 371). The middle of a level's
// tiles lies at most half a unit from it, as near as whole steps can bring it.
constexpr double CENTRE_X = 20, CENTRE_Y = 9, CENTRE_TOLERANCE = 0.5;

// Rules a level file must keep for the game to play it as meant; one line per fault.
std::vector<std::string> fCheckLevelRules(const LEVEL_FILE& level);
// What the tutorial of pack 1, level 1 looks for: free flowers and seasons of two faces each, a bonus
// pair and a special pair, and more special tiles so the level lasts to the last message.
std::vector<std::string> fCheckTutorialLevel(const LEVEL_FILE& level);

// Play statistics of one level over several deals.
struct LEVEL_PLAY {
  int deals = 0;
  std::vector<std::string> faults;  // a deal that is not clearable, faces outside the level's groups
  int randomPlays = 0, randomStuck = 0;  // random free pairs until won or stuck
  // The best of every play on a deal, the way a good player would do: fewest moves and most money
  // among the won plays; deals where nothing won count as unmet.
  int dealsWon = 0;
  std::vector<int> bestMoves;
  std::vector<int> bestMoney;
  double StuckRate() const { return randomPlays ? double(randomStuck) / randomPlays : 0; }
};
// Seconds a good player takes for `moves` pairs: a look at the board, then a few seconds a pair.
int fGoodPlayerSeconds(int moves);
// Deals the level `deals` times (seeds from `seed`), proves each deal clearable by replaying its order
// with the board's free rule, then plays each deal `plays` times at random and `plays` / 2 times
// towards the special tiles.
LEVEL_PLAY fPlayLevel(const LEVEL_FILE& level, const BALANCE& balance, int deals, int plays, uint32_t seed);
// Share of the deals on which the good player meets task `n` (0 or 1).
double fTaskMetShare(const LEVEL_FILE& level, const LEVEL_PLAY& play, int n);

// The conversions of a text read as the game's formatter reads it: one letter per conversion (s, d, i
// or f), "%%" is none; an unknown or unfinished conversion gives '?'.
std::string fConversions(const std::string& text);
// Every key the game reads, every pattern with exactly its conversions, the texts told apart that must
// differ, credits without gaps. `trophyTitles` are the keys trophies.xml names; `extraKeys` others.
std::vector<std::string> fCheckStrings(const pugi::xml_document& strings, const std::vector<std::string>& extraKeys);

// Tile sets. What shows of a tile's body beside its face are its walls: the face stands one layer step up
// and to the right, so the walls are the strip one step wide along the body's left and bottom edges.
struct RGB {
  double r = 0, g = 0, b = 0;  // sRGB, 0 to 255
};
// CIE 1976 difference of two colours in L*a*b*: about 2 is the least a person sees side by side.
double fColourDistance(const RGB& a, const RGB& b);
// The special body's walls must differ from the normal and the bonus body's by this much: they are a
// few pixels wide, so only a plain change of hue or lightness shows at a glance.
constexpr double BODY_APART = 25;
// The mean colour of the walls of a body frame of a 9 x 6 sheet; false when the frame is empty.
bool fBodyWallColour(const QEL::QS_IMAGE& sheet, int frame, int layerOffsetX, int layerOffsetY, RGB* colour);
// How far a sheet's special body stands apart from the normal and the bonus body, and a line per fault
// when it is not far enough or a body is missing.
struct BODY_CONTRAST {
  double fromNormal = 0, fromBonus = 0;
  std::vector<std::string> faults;
};
BODY_CONTRAST fCheckTileSheet(const QEL::QS_IMAGE& sheet, int layerOffsetX, int layerOffsetY);

}  // namespace datacheck
