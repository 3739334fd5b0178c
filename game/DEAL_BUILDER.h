#pragma once
// Deals the faces of a level so that the layout can be cleared: it simulates clearing the board pair by
// pair, each time taking two tiles that are free in what is left and giving them matching faces. The
// classic greedy steps run first; when they cannot finish, a search with backtracking over free pairs
// finds a clearing order whenever one exists. Faces are drawn in the order the pairs were chosen. A
// shuffle never gives back the very faces it started from while another deal is possible.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class MAHJONG_CHIP;

// Face groups a level may enable, by index: digits, dots, bamboo, dragons, winds, then 34-37 ("flowers"
// in a level file) and 38-41 ("seasons").
enum SUIT_GROUP { SUIT_DIGITS, SUIT_DOTS, SUIT_BAMBOO, SUIT_DRAGONS, SUIT_WINDS, SUIT_FLOWERS, SUIT_SEASONS, SUIT_COUNT };
using SUIT_FLAGS = std::array<bool, SUIT_COUNT>;
int fSuitGroupOf(int type);

enum class DEAL_STATUS {
  DEALT,              // every live tile got a face; the order clears the board
  SPECIALS_SHORT,     // the level asks for more special tiles than it marks: nothing was dealt
  NO_CLEARING_ORDER,  // the layout cannot be cleared; faces were handed out in pairs anyway
  SEARCH_LIMIT,       // the search gave up before deciding; faces handed out in pairs anyway
};

struct DEAL_SETTINGS {
  bool reshuffle = false;
  int specsTotal = 0;     // special tiles to keep; 0 keeps every candidate
  int tilesDistance = 0;  // pixels the two tiles of a pair should lie apart, while possible
  int width = 48;         // tile cell size for the free rule
  int height = 64;
  // Work the search may spend before it gives up, counted as tiles looked at per visited state plus
  // pairs tried: a million is a few tens of milliseconds on any board.
  long searchLimit = 1000000;
};

struct DEAL_OUTCOME {
  DEAL_STATUS status = DEAL_STATUS::DEALT;
  bool bySearch = false;              // the greedy steps could not finish and the search ran
  std::vector<MAHJONG_CHIP*> order;   // dealt pairs, two by two, in clearing order
  std::vector<MAHJONG_CHIP*> tiles;   // the new tile list: the pairs, then tiles in flight (unsorted)
  MAHJONG_CHIP* dropped = nullptr;    // odd leftover, taken off the board; the caller frees it
  int plannedMoves = 0;               // pairs until no special tile is left (new level only)
  std::vector<MAHJONG_CHIP*> specialCandidates;  // the tiles marked special, before the choice
};

class DEAL_BUILDER {
 public:
  using RANDOM = std::function<int(int, int)>;  // a whole number in [a, b), a itself when a = b

  // `suits` is the board's; an empty set is replaced by bamboo, which stays set on the board.
  DEAL_BUILDER(SUIT_FLAGS& suits, RANDOM random);

  // Deals `tiles` (the board's list; tiles in flight are left out of the simulation and keep their faces).
  DEAL_OUTCOME Deal(const std::vector<MAHJONG_CHIP*>& tiles, const DEAL_SETTINGS& settings);

  // Chooses the faces of a pair: 0, or -1 when both are fixed and do not match.
  int AssignTwoTiles(MAHJONG_CHIP* a, MAHJONG_CHIP* b);
  // Keeps `specsTotal` (or all) of the marked tiles special at random; false when too few are marked.
  bool fScatterSpecials(const std::vector<MAHJONG_CHIP*>& tiles, int specsTotal,
                        std::vector<MAHJONG_CHIP*>* candidates);
  static bool build_path_checktilesdistance(const MAHJONG_CHIP* a, const MAHJONG_CHIP* b, int distance);
  // Whether two tiles can be dealt as a pair: any two at different places, except two fixed tiles that
  // do not match.
  static bool fCanPair(const MAHJONG_CHIP* a, const MAHJONG_CHIP* b);

  // Pairs of each face handed out since the counters were last cleared; shared by every deal of the run.
  static std::array<int, 42> tilescounter;
  static void fClearCounters() { tilescounter.fill(0); }

 private:
  using PAIR = std::pair<MAHJONG_CHIP*, MAHJONG_CHIP*>;
  bool fSuitAllows(int type) const;
  // After a shuffle that dealt every tile of `pairs` its old face again: faces change places between
  // pairs, or a pair takes another face. Fixed faces move only when nothing else can change.
  void fDealAnew(const std::vector<PAIR>& pairs);
  // Faces trade places between `pairs` (each pair keeps two matching faces); false when they all show
  // the same faces, so nothing can change.
  bool fSwapFaces(const std::vector<PAIR>& pairs);
  // One pair of tiles without fixed faces takes faces it did not have.
  void fRedrawFaces(const PAIR& pair);

  SUIT_FLAGS& m_suits;
  RANDOM m_random;
};

// Replays a clearing order against a board: every pair must be free among the tiles still there (tiles
// in flight and the tiles of earlier pairs gone) and match, and the order must clear every tile of
// `board`. Returns an empty text, or what went wrong first.
std::string fCheckClearingOrder(const std::vector<MAHJONG_CHIP*>& board, const std::vector<MAHJONG_CHIP*>& order,
                                int width, int height);
