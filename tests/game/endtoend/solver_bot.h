#pragma once
// A player that wins a level of the real data set on the program itself. Before each pair it searches,
// with the board's own free rule (fChipHold) and pair rule (IsPairFor), for a way to take every special
// tile from the tiles still there, special pairs tried first; then it clicks each tile of the pair at a
// point of its body that the board's hover walk resolves to that tile, and waits for the flights. With
// no pair left it answers the shuffle question when the shuffle is charged, and otherwise stops. A trophy
// box that comes up in play is confirmed.
// The search is a depth-first one over the tiles left, with states known dead remembered, faces whose
// tiles left are all free taken at once, faces whose last tiles lie stacked on each other given up,
// and a few short attempts in different orders; when none finds a way it takes any pair, specials first.
#include <bitset>
#include <functional>
#include <random>
#include <ostream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "support/game/game_harness.h"

namespace endtoend_test {

// What the board said during play, as the screens show it: the level won (the result booked and the
// drop started), the board empty (the end panel comes), and the boxes that came up.
enum class SEEN { LEVEL_WON, BOARD_EMPTY, LEVEL_FAIL, SHUFFLE_OFFER };

// Which of `tiles` are free, and which pairs clear the specials, by the board's rules.
class CLEARING_SEARCH {
 public:
  static constexpr size_t MAX_TILES = 256;
  CLEARING_SEARCH(const std::vector<MAHJONG_CHIP*>& tiles, int width, int height);
  // Whether tile i is free with every tile there.
  bool isFree(size_t i) const;
  // Pairs (indices into the tiles) that take the last special tile from the board; empty when there is
  // no such way, none is needed (no special left), or the work limit ran out (`exhausted` then tells).
  // The limit is shared by a few attempts in different orders.
  std::vector<std::pair<size_t, size_t>> solve(long workLimit = 2000000);
  bool exhausted() const { return m_exhausted; }

 private:
  using TILES = std::bitset<MAX_TILES>;
  bool sFree(size_t i, const TILES& alive) const;
  bool sStranded(const TILES& alive) const;
  bool sSearch(TILES& alive, std::vector<std::pair<size_t, size_t>>& path);

  std::vector<MAHJONG_CHIP*> m_tiles;
  // Per tile: the tiles covering it, holding it on the left and on the right, and those it pairs with.
  std::vector<TILES> m_covers, m_left, m_right, m_partners;
  std::vector<TILES> m_above;  // per tile, every tile stacked over it, directly or not
  std::vector<int> m_holds;  // per tile, how many tiles it covers or holds at a side
  TILES m_specials;
  std::unordered_set<TILES> m_dead;  // states from which the goal cannot be reached
  static constexpr int ATTEMPTS = 8;
  std::mt19937 m_random;
  bool m_shuffled = false;
  long m_work = 0, m_limit = 0;
  bool m_exhausted = false;
};

class SOLVER_BOT {
 public:
  // Watches the game from now on (call after startGame()).
  explicit SOLVER_BOT(game_test::GameHarness& game);

  // Plays the level in state 0 until the end-level panel (state 10); an empty text, or what went wrong.
  std::string playToEndPanel(int actionLimit = 400);
  const std::vector<SEEN>& seen() const { return m_seen; }
  int shufflesUsed() const { return m_shuffles; }
  // Trophy boxes taken during play.
  int trophiesTaken() const { return m_trophies; }
  // The clock step while nothing is clicked (flights, drops, slides), and around a click.
  uint32_t waitStepMs = 50;
  uint32_t clickStepMs = 10;

 private:
  MAHJONG_GAME_MANAGER* m() const { return m_game.manager(); }
  bool settled() const;
  // Clicks the tile where the hover walk finds it; an empty text, or what went wrong.
  std::string sClickTile(MAHJONG_CHIP* tile);
  // A point of the tile's body that no tile drawn over it covers, as the board's hover walk looks.
  bool sHoverPoint(const MAHJONG_CHIP* tile, QEL::QS_VECTOR2* point) const;
  bool sWait(const std::function<bool()>& condition, int limit);

  game_test::GameHarness& m_game;
  std::vector<SEEN> m_seen;
  std::vector<std::pair<MAHJONG_CHIP*, MAHJONG_CHIP*>> m_plan;
  int m_shuffles = 0;
  int m_trophies = 0;
  bool m_wasRunning = true;
  int32_t m_lastState = -1;
  bool m_boxShown = false;
};

std::string toText(SEEN seen);
inline void PrintTo(SEEN seen, std::ostream* out) { *out << toText(seen); }

}  // namespace endtoend_test
