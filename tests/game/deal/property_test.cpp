// Over thousands of generated layouts and seeds: every layout that can be cleared gets a deal that can
// be cleared, every one that cannot is reported, and the same holds for every reshuffle after random
// legal removals.
#include <random>

#include "deal_fixture.h"

namespace {

using Rng = std::mt19937;

int fPick(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

// Towers of random height side by side, some rows apart.
std::vector<Place> fStacks(Rng& rng) {
  std::vector<Place> places;
  int columns = fPick(rng, 2, 6);
  for (int c = 0; c < columns; ++c) {
    int height = fPick(rng, 1, 4), gap = fPick(rng, 0, 1);
    for (int l = 0; l < height; ++l) places.push_back({2.0 * c + 2 * gap * c, 0, l});
  }
  return places;
}

// A row with shorter rows stacked on it, each on the half step or the whole step.
std::vector<Place> fPyramid(Rng& rng) {
  std::vector<Place> places;
  int base = fPick(rng, 3, 7);
  double start = 0;
  for (int l = 0; base > 0 && places.size() < 16; ++l) {
    for (int k = 0; k < base; ++k) places.push_back({start + 2 * k, 0, l});
    bool half = fPick(rng, 0, 1);
    start += half ? 1 : 2;
    base -= half ? 1 : 2;
  }
  return places;
}

// Two towers joined by a tile on the half step between them, and loose tiles.
std::vector<Place> fBridge(Rng& rng) {
  std::vector<Place> places;
  int height = fPick(rng, 1, 3);
  for (int l = 0; l < height; ++l) places.push_back({0, 0, l}), places.push_back({2, 0, l});
  places.push_back({1, 0, height});
  for (int k = fPick(rng, 0, 4); k > 0; --k) places.push_back({4.0 + 2 * k, double(fPick(rng, 0, 2)), 0});
  return places;
}

// Tiles scattered over a small area on the half-tile grid, on up to three layers (floating tiles too).
std::vector<Place> fScatter(Rng& rng) {
  std::vector<Place> places;
  int count = fPick(rng, 2, 14);
  for (int tries = 0; static_cast<int>(places.size()) < count && tries < 200; ++tries) {
    Place p{double(fPick(rng, 0, 8)), double(fPick(rng, 0, 4)), fPick(rng, 0, 2)};
    bool taken = false;
    for (const Place& q : places) taken |= q.posx == p.posx && q.posy == p.posy && q.layer == p.layer;
    if (!taken) places.push_back(p);
  }
  return places;
}

// Marks some tiles special and fixes a few with faces from a small set, so fixed pairs both match and clash.
void fDecorate(Rng& rng, std::vector<Place>& places, int* specsTotal) {
  int marked = 0;
  for (Place& p : places) {
    if (fPick(rng, 0, 5) == 0) p.special = true, ++marked;
    if (fPick(rng, 0, 7) == 0) p.fixed = true, p.type = fPick(rng, 0, 3) == 0 ? 35 + fPick(rng, 0, 1) : fPick(rng, 0, 1);
  }
  *specsTotal = marked ? fPick(rng, 0, marked) : 0;
}

// Removes up to `pairs` random pairs of free matching tiles from a dealt board: some fly, some are gone.
void fPlaySome(Rng& rng, std::vector<MAHJONG_CHIP*>& board, int pairs) {
  for (int n = 0; n < pairs; ++n) {
    std::vector<MAHJONG_CHIP*> live, free;
    for (MAHJONG_CHIP* t : board)
      if (!t->GetIsDying()) live.push_back(t);
    for (MAHJONG_CHIP* t : live)
      if (fChipFreeAmong(*t, live, kW, kH)) free.push_back(t);
    std::vector<std::pair<MAHJONG_CHIP*, MAHJONG_CHIP*>> moves;
    for (size_t a = 0; a < free.size(); ++a)
      for (size_t b = a + 1; b < free.size(); ++b)
        if (free[a]->IsPairFor(free[b])) moves.push_back({free[a], free[b]});
    if (moves.empty()) return;
    auto [a, b] = moves[fPick(rng, 0, static_cast<int>(moves.size()) - 1)];
    if (fPick(rng, 0, 1)) {
      a->StartKillTile();
      b->StartKillTile();
    } else {
      std::erase(board, a);
      std::erase(board, b);
    }
  }
}

TEST(DealProperty, EveryClearableLayoutGetsAClearableDealAndReshuffle) {
  using GENERATOR = std::vector<Place> (*)(Rng&);
  const GENERATOR generators[] = {fStacks, fPyramid, fBridge, fScatter};
  int clearable = 0, refused = 0, searched = 0, reshuffles = 0;
  for (uint32_t n = 0; n < 4000; ++n) {
    Rng rng(n);
    std::vector<Place> places = generators[n % 4](rng);
    int specsTotal = 0;
    fDecorate(rng, places, &specsTotal);
    Layout layout(places);
    const bool solvable = fSolvable(layout.tiles);
    Dealer dealer(n + 1);
    DEAL_OUTCOME outcome = dealer.deal(layout.tiles, false, specsTotal);
    searched += outcome.bySearch;
    if (!solvable) {
      ++refused;
      EXPECT_EQ(outcome.status, DEAL_STATUS::NO_CLEARING_ORDER) << "layout " << n;
      continue;
    }
    ++clearable;
    ASSERT_EQ(outcome.status, DEAL_STATUS::DEALT) << "layout " << n;
    std::vector<MAHJONG_CHIP*> board = fAfterDeal(layout.tiles, outcome);
    ASSERT_EQ(fCheckClearingOrder(board, outcome.order, kW, kH), "") << "layout " << n;
    EXPECT_EQ(outcome.dropped != nullptr, layout.tiles.size() % 2 == 1) << "layout " << n;

    // Play a little, then shuffle what is left.
    fPlaySome(rng, board, fPick(rng, 0, static_cast<int>(board.size()) / 2));
    std::vector<MAHJONG_CHIP*> live;
    for (MAHJONG_CHIP* t : board)
      if (!t->GetIsDying()) live.push_back(t);
    const bool stillSolvable = fSolvable(live);
    DEAL_OUTCOME shuffled = dealer.deal(board, true);
    ++reshuffles;
    if (!stillSolvable) {
      EXPECT_EQ(shuffled.status, DEAL_STATUS::NO_CLEARING_ORDER) << "reshuffle of layout " << n;
      continue;
    }
    ASSERT_EQ(shuffled.status, DEAL_STATUS::DEALT) << "reshuffle of layout " << n;
    EXPECT_EQ(fCheckClearingOrder(fAfterDeal(board, shuffled), shuffled.order, kW, kH), "") << "reshuffle of layout " << n;
  }
  // The generators must give both kinds, and the search must have been needed now and then.
  EXPECT_GT(clearable, 1000);
  EXPECT_GT(refused, 100);
  EXPECT_GT(searched, 10);
  std::printf("%d clearable, %d without an order, %d searched, %d reshuffles\n", clearable, refused, searched, reshuffles);
}

}  // namespace
