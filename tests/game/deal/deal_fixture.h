#pragma once
// Layouts for the deal tests: tiles placed in half-tile units on the 48 x 64 grid (x = 24 * posx,
// y = 32 * posy), an independent exhaustive solver, and a replay of a dealing order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "_src/QTIMER.h"
#include "game/DEAL_BUILDER.h"
#include "game/MAHJONG_CHIP.h"

constexpr int kW = 48, kH = 64;

struct Place {
  double posx, posy;
  int layer;
  bool special = false;
  bool fixed = false;
  int type = 0;
};

struct Layout {
  std::vector<std::unique_ptr<MAHJONG_CHIP>> owned;
  std::vector<MAHJONG_CHIP*> tiles;

  Layout() = default;
  explicit Layout(const std::vector<Place>& places) {
    for (const Place& p : places) add(p);
  }
  MAHJONG_CHIP* add(const Place& p) {
    owned.push_back(std::make_unique<MAHJONG_CHIP>(
        nullptr, QEL::QS_VECTOR2(float(24 * p.posx), float(32 * p.posy)), p.layer, false, p.special));
    owned.back()->SetFixed(p.fixed);
    owned.back()->SetType(p.fixed ? p.type : CHIP_NO_TYPE);
    tiles.push_back(owned.back().get());
    return tiles.back();
  }
  std::vector<MAHJONG_CHIP*> live() const {
    std::vector<MAHJONG_CHIP*> out;
    for (MAHJONG_CHIP* t : tiles)
      if (!t->GetIsDying()) out.push_back(t);
    return out;
  }
};

// Whether the live tiles can be cleared down to at most one (odd counts leave one), trying every pair
// of free tiles that may be dealt as a pair (never two at one place and layer). Written apart from the builder: bit sets, the plain free
// rule over the tiles still there, and its own test of two fixed faces.
inline bool fSolvable(const std::vector<MAHJONG_CHIP*>& tiles) {
  const int n = static_cast<int>(tiles.size());
  if (n > 30) ADD_FAILURE() << "the solver is meant for small layouts";
  std::unordered_set<uint32_t> dead;
  std::function<bool(uint32_t)> solve = [&](uint32_t alive) -> bool {
    int count = __builtin_popcount(alive);
    if (count <= n % 2) return true;
    if (dead.count(alive)) return false;
    std::vector<MAHJONG_CHIP*> left;
    for (int i = 0; i < n; ++i)
      if (alive >> i & 1) left.push_back(tiles[i]);
    std::vector<int> free;
    for (int i = 0; i < n; ++i)
      if ((alive >> i & 1) && fChipFreeAmong(*tiles[i], left, kW, kH)) free.push_back(i);
    for (size_t a = 0; a < free.size(); ++a)
      for (size_t b = a + 1; b < free.size(); ++b) {
        MAHJONG_CHIP* x = tiles[free[a]];
        MAHJONG_CHIP* y = tiles[free[b]];
        if (*x == *y || (x->GetIsFixed() && y->GetIsFixed() && !x->IsPairFor(y))) continue;
        if (solve(alive & ~(1u << free[a]) & ~(1u << free[b]))) return true;
      }
    dead.insert(alive);
    return false;
  };
  return solve(n == 32 ? ~0u : (1u << n) - 1);
}

// A builder drawing from a seeded engine generator.
struct Dealer {
  QEL::QC_RANDOM random;
  SUIT_FLAGS suits;
  DEAL_BUILDER builder;
  explicit Dealer(uint32_t seed, SUIT_FLAGS s = {true, true, true, true, true, true, true})
      : random(seed), suits(s), builder(suits, [this](int a, int b) { return random.fRandomI(a, b); }) {
    DEAL_BUILDER::fClearCounters();
  }
  DEAL_OUTCOME deal(const std::vector<MAHJONG_CHIP*>& tiles, bool reshuffle = false, int specsTotal = 0,
                    int distance = 0) {
    DEAL_SETTINGS settings;
    settings.reshuffle = reshuffle;
    settings.specsTotal = specsTotal;
    settings.tilesDistance = distance;
    settings.width = kW;
    settings.height = kH;
    return builder.Deal(tiles, settings);
  }
};

// The tiles the board keeps after a deal: all but the dropped one.
inline std::vector<MAHJONG_CHIP*> fAfterDeal(const std::vector<MAHJONG_CHIP*>& tiles, const DEAL_OUTCOME& outcome) {
  std::vector<MAHJONG_CHIP*> out;
  for (MAHJONG_CHIP* t : tiles)
    if (t != outcome.dropped) out.push_back(t);
  return out;
}
