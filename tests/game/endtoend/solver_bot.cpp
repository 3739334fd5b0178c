#include "solver_bot.h"

#include "endtoend_fixture.h"

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "game/GAME_MENU.h"
#include "game/MAHJONG_TILESET.h"
#include "platform/QVKEYS.h"

using game_test::GameHarness;

namespace endtoend_test {

std::string toText(SEEN seen) {
  switch (seen) {
    case SEEN::LEVEL_WON: return "level won";
    case SEEN::BOARD_EMPTY: return "board empty";
    case SEEN::LEVEL_FAIL: return "level_fail";
    case SEEN::SHUFFLE_OFFER: return "shuffle offered";
  }
  return "?";
}

namespace {

std::string describe(const MAHJONG_CHIP* tile) {
  std::ostringstream out;
  out << "tile " << tile->GetType() << " at (" << tile->GetPos().x << ", " << tile->GetPos().y << ") layer "
      << tile->GetLevel();
  return out.str();
}

}  // namespace

// ---------------------------------------------------------------- the search

CLEARING_SEARCH::CLEARING_SEARCH(const std::vector<MAHJONG_CHIP*>& tiles, int width, int height)
    : m_tiles(tiles), m_covers(tiles.size()), m_left(tiles.size()), m_right(tiles.size()), m_partners(tiles.size()) {
  // The rule's relations are fixed while no tile moves: what holds a tile and what it pairs with are
  // worked out once.
  for (size_t t = 0; t < tiles.size(); ++t) {
    if (tiles[t]->GetIsSpecial()) m_specials.set(t);
    for (size_t b = 0; b < tiles.size(); ++b) {
      if (tiles[t]->IsPairFor(tiles[b])) m_partners[t].set(b);
      if (b == t || tiles[b]->GetLevel() < tiles[t]->GetLevel()) continue;
      switch (fChipHold(*tiles[t], *tiles[b], width, height)) {
        case CHIP_HOLD::COVERS: m_covers[t].set(b); break;
        case CHIP_HOLD::HOLDS_LEFT: m_left[t].set(b); break;
        case CHIP_HOLD::HOLDS_RIGHT: m_right[t].set(b); break;
        case CHIP_HOLD::NONE: break;
      }
    }
  }
  // Everything stacked on a tile, however high: all of it must go before the tile is free.
  m_above.assign(tiles.size(), TILES());
  std::vector<size_t> topFirst(tiles.size());
  for (size_t t = 0; t < tiles.size(); ++t) topFirst[t] = t;
  std::stable_sort(topFirst.begin(), topFirst.end(),
                   [&tiles](size_t a, size_t b) { return tiles[a]->GetLevel() > tiles[b]->GetLevel(); });
  for (size_t t : topFirst)
    for (size_t c = 0; c < tiles.size(); ++c)
      if (m_covers[t][c]) {
        m_above[t] |= m_above[c];
        m_above[t].set(c);
      }
  m_holds.assign(tiles.size(), 0);
  for (size_t t = 0; t < tiles.size(); ++t)
    for (size_t b = 0; b < tiles.size(); ++b) m_holds[b] += m_covers[t][b] + m_left[t][b] + m_right[t][b];
}

bool CLEARING_SEARCH::sFree(size_t i, const TILES& alive) const {
  return (alive & m_covers[i]).none() && ((alive & m_left[i]).none() || (alive & m_right[i]).none());
}

bool CLEARING_SEARCH::sStranded(const TILES& alive) const {
  // A face with two tiles left, one stacked over the other, never pairs again; of four, when every way
  // to split them in two pairs puts a tile over its partner.
  for (size_t a = 0; a < m_tiles.size(); ++a) {
    if (!alive[a]) continue;
    const TILES others = alive & m_partners[a];
    std::vector<size_t> group = {a};
    for (size_t b = a + 1; b < m_tiles.size(); ++b)
      if (others[b]) group.push_back(b);
    if (group.size() != others.count() + 1) continue;  // a is not the group's first tile
    const auto apart = [this](size_t x, size_t y) { return !m_above[x][y] && !m_above[y][x]; };
    if (group.size() == 2 && !apart(group[0], group[1])) return true;
    if (group.size() == 4) {
      const size_t* g = group.data();
      if (!(apart(g[0], g[1]) && apart(g[2], g[3])) && !(apart(g[0], g[2]) && apart(g[1], g[3])) &&
          !(apart(g[0], g[3]) && apart(g[1], g[2])))
        return true;
    }
  }
  return false;
}

bool CLEARING_SEARCH::isFree(size_t i) const {
  TILES all;
  for (size_t t = 0; t < m_tiles.size(); ++t) all.set(t);
  return sFree(i, all);
}

std::vector<std::pair<size_t, size_t>> CLEARING_SEARCH::solve(long workLimit) {
  std::vector<std::pair<size_t, size_t>> path;
  m_exhausted = false;
  if (m_tiles.size() > MAX_TILES) return path;
  TILES alive;
  for (size_t t = 0; t < m_tiles.size(); ++t) alive.set(t);
  // Short searches, the first in the order of what opens the board, the others in shuffled orders
  // (a seeded generator: the same every run): a search that starts down a bad branch rarely recovers,
  // a fresh order often finds the way at once. States found dead stay dead across attempts.
  m_dead.clear();
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    m_random.seed(static_cast<uint32_t>(attempt));
    m_shuffled = attempt > 0;
    m_limit = workLimit / ATTEMPTS;
    m_work = 0;
    m_exhausted = false;
    path.clear();
    if (sSearch(alive, path)) return path;
    if (!m_exhausted) return {};
  }
  return {};
}

bool CLEARING_SEARCH::sSearch(TILES& alive, std::vector<std::pair<size_t, size_t>>& path) {
  // The board's goal: no special tile left.
  if ((alive & m_specials).none()) return true;
  if (m_work > m_limit) {
    m_exhausted = true;
    return false;
  }
  if (m_dead.count(alive) || sStranded(alive)) return false;
  TILES free;
  for (size_t i = 0; i < m_tiles.size(); ++i)
    if (alive[i] && sFree(i, alive)) free.set(i);
  m_work += static_cast<long>(m_tiles.size());
  // A face whose tiles left are all free (two, or four) is taken at once and alone: those tiles only
  // pair among themselves, and taking them early only frees others. Otherwise pairs of two specials
  // first, then a special with a plain tile, then the rest.
  std::vector<std::pair<size_t, size_t>> pairs[3];
  for (size_t a = 0; a < m_tiles.size() && pairs[0].size() != 1; ++a) {
    if (!free[a]) continue;
    const TILES partners = free & m_partners[a];
    const TILES left = alive & m_partners[a];
    if (partners == left && (left.count() == 1 || left.count() == 3)) {
      size_t b = a + 1;
      while (!partners[b]) ++b;
      for (auto& group : pairs) group.clear();
      pairs[0].emplace_back(a, b);
      break;
    }
    for (size_t b = a + 1; b < m_tiles.size(); ++b)
      if (partners[b]) pairs[2 - (m_specials[a] + m_specials[b])].emplace_back(a, b);
  }
  // Within each kind, the pairs that hold most tiles first: they open the board.
  for (auto& group : pairs) {
    if (m_shuffled) {
      std::shuffle(group.begin(), group.end(), m_random);
      continue;
    }
    std::stable_sort(group.begin(), group.end(), [this](const auto& x, const auto& y) {
      return m_holds[x.first] + m_holds[x.second] > m_holds[y.first] + m_holds[y.second];
    });
  }
  for (const auto& group : pairs)
    for (const auto& [a, b] : group) {
      alive.reset(a);
      alive.reset(b);
      path.emplace_back(a, b);
      const bool found = sSearch(alive, path);
      alive.set(a);
      alive.set(b);
      if (found) return true;
      path.pop_back();
      if (m_exhausted) return false;
    }
  m_dead.insert(alive);
  return false;
}

// ---------------------------------------------------------------- the player

SOLVER_BOT::SOLVER_BOT(GameHarness& game) : m_game(game) {
  game.add([this] {
    MAHJONG_GAME_MANAGER* manager = m();
    if (!manager) return;
    MAHJONG_LAYOUT* board = manager->board;
    const bool running = board && board->GetIsGameRunning();
    if (board && manager->game_state == GAME_STATE_LEVEL && m_wasRunning && !running) m_seen.push_back(SEEN::LEVEL_WON);
    m_wasRunning = running || !board;
    if (manager->game_state == GAME_STATE_END_LEVEL && m_lastState == GAME_STATE_LEVEL && board &&
        board->GetTiles().empty())
      m_seen.push_back(SEEN::BOARD_EMPTY);
    m_lastState = manager->game_state;
    BASE_MESSAGE_BOX* box = manager->general_box;
    const bool shown = box && box->fIsShowOK();
    if (shown && !m_boxShown) {
      if (box->purpose == MSGBOX_PURPOSE_LEVEL_FAIL) m_seen.push_back(SEEN::LEVEL_FAIL);
      if (box->purpose == MSGBOX_PURPOSE_NO_MOVES_BUT_BONUS) m_seen.push_back(SEEN::SHUFFLE_OFFER);
    }
    m_boxShown = shown;
  });
}

bool SOLVER_BOT::settled() const {
  const MAHJONG_LAYOUT* board = m()->board;
  if (!board || board->GetIsHideRunning() || board->GetIsShowRunning()) return false;
  for (const MAHJONG_CHIP* t : board->GetTiles())
    if (t->GetIsDying()) return false;
  return true;
}

bool SOLVER_BOT::sWait(const std::function<bool()>& condition, int limit) {
  m_game.setStep(waitStepMs);
  return m_game.runUntil(condition, limit);
}

bool SOLVER_BOT::sHoverPoint(const MAHJONG_CHIP* tile, QEL::QS_VECTOR2* point) const {
  const std::vector<MAHJONG_CHIP*>& tiles = m()->board->GetTiles();
  const QEL::QS_VECTOR2 body = tile->GetBodyPos();
  const float left = body.x - _layout_chip_width / 2.0f, top = body.y - _layout_chip_height / 2.0f;
  // The centre first, then a lattice over the body inside its edges.
  std::vector<QEL::QS_VECTOR2> candidates = {body};
  for (int i = 1; i < 8; ++i)
    for (int j = 1; j < 8; ++j)
      candidates.emplace_back(left + _layout_chip_width * i / 8.0f, top + _layout_chip_height * j / 8.0f);
  for (QEL::QS_VECTOR2 p : candidates) {
    p = QEL::QS_VECTOR2(static_cast<float>(static_cast<int>(p.x)), static_cast<float>(static_cast<int>(p.y)));
    // The walk goes from the last tile drawn to the first and stops at the first body under the mouse.
    const MAHJONG_CHIP* found = nullptr;
    for (auto it = tiles.rbegin(); it != tiles.rend() && !found; ++it)
      if (!(*it)->GetIsDying() && (*it)->IsPointOnChip(p)) found = *it;
    if (found == tile) {
      *point = p;
      return true;
    }
  }
  return false;
}

std::string SOLVER_BOT::sClickTile(MAHJONG_CHIP* tile) {
  QEL::QS_VECTOR2 at;
  if (!sHoverPoint(tile, &at)) return "no point of its body reaches " + describe(tile);
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  m_game.setStep(clickStepMs);
  m_game.moveTo(x, y);
  m_game.step();
  if (m()->board->GetHoveredTile() != tile)
    return "the hover walk at (" + std::to_string(x) + ", " + std::to_string(y) + ") did not find " + describe(tile);
  m_game.click(x, y);
  return {};
}

std::string SOLVER_BOT::playToEndPanel(int actionLimit) {
  for (int action = 0; action < actionLimit; ++action) {
    const auto boxShown = [this] { return m()->general_box && m()->general_box->fIsShowOK(); };
    const auto trophyShown = [this] { return m()->trophy_box && m()->trophy_box->fIsShowOK(); };
    if (!sWait([&] { return m()->game_state != GAME_STATE_LEVEL || boxShown() || trophyShown() || settled(); }, 3000))
      return "the board did not come to rest";
    if (m()->game_state == GAME_STATE_END_LEVEL) return {};
    if (m()->game_state != GAME_STATE_LEVEL) return "play left the board for state " + std::to_string(m()->game_state);
    MAHJONG_LAYOUT* board = m()->board;
    if (trophyShown()) {
      // A trophy earned in play (the multiplier's) stands in its box: the player takes it.
      m_game.setStep(waitStepMs);
      const int taken = takeTrophies(m_game, m());
      if (taken < 0) return "a trophy box did not settle or close";
      m_trophies += taken;
      continue;
    }
    if (boxShown()) {
      BASE_MESSAGE_BOX* box = m()->general_box;
      if (box->purpose != MSGBOX_PURPOSE_NO_MOVES_BUT_BONUS)
        return "stuck: no pair left and no shuffle (" + std::to_string(board->GetTiles().size()) + " tiles left)";
      if (!sWait([box] { return !box->slide.isActive(); }, 400)) return "the shuffle question did not settle";
      m_game.pressKey(QEL::QVK_RETURN);
      ++m_shuffles;
      m_plan.clear();
      if (!sWait([&] { return !boxShown() && settled(); }, 3000)) return "the shuffle did not end";
      continue;
    }
    if (!board->GetIsGameRunning()) {
      // Won: the tiles left drop one after another, then the end panel comes.
      if (!sWait([this] { return m()->game_state != GAME_STATE_LEVEL; }, 3000)) return "the drop did not end";
      continue;
    }

    // The plan holds while its next pair is there, free and matching.
    const std::vector<MAHJONG_CHIP*>& tiles = board->GetTiles();
    const auto present = [&tiles](const MAHJONG_CHIP* t) { return std::find(tiles.begin(), tiles.end(), t) != tiles.end(); };
    if (!m_plan.empty()) {
      auto [a, b] = m_plan.front();
      if (!present(a) || !present(b) || !a->IsFree() || !b->IsFree() || !a->IsPairFor(b)) m_plan.clear();
    }
    if (m_plan.empty()) {
      std::vector<MAHJONG_CHIP*> live;
      for (MAHJONG_CHIP* t : tiles)
        if (!t->GetIsDying()) live.push_back(t);
      CLEARING_SEARCH search(live, _layout_chip_width, _layout_chip_height);
      for (size_t i = 0; i < live.size(); ++i)
        if (search.isFree(i) != live[i]->IsFree())
          return "the free rule and the board's free flag differ for " + describe(live[i]);
      for (const auto& [a, b] : search.solve()) m_plan.emplace_back(live[a], live[b]);
      if (m_plan.empty()) {
        // No way to the goal from here (or too far to see): any pair, specials first, and the shuffle later.
        for (int specials = 2; specials >= 0 && m_plan.empty(); --specials)
          for (size_t i = 0; i < live.size() && m_plan.empty(); ++i)
            for (size_t j = i + 1; j < live.size() && m_plan.empty(); ++j)
              if (live[i]->IsFree() && live[j]->IsFree() && live[i]->IsPairFor(live[j]) &&
                  live[i]->GetIsSpecial() + live[j]->GetIsSpecial() == specials)
                m_plan.emplace_back(live[i], live[j]);
      }
      if (m_plan.empty()) {
        // The board raises its no-moves question in its next update.
        m_game.step();
        continue;
      }
    }
    auto [a, b] = m_plan.front();
    m_plan.erase(m_plan.begin());
    if (std::string fault = sClickTile(a); !fault.empty()) return fault;
    if (board->GetSelectedTile() != a) return "a click did not select " + describe(a);
    if (std::string fault = sClickTile(b); !fault.empty()) return fault;
    if (!a->GetIsDying()) return "the pair of " + describe(a) + " and " + describe(b) + " was not taken";
  }
  const MAHJONG_LAYOUT* board = m()->board;
  std::ostringstream out;
  out << "no end panel after " << actionLimit << " actions: state " << m()->game_state;
  if (board)
    out << ", " << board->GetTiles().size() << " tiles, " << board->GetAvailableMoves() << " moves, "
        << (board->GetIsGameRunning() ? "running" : "won");
  return out.str();
}

}  // namespace endtoend_test
