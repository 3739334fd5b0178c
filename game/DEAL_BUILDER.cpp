#include "game/DEAL_BUILDER.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "game/MAHJONG_CHIP.h"

using namespace QEL;

std::array<int, 42> DEAL_BUILDER::tilescounter{};

int fSuitGroupOf(int type) {
  if (type < 0 || type >= CHIP_TYPE_COUNT) return -1;
  if (type < 27) return type / 9;
  if (type < 30) return SUIT_DRAGONS;
  if (type < 34) return SUIT_WINDS;
  return type < 38 ? SUIT_FLOWERS : SUIT_SEASONS;
}

namespace {

// The free rule over a fixed set of tiles, kept as counts so that removing or restoring a tile costs
// only its own neighbours: a tile is free with nothing alive on it and not held alive on both sides.
class FREE_STATE {
 public:
  FREE_STATE(const std::vector<MAHJONG_CHIP*>& tiles, int width, int height)
      : m_tiles(tiles), m_alive(tiles.size(), true), m_cover(tiles.size()), m_left(tiles.size()),
        m_right(tiles.size()), m_holds(tiles.size()), m_keys(tiles.size()) {
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (uint64_t& key : m_keys) {
      // splitmix64: a fixed random word per tile, so a set of tiles hashes to the xor of its words
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      key = z ^ (z >> 31);
      m_hash ^= key;
    }
    for (size_t t = 0; t < tiles.size(); ++t)
      for (size_t b = 0; b < tiles.size(); ++b) {
        if (b == t) continue;
        CHIP_HOLD hold = fChipHold(*tiles[t], *tiles[b], width, height);
        if (hold == CHIP_HOLD::NONE) continue;
        m_holds[b].push_back({static_cast<int>(t), hold});
        Count(static_cast<int>(t), hold, +1);
      }
    m_aliveCount = static_cast<int>(tiles.size());
  }

  int Size() const { return static_cast<int>(m_tiles.size()); }
  int AliveCount() const { return m_aliveCount; }
  bool Alive(int i) const { return m_alive[i]; }
  bool Free(int i) const { return m_alive[i] && m_cover[i] == 0 && !(m_left[i] > 0 && m_right[i] > 0); }
  MAHJONG_CHIP* Tile(int i) const { return m_tiles[i]; }
  // The set of tiles still there, as a 64-bit hash kept up to date by every change.
  uint64_t Hash() const { return m_hash; }

  void Remove(int i) { SetAlive(i, false); }
  void Restore(int i) { SetAlive(i, true); }

  // How many tiles this one holds or covers: removing it frees the way for them.
  int Weight(int i) const { return static_cast<int>(m_holds[i].size()); }

 private:
  struct HOLD {
    int tile;
    CHIP_HOLD kind;
  };
  void Count(int t, CHIP_HOLD kind, int delta) {
    if (kind == CHIP_HOLD::COVERS) m_cover[t] += delta;
    else if (kind == CHIP_HOLD::HOLDS_LEFT) m_left[t] += delta;
    else m_right[t] += delta;
  }
  void SetAlive(int i, bool alive) {
    if (m_alive[i] == alive) return;
    m_alive[i] = alive;
    m_aliveCount += alive ? 1 : -1;
    m_hash ^= m_keys[i];
    for (const HOLD& hold : m_holds[i]) Count(hold.tile, hold.kind, alive ? 1 : -1);
  }

  std::vector<MAHJONG_CHIP*> m_tiles;
  std::vector<bool> m_alive;
  std::vector<int> m_cover, m_left, m_right;
  std::vector<std::vector<HOLD>> m_holds;  // for each tile b: the tiles b covers or holds
  std::vector<uint64_t> m_keys;
  uint64_t m_hash = 0;
  int m_aliveCount = 0;
};

// The classic greedy steps over the working list (highest layer first). Returns false where they would
// have to force freedom, give up on an anchor or stop; `pairs` then holds what they got so far.
class GREEDY_DEAL {
 public:
  GREEDY_DEAL(FREE_STATE& state, int distance) : m_state(state), m_distance(distance) {
    for (int i = 0; i < state.Size(); ++i) m_work.push_back(i);
  }

  bool Run(int* specialPairs) {
    if (!SpecialPhase()) return false;
    *specialPairs = static_cast<int>(m_pairs.size()) / 2;
    return OtherPhase();
  }
  const std::vector<int>& Pairs() const { return m_pairs; }
  int Leftover() const { return m_leftover; }

 private:
  MAHJONG_CHIP* T(int i) const { return m_state.Tile(i); }

  void Take(int a, int b) {
    m_pairs.push_back(a);
    m_pairs.push_back(b);
    m_state.Remove(a);
    m_state.Remove(b);
    m_work.erase(std::remove_if(m_work.begin(), m_work.end(), [&](int i) { return i == a || i == b; }),
                 m_work.end());
  }

  // The first free tile other than `anchor` that lies farther than `distance` and can pair with it.
  int PartnerFor(int anchor, int distance) const {
    for (int t : m_work)
      if (t != anchor && m_state.Free(t) &&
          DEAL_BUILDER::build_path_checktilesdistance(T(t), T(anchor), distance) &&
          DEAL_BUILDER::fCanPair(T(t), T(anchor)))
        return t;
    return -1;
  }

  bool SpecialPhase() {
    for (int round = 0; round < 2500; ++round) {
      int anchor = -1;
      for (int t : m_work)
        if (T(t)->GetIsSpecial() && m_state.Free(t)) { anchor = t; break; }
      if (anchor < 0)
        for (int t : m_work)
          if (T(t)->GetIsSpecial()) { anchor = t; break; }
      if (anchor < 0) return true;

      // Clear the way: pair off the free tiles nearest to the anchor until it is free.
      int previous = -1;
      for (int tries = 0; !m_state.Free(anchor); ++tries) {
        if (tries == 2500) return false;
        int nearest = -1;
        double best = 0;
        for (int t : m_work) {
          if (t == previous || !m_state.Free(t)) continue;
          double dx = double(T(t)->GetPos().x) - T(anchor)->GetPos().x;
          double dy = double(T(t)->GetPos().y) - T(anchor)->GetPos().y;
          double dl = T(t)->GetLevel() - T(anchor)->GetLevel();
          double d = dx * dx + dy * dy + dl * dl;
          if (nearest < 0 || d < best) nearest = t, best = d;
        }
        if (nearest < 0) return false;
        for (int u : m_work)
          if (u != nearest && m_state.Free(u) && DEAL_BUILDER::fCanPair(T(u), T(nearest))) {
            Take(u, nearest);
            break;
          }
        previous = nearest;
      }
      // Pair the anchor, far away while possible; with no partner even at distance 0 the steps end.
      int partner = PartnerFor(anchor, m_distance);
      if (partner < 0) partner = PartnerFor(anchor, 0);
      if (partner < 0) return false;
      Take(partner, anchor);
    }
    return true;
  }

  bool OtherPhase() {
    int distance = m_distance;
    while (!m_work.empty()) {
      if (m_work.size() == 1) {
        m_leftover = m_work.front();
        m_work.clear();
        return true;
      }
      int count = 0;
      bool paired = false;
      for (size_t i = 0; i < m_work.size();) {
        int a = m_work[i];
        bool took = false;
        if (m_state.Free(a)) {
          ++count;
          for (size_t j = i; j < m_work.size(); ++j) {
            int b = m_work[j];
            if (b == a || !m_state.Free(b) || !DEAL_BUILDER::build_path_checktilesdistance(T(a), T(b), distance))
              continue;
            ++count;
            if (DEAL_BUILDER::fCanPair(T(a), T(b))) {
              Take(a, b);
              took = paired = true;
              break;
            }
          }
        }
        // After a pair the pass goes on at the same index: the tile that moved into it is looked at too.
        if (!took) ++i;
      }
      if (m_work.size() == 1) continue;
      if (count <= 1 && !m_work.empty()) return false;  // would have to force freedom
      if (!paired) {
        // A pass that pairs nothing changes nothing: repeat it without the distance, or give up.
        if (distance == 0) return false;
        distance = 0;
      }
    }
    return true;
  }

  FREE_STATE& m_state;
  int m_distance;
  std::vector<int> m_work;
  std::vector<int> m_pairs;
  int m_leftover = -1;
};

// Depth-first search over free pairs with a memory of states that are known to lead nowhere. Complete:
// it finds a clearing order whenever one exists, within its limit of work.
class CLEARING_SEARCH {
 public:
  CLEARING_SEARCH(FREE_STATE& state, long limit)
      : m_state(state), m_limit(limit), m_free(state.Size() / 2 + 1) {  // one list per depth, never moved
    m_goal = state.AliveCount() % 2;
  }

  // 1 found, 0 no order exists, -1 the limit was reached.
  int Run() {
    m_pairs.clear();
    int found = Step();
    return found;
  }
  const std::vector<int>& Pairs() const { return m_pairs; }

 private:
  int Step() {
    if (m_state.AliveCount() <= m_goal) return 1;
    // States are remembered by hash: two sets of tiles sharing one of 2^64 values is not a real risk.
    const uint64_t key = m_state.Hash();
    if (m_dead.count(key)) return 0;
    m_spent += m_state.Size();
    if (m_spent > m_limit) return -1;

    std::vector<int>& free = m_free[m_pairs.size() / 2];
    free.clear();
    bool specialsLeft = false;
    for (int i = 0; i < m_state.Size(); ++i) {
      if (m_state.Free(i)) free.push_back(i);
      if (m_state.Alive(i) && m_state.Tile(i)->GetIsSpecial()) specialsLeft = true;
    }
    // Tiles that hold up others go first, specials before all while some are left: a good first try is
    // usually a clearing order, and the specials come out early as the greedy steps would take them.
    auto rank = [&](int i) {
      return (specialsLeft && m_state.Tile(i)->GetIsSpecial() ? 1000 : 0) + m_state.Weight(i) * 8 +
             m_state.Tile(i)->GetLevel();
    };
    std::stable_sort(free.begin(), free.end(), [&](int a, int b) { return rank(a) > rank(b); });
    for (size_t x = 0; x < free.size(); ++x)
      for (size_t y = x + 1; y < free.size(); ++y) {
        int a = free[x], b = free[y];
        if (++m_spent > m_limit) return -1;
        if (!DEAL_BUILDER::fCanPair(m_state.Tile(a), m_state.Tile(b))) continue;
        m_state.Remove(a);
        m_state.Remove(b);
        m_pairs.push_back(a);
        m_pairs.push_back(b);
        int found = Step();
        if (found == 1) return 1;
        m_pairs.resize(m_pairs.size() - 2);
        m_state.Restore(a);
        m_state.Restore(b);
        if (found < 0) return -1;
      }
    m_dead.insert(key);
    return 0;
  }

  FREE_STATE& m_state;
  long m_limit;
  int m_goal = 0;
  long m_spent = 0;
  std::vector<int> m_pairs;
  std::vector<std::vector<int>> m_free;  // the free tiles of each depth, kept to save allocations
  std::unordered_set<uint64_t> m_dead;
};

}  // namespace

DEAL_BUILDER::DEAL_BUILDER(SUIT_FLAGS& suits, RANDOM random) : m_suits(suits), m_random(std::move(random)) {}

bool DEAL_BUILDER::fCanPair(const MAHJONG_CHIP* a, const MAHJONG_CHIP* b) {
  // Two tiles at one place and layer never match, whatever their faces.
  return a != b && !(*a == *b) && (!a->GetIsFixed() || !b->GetIsFixed() || a->IsPairFor(b));
}

bool DEAL_BUILDER::build_path_checktilesdistance(const MAHJONG_CHIP* a, const MAHJONG_CHIP* b, int distance) {
  double dx = double(a->GetPos().x) - b->GetPos().x;
  double dy = double(a->GetPos().y) - b->GetPos().y;
  return std::sqrt(dx * dx + dy * dy) > distance;
}

bool DEAL_BUILDER::fSuitAllows(int type) const {
  if (std::all_of(m_suits.begin(), m_suits.end(), [](bool on) { return on; })) return true;
  int group = fSuitGroupOf(type);
  return group >= 0 && m_suits[group];
}

int DEAL_BUILDER::AssignTwoTiles(MAHJONG_CHIP* a, MAHJONG_CHIP* b) {
  if (std::none_of(m_suits.begin(), m_suits.end(), [](bool on) { return on; })) m_suits[SUIT_BAMBOO] = true;
  int faceA, faceB;
  if (a->GetIsFixed() && b->GetIsFixed()) {
    // Both keep their faces: a fixed tile keeps the face its level gave it.
    return a->IsPairFor(b) ? 0 : -1;
  }
  if (a->GetIsFixed() || b->GetIsFixed()) {
    faceA = faceB = a->GetIsFixed() ? a->GetType() : b->GetType();
  } else {
    int t = -1;
    while (t < 0) {
      t = m_random(0, CHIP_TYPE_COUNT);
      if (!fSuitAllows(t)) {
        t = -1;
        continue;
      }
      if (tilescounter[t] > 1) {
        t = -1;
        for (int i = 0; i < CHIP_TYPE_COUNT && t < 0; ++i)
          if (tilescounter[i] <= 1 && fSuitAllows(i)) t = i;
        if (t < 0) fClearCounters();
      }
    }
    ++tilescounter[t];
    faceA = faceB = t;
  }
  // A pair of a group of four shows two different members; a fixed tile keeps its own.
  int group = fSuitGroupOf(faceA);
  if (group == SUIT_FLOWERS || group == SUIT_SEASONS) {
    int first = group == SUIT_FLOWERS ? CHIP_SEASON_FIRST : CHIP_FLOWER_FIRST;
    int& redrawn = a->GetIsFixed() ? faceB : faceA;
    int kept = a->GetIsFixed() ? faceA : faceB;
    do redrawn = m_random(first, first + 4);
    while (redrawn == kept);
  }
  a->SetType(faceA);
  b->SetType(faceB);
  return 0;
}

void DEAL_BUILDER::fDealAnew(const std::vector<PAIR>& pairs) {
  std::vector<PAIR> loose;  // pairs the level fixed no face of
  for (const PAIR& p : pairs)
    if (!p.first->GetIsFixed() && !p.second->GetIsFixed()) loose.push_back(p);
  if (fSwapFaces(loose)) return;
  if (!loose.empty()) return fRedrawFaces(loose[m_random(0, static_cast<int>(loose.size()))]);
  // Every pair holds a face the level fixed: the faces change places, each pair still a pair, so a board
  // whose every face is fixed (the tutorial's) changes too and still clears in the same order.
  fSwapFaces(pairs);
}

bool DEAL_BUILDER::fSwapFaces(const std::vector<PAIR>& pairs) {
  using FACES = std::pair<int, int>;
  auto faces = [](const PAIR& p) { return FACES(p.first->GetType(), p.second->GetType()); };
  std::vector<FACES> old, shuffled;
  for (const PAIR& p : pairs) old.push_back(faces(p));
  if (std::all_of(old.begin(), old.end(), [&](const FACES& f) { return f == old.front(); })) return false;
  shuffled = old;
  for (int i = static_cast<int>(shuffled.size()) - 1; i > 0; --i) std::swap(shuffled[i], shuffled[m_random(0, i + 1)]);
  if (shuffled == old) {
    // The draw put every face back: the first pair trades with the first that shows other faces.
    auto other = std::find_if(shuffled.begin(), shuffled.end(), [&](const FACES& f) { return f != old.front(); });
    std::swap(shuffled.front(), *other);
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    pairs[i].first->SetType(shuffled[i].first);
    pairs[i].second->SetType(shuffled[i].second);
  }
  return true;
}

void DEAL_BUILDER::fRedrawFaces(const PAIR& pair) {
  // Every choice AssignTwoTiles could make, but the faces the pair has; those within the supply first.
  using CHOICE = std::pair<int, int>;  // first tile's face, second tile's (the pair's type)
  std::vector<CHOICE> choices, supplied;
  const CHOICE old(pair.first->GetType(), pair.second->GetType());
  for (int t = 0; t < CHIP_TYPE_COUNT; ++t) {
    if (!fSuitAllows(t)) continue;
    const int group = fSuitGroupOf(t);
    const int first = group == SUIT_FLOWERS ? CHIP_SEASON_FIRST : CHIP_FLOWER_FIRST;
    std::vector<CHOICE> mine;
    if (group == SUIT_FLOWERS || group == SUIT_SEASONS) {
      for (int m = first; m < first + 4; ++m)
        if (m != t) mine.emplace_back(m, t);
    } else {
      mine.emplace_back(t, t);
    }
    for (const CHOICE& c : mine) {
      if (c == old) continue;
      choices.push_back(c);
      if (tilescounter[t] <= 1) supplied.push_back(c);
    }
  }
  const std::vector<CHOICE>& from = supplied.empty() ? choices : supplied;
  if (from.empty()) return;
  const CHOICE c = from[m_random(0, static_cast<int>(from.size()))];
  if (old.second >= 0 && tilescounter[old.second] > 0) --tilescounter[old.second];
  ++tilescounter[c.second];
  pair.first->SetType(c.first);
  pair.second->SetType(c.second);
}

bool DEAL_BUILDER::fScatterSpecials(const std::vector<MAHJONG_CHIP*>& tiles, int specsTotal,
                                    std::vector<MAHJONG_CHIP*>* candidatesOut) {
  std::vector<MAHJONG_CHIP*> candidates;
  for (MAHJONG_CHIP* tile : tiles)
    if (tile->GetIsSpecial()) candidates.push_back(tile);
  if (candidates.empty()) return true;
  if (candidatesOut) *candidatesOut = candidates;
  size_t keep = specsTotal != 0 ? static_cast<size_t>(std::max(specsTotal, 0)) : candidates.size();
  if (specsTotal < 0 || candidates.size() < keep) return false;
  for (size_t n = 0; n < keep; ++n)
    candidates.erase(candidates.begin() + m_random(0, static_cast<int>(candidates.size())));
  for (MAHJONG_CHIP* tile : candidates) tile->SetSpecial(false);
  return true;
}

DEAL_OUTCOME DEAL_BUILDER::Deal(const std::vector<MAHJONG_CHIP*>& tiles, const DEAL_SETTINGS& settings) {
  DEAL_OUTCOME outcome;
  outcome.tiles = tiles;
  if (!settings.reshuffle && !fScatterSpecials(tiles, settings.specsTotal, &outcome.specialCandidates)) {
    outcome.status = DEAL_STATUS::SPECIALS_SHORT;
    return outcome;
  }

  // Tiles in flight are gone from the board's point of view; every other tile, fixed ones too, stays in
  // the simulation: a fixed tile blocks its neighbours and imposes its face on its partner.
  std::vector<MAHJONG_CHIP*> live, flying;
  for (MAHJONG_CHIP* tile : tiles) (tile->GetIsDying() ? flying : live).push_back(tile);
  std::unordered_map<const MAHJONG_CHIP*, int> before;  // the faces the player saw
  for (MAHJONG_CHIP* tile : live) before[tile] = tile->GetType();
  for (MAHJONG_CHIP* tile : live) {
    int group = fSuitGroupOf(tile->GetType());
    if (!tile->GetIsFixed() || (group != SUIT_FLOWERS && group != SUIT_SEASONS)) continue;
    int first = group == SUIT_FLOWERS ? CHIP_SEASON_FIRST : CHIP_FLOWER_FIRST;
    tile->SetType(m_random(first, first + 4));  // members of a group of four are interchangeable
  }
  std::stable_sort(live.begin(), live.end(),
                   [](const MAHJONG_CHIP* a, const MAHJONG_CHIP* b) { return a->GetLevel() > b->GetLevel(); });

  FREE_STATE state(live, settings.width, settings.height);
  GREEDY_DEAL greedy(state, std::max(settings.tilesDistance, 0));
  int specialPairs = 0;
  std::vector<int> pairs;
  int leftover = -1;
  if (greedy.Run(&specialPairs)) {
    pairs = greedy.Pairs();
    leftover = greedy.Leftover();
  } else {
    outcome.bySearch = true;
    for (int i = 0; i < state.Size(); ++i) state.Restore(i);
    CLEARING_SEARCH search(state, settings.searchLimit);
    int found = search.Run();
    if (found == 1) {
      pairs = search.Pairs();
      for (int i = 0; i < state.Size(); ++i)
        if (state.Alive(i)) leftover = i;
      specialPairs = 0;
      for (size_t p = 0; p < pairs.size(); ++p)
        if (live[pairs[p]]->GetIsSpecial()) specialPairs = static_cast<int>(p / 2) + 1;
    } else {
      outcome.status = found == 0 ? DEAL_STATUS::NO_CLEARING_ORDER : DEAL_STATUS::SEARCH_LIMIT;
      // Hand out faces in pairs anyway so that every tile shows one; the caller decides what to do.
      for (size_t i = 0; i < live.size(); i += 2) {
        pairs.push_back(static_cast<int>(i));
        pairs.push_back(static_cast<int>(std::min(i + 1, live.size() - 1)));  // an odd last tile pairs with itself
      }
    }
  }

  std::vector<PAIR> dealt;
  for (size_t p = 0; p + 1 < pairs.size(); p += 2) {
    MAHJONG_CHIP* a = live[pairs[p]];
    MAHJONG_CHIP* b = live[pairs[p + 1]];
    AssignTwoTiles(a, b);
    outcome.order.push_back(a);
    if (b != a) {
      outcome.order.push_back(b);
      dealt.emplace_back(a, b);
    }
  }
  if (settings.reshuffle &&
      std::all_of(dealt.begin(), dealt.end(), [&](const PAIR& p) {
        return p.first->GetType() == before[p.first] && p.second->GetType() == before[p.second];
      }))
    fDealAnew(dealt);
  outcome.tiles = outcome.order;
  if (outcome.status != DEAL_STATUS::DEALT) {
    outcome.order.clear();
  } else if (leftover >= 0) {
    outcome.dropped = live[leftover];
  }
  outcome.tiles.insert(outcome.tiles.end(), flying.begin(), flying.end());
  if (!settings.reshuffle) outcome.plannedMoves = specialPairs;
  return outcome;
}

std::string fCheckClearingOrder(const std::vector<MAHJONG_CHIP*>& board, const std::vector<MAHJONG_CHIP*>& order,
                                int width, int height) {
  std::vector<MAHJONG_CHIP*> left;
  for (MAHJONG_CHIP* tile : board)
    if (!tile->GetIsDying()) left.push_back(tile);
  if (order.size() % 2) return "the order has an odd number of tiles";
  for (size_t p = 0; p < order.size(); p += 2) {
    MAHJONG_CHIP* a = order[p];
    MAHJONG_CHIP* b = order[p + 1];
    std::string pair = "pair " + std::to_string(p / 2 + 1);
    auto ia = std::find(left.begin(), left.end(), a);
    auto ib = std::find(left.begin(), left.end(), b);
    if (ia == left.end() || ib == left.end() || a == b) return pair + ": a tile is not on the board";
    if (!fChipFreeAmong(*a, left, width, height) || !fChipFreeAmong(*b, left, width, height))
      return pair + ": a tile is not free";
    if (!a->IsPairFor(b)) return pair + ": the faces do not match";
    left.erase(std::find(left.begin(), left.end(), a));
    left.erase(std::find(left.begin(), left.end(), b));
  }
  if (!left.empty()) return std::to_string(left.size()) + " tiles are left on the board";
  return "";
}
