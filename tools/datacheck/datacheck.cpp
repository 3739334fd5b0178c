/*
 * Checks a level file, the balance file and the strings workbook, and reports each problem as a
 * text line. Level checks cover several things: the layout rules (grid, play area, overlaps,
 * support, centring, pairing counts, tasks), and a replay of the tutorial script that needs
 * exactly one free pair at each step. They also play many deals from the game's own DEAL_BUILDER,
 * with random and guided play, and record wins, moves and money per deal. BOARD works out the free
 * rule once per level, so each play only flips alive flags. fTaskMetShare turns the best result of
 * each deal into the share of deals that meet an extra task.
 */
#include "datacheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <set>
#include <tuple>

#include "game/DEAL_BUILDER.h"
#include "game/MAHJONG_CHIP.h"

namespace datacheck {
namespace {

constexpr int W = 48, H = 64;  // tiles.xml's tile size: the free rule's geometry

// Names a tile by its position for fault texts; %g prints 3 rather than 3.000000, and snprintf
// cuts anything past 63 characters.
std::string fTileName(const LEVEL_TILE& t) {
  char text[64];
  std::snprintf(text, sizeof text, "tile (%g, %g, layer %d)", t.posx, t.posy, t.level);
  return text;
}

// Faces that match: one type, or a group of four.
int fMatchClass(int type) {
  // Faces 34 to 37 all map to 34 and faces 38 to 41 to 38, so faces 35 and 36 count as a match;
  // any other face matches only itself.
  if (type >= 34 && type < 38) return 34;
  if (type >= 38 && type < 42) return 38;
  return type;
}

// The board's tiles with the free rule worked out once: which tiles cover each tile and which hold it
// from the left and from the right, from the board's own rule (fChipHold).
struct BOARD {
  // Owns the chips; list holds the same chips in level.tiles order, as plain pointers for
  // DEAL_BUILDER and fChipHold.
  std::vector<std::unique_ptr<MAHJONG_CHIP>> chips;
  std::vector<MAHJONG_CHIP*> list;
  // above[i], left[i] and right[i] hold the indices j that fChipHold reports for the ordered pair
  // (i, j).
  std::vector<std::vector<int>> above, left, right;
  // The reverse of the three lists together: when j is in above[i], left[i] or right[i], i is in
  // holds[j].
  std::vector<std::vector<int>> holds;  // the tiles each tile covers or holds from a side

  explicit BOARD(const LEVEL_FILE& level) {
    for (const LEVEL_TILE& t : level.tiles) {
      chips.push_back(std::make_unique<MAHJONG_CHIP>(
          nullptr, QEL::QS_VECTOR2(float(W / 2 * t.posx), float(H / 2 * t.posy)), t.level, t.bonus, t.special));
      chips.back()->SetFixed(t.fixed);
      list.push_back(chips.back().get());
    }
    const size_t n = list.size();
    above.resize(n), left.resize(n), right.resize(n), holds.resize(n);
    // Every ordered pair is asked once each way, so the relation need not be symmetric.
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) {
        if (i == j) continue;
        switch (fChipHold(*list[i], *list[j], W, H)) {
          case CHIP_HOLD::COVERS: above[i].push_back(int(j)); break;
          case CHIP_HOLD::HOLDS_LEFT: left[i].push_back(int(j)); break;
          case CHIP_HOLD::HOLDS_RIGHT: right[i].push_back(int(j)); break;
          // NONE skips the holds entry; the other cases break out of the switch and reach it.
          case CHIP_HOLD::NONE: continue;
        }
        holds[j].push_back(int(i));
      }
  }
  // A tile is free when no live tile covers it and at least one side has no live tile; a live left
  // neighbour with no live right one still leaves it free.
  bool Free(size_t i, const std::vector<char>& alive) const {
    auto any = [&](const std::vector<int>& v) {
      return std::any_of(v.begin(), v.end(), [&](int j) { return alive[j]; });
    };
    return !any(above[i]) && !(any(left[i]) && any(right[i]));
  }
};

// Tiles still in the way of a special tile: what covers it, and the shorter side of its row, with what
// covers those. A guided play takes pairs from this set first.
void fWayTo(const BOARD& b, size_t t, const std::vector<char>& alive, std::vector<char>& need) {
  // Every live coverer is marked and then followed in turn, so the tiles covering it are marked
  // too; the need mark stops a tile from being expanded twice.
  for (int u : b.above[t])
    if (alive[u] && !need[u]) need[u] = 1, fWayTo(b, u, alive, need);
  std::vector<int> sides[2];
  for (int s = 0; s < 2; ++s) {
    std::vector<int> frontier = s ? b.right[t] : b.left[t];
    std::set<int> seen;
    while (!frontier.empty()) {
      int u = frontier.back();
      frontier.pop_back();
      // Dead tiles end a branch of the walk, and seen stops a loop of side links from repeating.
      if (!alive[u] || !seen.insert(u).second) continue;
      sides[s].push_back(u);
      for (int v : s ? b.right[u] : b.left[u]) frontier.push_back(v);
    }
  }
  if (sides[0].empty() || sides[1].empty()) return;  // one side open: nothing beside it is in the way
  // Only the shorter side must be cleared to free the tile, and ties pick the left: with 2 tiles
  // on the left and 5 on the right, the 2 left tiles are marked.
  for (int u : sides[0].size() <= sides[1].size() ? sides[0] : sides[1])
    if (!need[u]) need[u] = 1, fWayTo(b, u, alive, need);
}

struct PLAY_RESULT {
  bool won = false;
  // moves counts the pairs taken; money collects the pair scores and the end bonus.
  int moves = 0;
  int money = 0;
};

// Plays one deal from the start: free matching pairs until no special tile is left (won) or no pair is
// free (stuck). A random play takes any free pair; a guided play takes the tiles in the way of the
// special tiles first and, among those, the tiles that hold the most others. Money follows the board's
// scoring without the multiplier's decay.
PLAY_RESULT fPlay(const BOARD& b, const std::vector<int>& faces, const std::vector<char>& special,
                  const BALANCE& balance, bool guided, std::mt19937& random) {
  const size_t n = faces.size();
  std::vector<char> alive(n, 1);
  PLAY_RESULT result;
  // progress is never reset, so each multiplier step needs more progress than the one before.
  int multiplier = 1, progress = 0;
  auto specialsLeft = [&] {
    for (size_t i = 0; i < n; ++i)
      if (alive[i] && special[i]) return true;
    return false;
  };
  while (specialsLeft()) {
    // Built again each turn, because removed tiles change what is in the way.
    std::vector<char> need(n, 0);
    if (guided)
      for (size_t i = 0; i < n; ++i)
        if (alive[i] && special[i]) need[i] = 1, fWayTo(b, i, alive, need);
    std::vector<std::pair<int, int>> pairs;
    int bestWeight = -1;
    // An ordered map, so the order of the pairs, and with it the result for a given seed, does not
    // depend on hashing.
    std::map<int, std::vector<int>> free;
    for (size_t i = 0; i < n; ++i)
      if (alive[i] && b.Free(i, alive)) free[fMatchClass(faces[i])].push_back(int(i));
    for (auto& [face, tiles] : free)
      for (size_t x = 0; x < tiles.size(); ++x)
        for (size_t y = x + 1; y < tiles.size(); ++y) {
          // In random play every pair weighs 0, so all free pairs tie and one is drawn uniformly.
          int weight = 0;
          if (guided)
            for (int t : {tiles[x], tiles[y]}) {
              // A needed tile adds 64 and each live tile it holds adds 1: two needed tiles holding
              // 3 and 1 tiles give 128 + 4 = 132. Need outweighs the hold counts while a pair
              // holds fewer than 64 tiles.
              weight += 64 * need[t];
              for (int u : b.holds[t]) weight += alive[u];
            }
          // A heavier pair empties the list; equal weights are kept, so ties are drawn at random
          // below.
          if (weight > bestWeight) pairs.clear(), bestWeight = weight;
          if (weight == bestWeight) pairs.emplace_back(tiles[x], tiles[y]);
        }
    // Stuck: won stays false, and the moves and money so far are returned.
    if (pairs.empty()) return result;
    auto [a, c] = pairs[std::uniform_int_distribution<size_t>(0, pairs.size() - 1)(random)];
    alive[a] = alive[c] = 0;
    // Only a pair of two special tiles earns specialPairScore.
    result.money += (special[a] && special[c] ? balance.specialPairScore : balance.pairScore) * multiplier;
    progress += balance.pairProgress;
    // With multiplierStep 100 and pairProgress 30, progress reaches 120 on the fourth pair, the
    // multiplier becomes 2, and the next step needs 200.
    if (progress >= balance.multiplierStep * multiplier) ++multiplier;
    ++result.moves;
  }
  result.won = true;
  // Tiles still alive at the win each earn endLevelScore.
  result.money += balance.endLevelScore * int(std::count(alive.begin(), alive.end(), 1));
  return result;
}

}  // namespace

BALANCE fReadBalance(const pugi::xml_document& balance, int pack) {
  BALANCE b;
  pugi::xml_node multiplier = balance.child("multiplier");
  // pugixml's as_int gives 0 for a missing attribute, so a missing multiplier node leaves both
  // values at 0.
  b.pairProgress = multiplier.attribute("multi_pair").as_int() * 10;
  b.multiplierStep = multiplier.attribute("multi_incr_ap").as_int() * 10;
  // The first pack whose id reads as the pack number wins; if none matches, the scores stay as
  // BALANCE sets them.
  for (pugi::xml_node p : balance.child("packs").children())
    if (std::string(p.attribute("id").as_string()) == std::to_string(pack)) {
      b.pairScore = p.attribute("score_pair").as_int();
      b.specialPairScore = p.attribute("score_pair_spec").as_int();
      b.endLevelScore = p.attribute("score_end_level").as_int();
      break;
    }
  return b;
}

std::vector<std::string> fCheckLevelRules(const LEVEL_FILE& level) {
  // Collects every fault it finds, unlike the tutorial check, which keeps only the first.
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) { faults.push_back(what); };
  if (!level.error.empty()) fault("the game refuses it: " + level.error);
  const size_t n = level.tiles.size();
  if (n < 2 || n % 2) fault("an odd or too small tile count: " + std::to_string(n));
  int marked = 0, bonus = 0;
  std::map<int, int> fixedFaces;
  for (size_t i = 0; i < n; ++i) {
    const LEVEL_TILE& t = level.tiles[i];
    marked += t.special;
    // Positions are in half tiles, so whole numbers are the half-tile grid.
    if (t.posx != std::floor(t.posx) || t.posy != std::floor(t.posy)) fault(fTileName(t) + " is off the half-tile grid");
    if (t.posx < AREA_MIN_X || t.posx > AREA_MAX_X || t.posy < AREA_MIN_Y || t.posy > AREA_MAX_Y ||
        t.level > AREA_MAX_LAYER)
      fault(fTileName(t) + " lies outside the playing area");
    if (t.bonus) {
      ++bonus;
      if (!t.fixed) fault(fTileName(t) + ": a bonus tile without a fixed face has no sure partner");
    }
    if (t.fixed) {
      // Fixed faces are counted per match class, so each class must come out even for the fixed
      // tiles to pair among themselves.
      ++fixedFaces[fMatchClass(t.type)];
      // A negative group means the face belongs to no group.
      const int group = fSuitGroupOf(t.type);
      if (group < 0 || !level.suits[group]) fault(fTileName(t) + " has a fixed face of a group the level leaves out");
    }
    // Layer 0 rests on the floor; higher tiles need a tile one layer down.
    bool rests = t.level == 0;
    for (size_t j = 0; j < n; ++j) {
      const LEVEL_TILE& u = level.tiles[j];
      const double dx = std::fabs(u.posx - t.posx), dy = std::fabs(u.posy - t.posy);
      // On one layer, offsets under 2 half tiles in both directions mean the two tiles overlap; j
      // > i reports each pair once.
      if (j > i && u.level == t.level && dx < 2 && dy < 2) fault(fTileName(t) + " overlaps " + fTileName(u));
      // A tile at (4, 6) on layer 1 rests on one at (5, 6) on layer 0, since dx = 1.
      if (u.level == t.level - 1 && dx <= 1 && dy <= 1) rests = true;
    }
    if (!rests) fault(fTileName(t) + " rests on nothing");
  }
  if (n > 0) {
    double minX = level.tiles[0].posx, maxX = minX, minY = level.tiles[0].posy, maxY = minY;
    for (const LEVEL_TILE& t : level.tiles) {
      minX = std::min(minX, double(t.posx)), maxX = std::max(maxX, double(t.posx));
      minY = std::min(minY, double(t.posy)), maxY = std::max(maxY, double(t.posy));
    }
    // The middle of the bounding box of tile positions is compared with the play area's middle:
    // minX 2 and maxX 20 give 11.
    const double dx = (minX + maxX) / 2 - CENTRE_X, dy = (minY + maxY) / 2 - CENTRE_Y;
    if (std::fabs(dx) > CENTRE_TOLERANCE || std::fabs(dy) > CENTRE_TOLERANCE) {
      char off[96];
      std::snprintf(off, sizeof off, "the tiles stand off the play area's middle by (%g, %g) half tiles", dx, dy);
      fault(off);
    }
  }
  if (marked == 0) fault("no special tile: the level would be won at once");
  if (bonus % 2) fault("an odd number of bonus tiles");
  for (auto [face, count] : fixedFaces)
    if (count % 2) fault("fixed faces of class " + std::to_string(face) + " do not pair up");
  int kinds = 0;
  for (const LEVEL_TASK& task : level.tasks) {
    if (!task.present || task.type == TASK_NONE) fault("an extra task is missing or of no known kind");
    else if (task.value <= 0) fault("an extra task asks for nothing");
    else kinds |= 1 << task.type;
  }
  // The kinds are compared only when the first task is present.
  if (level.tasks[0].present && level.tasks[0].type == level.tasks[1].type)
    fault("both extra tasks are of one kind");
  (void)kinds;
  return faults;
}

std::vector<std::string> fCheckTutorialLevel(const LEVEL_FILE& level) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) {
    // Only the first fault is kept.
    if (faults.empty()) faults.push_back(what);  // the first fault; the rest follow from it
  };
  if (!level.suits[SUIT_FLOWERS] || !level.suits[SUIT_SEASONS]) fault("flowers and seasons must be on");
  for (const LEVEL_TILE& t : level.tiles)
    if (!t.fixed) return fault(fTileName(t) + " has no fixed face: the tutorial's pairs would be left to the deal"), faults;
  BOARD board(level);
  const size_t n = board.list.size();
  // Every tile is fixed here, so the file's faces stand as dealt.
  for (size_t i = 0; i < n; ++i) board.list[i]->SetType(level.tiles[i].type);
  std::vector<char> alive(n, 1);
  // The tutorial's tests, on the board's tiles: A suits the step, B is a free partner of A.
  using TEST = bool (*)(const MAHJONG_CHIP&, const MAHJONG_CHIP&);
  // The lambdas capture nothing, so they convert to plain function pointers.
  const TEST any = [](const MAHJONG_CHIP&, const MAHJONG_CHIP&) { return true; };
  // A flower step wants a flower matched with a different flower face, not with its own twin.
  const TEST flower = [](const MAHJONG_CHIP& a, const MAHJONG_CHIP& b) { return a.IsFlower() && a.GetType() != b.GetType(); };
  const TEST season = [](const MAHJONG_CHIP& a, const MAHJONG_CHIP& b) { return a.IsSeason() && a.GetType() != b.GetType(); };
  const TEST bonus = [](const MAHJONG_CHIP& a, const MAHJONG_CHIP&) { return a.GetIsBonus(); };
  const TEST special = [](const MAHJONG_CHIP& a, const MAHJONG_CHIP&) { return a.GetIsSpecial(); };
  auto freePairs = [&](TEST test) {
    std::vector<std::pair<size_t, size_t>> pairs;
    // Pairs are ordered, so each matching pair shows up twice: (a, b) and (b, a).
    for (size_t a = 0; a < n; ++a)
      for (size_t b = 0; b < n; ++b)
        if (a != b && alive[a] && alive[b] && board.Free(a, alive) && board.Free(b, alive) &&
            board.list[a]->IsPairFor(board.list[b]) && test(*board.list[a], *board.list[b]))
          pairs.emplace_back(a, b);
    return pairs;
  };
  int turn = 0;
  // The player takes a pair; the level must leave exactly one, so that every play follows the script.
  auto take = [&](TEST test, const std::string& what) {
    ++turn;
    const auto all = freePairs(any), suiting = freePairs(test);
    // Two entries mean exactly one free pair; the message halves the count for the same reason.
    if (all.size() != 2 || suiting.empty()) {
      fault("turn " + std::to_string(turn) + " (" + what + "): " + std::to_string(all.size() / 2) +
            " free pairs, the tutorial needs exactly one that suits it");
      return false;
    }
    // With only one free pair, the pair that suits the step is that pair.
    alive[all[0].first] = alive[all[0].second] = 0;
    return true;
  };
  // Pairs of the player's own while the message is away, until the next step's pair is free.
  auto until = [&](TEST test, const char* what) {
    // The do-while takes at least one own pair even when the step's pair is already free.
    do {
      if (!take(any, std::string("a pair of the player's own before ") + what)) return false;
    } while (freePairs(test).empty());
    return true;
  };
  auto specialsLeft = [&] {
    for (size_t i = 0; i < n; ++i)
      if (alive[i] && board.list[i]->GetIsSpecial()) return true;
    return false;
  };
  // Messages 2 and 4 highlight any pair; 5, 6, 8 and 9 wait for their pair; 10 goes with the next pair.
  take(any, "message 2") && take(any, "message 4") && until(flower, "message 5") && take(flower, "message 5") &&
      until(season, "message 6") && take(season, "message 6") && until(bonus, "message 8") &&
      take(bonus, "message 8") && until(special, "message 9") && take(special, "message 9") &&
      (specialsLeft() || (fault("the level is won before the last message"), false)) && take(any, "message 10");
  return faults;
}

// Moves count pairs: 20 moves give 15 + 100 = 115 seconds.
int fGoodPlayerSeconds(int moves) { return 15 + 5 * moves; }

LEVEL_PLAY fPlayLevel(const LEVEL_FILE& level, const BALANCE& balance, int deals, int plays, uint32_t seed) {
  LEVEL_PLAY play;
  BOARD board(level);
  const size_t n = board.list.size();
  std::mt19937 random(seed);
  for (int d = 0; d < deals; ++d) {
    for (size_t i = 0; i < n; ++i) {
      // The faces and special marks are reset from the file, because the previous deal rewrote
      // them on these chips.
      board.list[i]->SetType(level.tiles[i].type);
      board.list[i]->SetSpecial(level.tiles[i].special);
    }
    SUIT_FLAGS suits = level.suits;
    // Clears DEAL_BUILDER's counters so each deal starts from the same state.
    DEAL_BUILDER::fClearCounters();
    DEAL_BUILDER builder(suits, [&random](int a, int b) {
      // Draws from [a, b) and returns a when the range is empty: (0, 4) gives 0 to 3, and (3, 3)
      // gives 3.
      return a >= b ? a : std::uniform_int_distribution<int>(a, b - 1)(random);
    });
    DEAL_SETTINGS settings;
    settings.specsTotal = level.specsTotal;
    settings.tilesDistance = level.tilesDistance;
    settings.width = W, settings.height = H;
    DEAL_OUTCOME outcome = builder.Deal(board.list, settings);
    ++play.deals;
    std::string deal = "deal " + std::to_string(d + 1) + ": ";
    if (outcome.status != DEAL_STATUS::DEALT) {
      play.faults.push_back(deal + "not dealt (status " + std::to_string(int(outcome.status)) + ")");
      // A deal that fails is counted but adds no entry to bestMoves or bestMoney.
      continue;
    }
    if (outcome.dropped) play.faults.push_back(deal + "a tile was dropped");
    // The deal may reorder the board's list; the order must clear exactly these tiles.
    std::string replay = fCheckClearingOrder(board.list, outcome.order, W, H);
    if (!replay.empty()) play.faults.push_back(deal + "its order does not clear the board: " + replay);
    std::vector<int> faces(n);
    std::vector<char> special(n);
    for (size_t i = 0; i < n; ++i) {
      faces[i] = board.list[i]->GetType();
      special[i] = board.list[i]->GetIsSpecial();
      const int group = fSuitGroupOf(faces[i]);
      // A face outside the level's groups is allowed only on a fixed tile.
      if (group < 0 || (!level.suits[group] && !board.list[i]->GetIsFixed()))
        play.faults.push_back(deal + "face " + std::to_string(faces[i]) + " is not one of the level's groups");
    }
    if (!std::count(special.begin(), special.end(), 1)) play.faults.push_back(deal + "no special tile was kept");
    int bestMoves = -1, bestMoney = -1;
    // plays random plays come first, then plays / 2 guided ones: plays = 10 gives 10 random and 5
    // guided.
    for (int p = 0; p < plays + plays / 2; ++p) {
      const bool guided = p >= plays;
      PLAY_RESULT r = fPlay(board, faces, special, balance, guided, random);
      // Only random plays count toward randomPlays and randomStuck.
      if (!guided) ++play.randomPlays, play.randomStuck += !r.won;
      if (r.won) {
        // Fewest moves and most money are taken separately, so they may come from different plays;
        // -1 means no play won.
        bestMoves = bestMoves < 0 ? r.moves : std::min(bestMoves, r.moves);
        bestMoney = std::max(bestMoney, r.money);
      }
    }
    play.dealsWon += bestMoves >= 0;
    play.bestMoves.push_back(bestMoves);
    play.bestMoney.push_back(bestMoney);
  }
  return play;
}

double fTaskMetShare(const LEVEL_FILE& level, const LEVEL_PLAY& play, int n) {
  // n & 1 picks task 0 for even n and task 1 for odd n.
  const LEVEL_TASK& task = level.tasks[n & 1];
  int met = 0;
  for (size_t d = 0; d < play.bestMoves.size(); ++d) {
    const int moves = play.bestMoves[d];
    // Deals with no win are skipped but still count in the divisor: 3 met out of 4 deals give
    // 0.75.
    if (moves < 0) continue;
    switch (task.type) {
      case TASK_MOVES: met += moves <= task.value; break;
      case TASK_MONEY: met += play.bestMoney[d] >= task.value; break;
      case TASK_TIME: met += fGoodPlayerSeconds(moves) <= task.value; break;
      case TASK_NONE: break;
    }
  }
  // With no dealt deals the share is 0.
  return play.bestMoves.empty() ? 0 : double(met) / play.bestMoves.size();
}

// Gives one letter per printf conversion and skips %%: "%05.2lf and %s" gives "fs". Any other
// conversion, or a % at the end of the text, gives '?'.
std::string fConversions(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (++i < text.size() && text[i] == '%') continue;
    // flag 0, width, precision, l: as the formatter takes them
    while (i < text.size() && (text[i] == '0')) ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '.') {
      ++i;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    }
    while (i < text.size() && text[i] == 'l') ++i;
    const char c = i < text.size() ? text[i] : '\0';
    out += (c == 's' || c == 'd' || c == 'i' || c == 'f') ? c : '?';
  }
  return out;
}

std::vector<std::string> fCheckStrings(const pugi::xml_document& strings, const std::vector<std::string>& extraKeys) {
  std::vector<std::string> faults;
  // Rows as the game's table reads them: first worksheet, first table, every row; first key wins.
  std::map<std::string, std::string> texts;
  std::vector<std::string> order;
  // SpreadsheetML layout: each row's first cell is the key and its second cell is the text.
  pugi::xml_node table = strings.child("Workbook").child("Worksheet").child("Table");
  for (pugi::xml_node row = table.child("Row"); row; row = row.next_sibling()) {
    pugi::xml_node key = row.first_child(), value = key.next_sibling();
    std::string k = key.first_child().text().get();
    if (!value) {
      faults.push_back("row \"" + k + "\" has no text");
      continue;
    }
    // The first text for a key is kept and a repeat is reported; order still records both.
    if (!texts.emplace(k, value.first_child().text().get()).second) faults.push_back("key \"" + k + "\" twice");
    order.push_back(k);
  }
  // Patterns: the conversions the game passes arguments for. "d" and "i" are read alike.
  const std::map<std::string, std::string> patterns = {
      {"rank2low", "s"}, {"start_comics_text", "s"}, {"end_comics_player_name", "s"}, {"task_money", "s"},
      {"task_moves", "s"}, {"task_time", "s"}, {"task_special", "i"}, {"endlvl_score", "i"},
      {"profile_kept", "ss"}, {"profile_not_saved", "ss"}, {"profile_cause_other", "s"}};
  // Keys the game looks up; with the numbered keys below, each must have a row.
  std::vector<std::string> keys = {
      "page", "welcome", "players", "quit", "changeplscr", "want2quit", "deleteplayer", "typenewplname",
      "plexists", "restartlevel", "options", "store", "trophies", "career", "sound", "music", "fullscr",
      "customcursor", "fronts", "credits", "rank2low", "notmoney", "buypack", "help", "level_start", "level_end",
      "pleaseclickanywhere", "start_comics_text", "end_comics_text", "end_comics_player_name", "level_fail",
      "no_moves_but_bonus", "store_name", "trophies_name", "lastlevelpack", "task_money", "task_moves",
      "task_time", "task_special", "endlvl_best_score", "endlvl_current_score", "endlvl_score",
      "endlvl_score_total", "resources_warning", "Candidate", "Novice", "Experienced", "Expert", "Master",
      "Grand Master", "Flourishing Lotus", "Golden Shadoof", "Bamboo Coppice", "Red Phoenix", "Branch of Sakura",
      "Azure Dragon", "regular_font_fnt", "regular_font_png", "font_normal_letterspace", "bold_font_fnt",
      "bold_font_png", "font_bold_letterspace", "bold_font_stroke_png", "font_bold_stroke_letterspace",
      "big_font_fnt", "big_font_png", "help_header_1", "help_header_2", "help_header_3", "skiptutorial",
      "profile_kept", "profile_not_saved", "profile_cause_denied", "profile_cause_full", "profile_cause_other"};
  // Adds help_text_1 to 12, tut1 to 10 and tr1 to 26.
  for (int i = 1; i <= 12; ++i) keys.push_back("help_text_" + std::to_string(i));
  for (int i = 1; i <= 10; ++i) keys.push_back("tut" + std::to_string(i));
  for (int i = 1; i <= 26; ++i) keys.push_back("tr" + std::to_string(i));
  keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
  for (const std::string& k : keys)
    if (!texts.count(k)) faults.push_back("key \"" + k + "\" is missing");
  for (const auto& [k, text] : texts) {
    // Texts that read as lookup failures.
    if (text == "etwas" || text == "not found") faults.push_back("\"" + k + "\" reads as a missing text");
    // Texts longer than 599 characters are reported.
    if (text.size() > 599) faults.push_back("\"" + k + "\" is longer than the game draws");
    // A key not listed in patterns must have no conversions at all.
    std::string want = patterns.count(k) ? patterns.at(k) : "";
    std::string got = fConversions(text);
    // "%d points" for endlvl_score gives "d", then "i", which matches the pattern.
    std::replace(got.begin(), got.end(), 'd', 'i');
    if (got != want)
      faults.push_back("\"" + k + "\" has conversions \"" + got + "\", the game passes \"" + want + "\"");
  }
  // The level tells its questions apart by their texts, and the packs screen the ranks by their names.
  auto distinct = [&](const std::vector<std::string>& group, const char* what) {
    std::set<std::string> seen;
    for (const std::string& k : group)
      if (texts.count(k) && !seen.insert(texts[k]).second) faults.push_back(std::string(what) + " share a text");
  };
  distinct({"want2quit", "restartlevel", "level_fail", "no_moves_but_bonus", "skiptutorial"}, "the box questions");
  distinct({"Candidate", "Novice", "Experienced", "Expert", "Master", "Grand Master"}, "the rank names");
  distinct({"Flourishing Lotus", "Golden Shadoof", "Bamboo Coppice", "Red Phoenix", "Branch of Sakura", "Azure Dragon"},
           "the pack names");
  // Credits: lines 1, 2, ... each in exactly one form; the game stops at the first number it lacks.
  int lines = 0;
  for (int n = 1;; ++n) {
    const std::string base = "credits_" + std::to_string(n);
    // Each credit line counts once in any of its three forms: plain, _b or _company.
    const int forms = int(texts.count(base) + texts.count(base + "_b") + texts.count(base + "_company"));
    if (!forms) break;
    if (forms > 1) faults.push_back(base + " is written in more than one form");
    ++lines;
  }
  if (!lines) faults.push_back("no credits");
  for (const std::string& k : order)
    if (k.rfind("credits_", 0) == 0) {
      // atoi stops at the first non-digit, so credits_12_b reads as 12.
      const int n = std::atoi(k.c_str() + 8);
      // With credits_1, credits_2 and credits_4, lines is 2, and credits_4 is reported.
      if (n < 1 || n > lines) faults.push_back(k + " lies after a gap and is never shown");
    }
  return faults;
}

}  // namespace datacheck
