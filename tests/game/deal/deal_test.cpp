#include <algorithm>
#include <map>
#include <pugixml.hpp>

#include "deal_fixture.h"
#include "game/MAHJONG_LAYOUT_LEVEL.h"

namespace {

// The places of a level file, in half-tile units.
std::vector<Place> fLevelPlaces(const char* file) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_file((std::string(QEL_TEST_SOURCE_DIR) + "/tests/game/deal/" + file).c_str()));
  LEVEL_FILE level = fReadLevelFile(document);
  EXPECT_EQ(level.error, "");
  std::vector<Place> places;
  for (const LEVEL_TILE& t : level.tiles) places.push_back({t.posx, t.posy, t.level});
  return places;
}

void fExpectClears(const std::vector<MAHJONG_CHIP*>& board, const DEAL_OUTCOME& outcome, const char* what) {
  EXPECT_EQ(outcome.status, DEAL_STATUS::DEALT) << what;
  EXPECT_EQ(fCheckClearingOrder(fAfterDeal(board, outcome), outcome.order, kW, kH), "") << what;
}

TEST(Deal, TwoTilesSideBySide) {
  Layout layout({{0, 0, 0}, {2, 0, 0}});
  Dealer dealer(1);
  DEAL_OUTCOME outcome = dealer.deal(layout.tiles);
  fExpectClears(layout.tiles, outcome, "two tiles");
  EXPECT_FALSE(outcome.bySearch);
  ASSERT_EQ(outcome.order.size(), 2u);
  EXPECT_TRUE(outcome.order[0]->IsPairFor(outcome.order[1]));
  EXPECT_GE(outcome.order[0]->GetType(), 0);
}

TEST(Deal, FixedTilesKeepTheirFaces) {
  Layout layout({{0, 0, 0, false, true, 3}, {2, 0, 0, false, true, 12},
                 {6, 0, 0, false, true, 3}, {8, 0, 0, false, true, 12}});
  Dealer dealer(2);
  DEAL_OUTCOME outcome = dealer.deal(layout.tiles);
  fExpectClears(layout.tiles, outcome, "all fixed");
  EXPECT_EQ(layout.tiles[0]->GetType(), 3);
  EXPECT_EQ(layout.tiles[1]->GetType(), 12);
  EXPECT_EQ(layout.tiles[2]->GetType(), 3);
  EXPECT_EQ(layout.tiles[3]->GetType(), 12);

  // One fixed tile gives its face to its partner.
  Layout mixed({{0, 0, 0, false, true, 20}, {4, 0, 0}});
  Dealer again(3);
  fExpectClears(mixed.tiles, again.deal(mixed.tiles), "one fixed");
  EXPECT_EQ(mixed.tiles[0]->GetType(), 20);
  EXPECT_EQ(mixed.tiles[1]->GetType(), 20);
}

TEST(Deal, SpecialTilesChosenFromTheMarked) {
  struct Case { int marked, specsTotal; DEAL_STATUS status; int kept; } cases[] = {
      {1, 1, DEAL_STATUS::DEALT, 1}, {1, 2, DEAL_STATUS::SPECIALS_SHORT, 1},
      {5, 0, DEAL_STATUS::DEALT, 5}, {5, 3, DEAL_STATUS::DEALT, 3},
  };
  for (const Case& c : cases) {
    std::vector<Place> places;
    for (int i = 0; i < 10; ++i) places.push_back({2.0 * i, 0, 0, i < c.marked});
    Layout layout(places);
    Dealer dealer(4);
    DEAL_OUTCOME outcome = dealer.deal(layout.tiles, false, c.specsTotal);
    EXPECT_EQ(outcome.status, c.status) << c.marked << "/" << c.specsTotal;
    EXPECT_EQ(std::count_if(layout.tiles.begin(), layout.tiles.end(), [](MAHJONG_CHIP* t) { return t->GetIsSpecial(); }),
              c.kept);
    if (c.status == DEAL_STATUS::SPECIALS_SHORT) {
      // Nothing dealt: the faces stay as the level gave them.
      for (MAHJONG_CHIP* t : layout.tiles) EXPECT_EQ(t->GetType(), -1);
      continue;
    }
    fExpectClears(layout.tiles, outcome, "specials");
    // The planned moves end with the pair that takes the last special tile.
    int last = 0;
    for (size_t i = 0; i < outcome.order.size(); ++i)
      if (outcome.order[i]->GetIsSpecial()) last = static_cast<int>(i / 2) + 1;
    EXPECT_EQ(outcome.plannedMoves, last);
  }
}

TEST(Deal, FacesComeFromTheEnabledGroupsTwoPairsEachBeforeARepeat) {
  std::vector<Place> places;
  for (int i = 0; i < 12; ++i) places.push_back({2.0 * i, 0, 0});
  Layout layout(places);
  Dealer dealer(5, {false, false, false, true, false, false, false});
  fExpectClears(layout.tiles, dealer.deal(layout.tiles), "dragons");
  std::map<int, int> faces;
  for (MAHJONG_CHIP* t : layout.tiles) ++faces[t->GetType()];
  // Six pairs over three faces: each exactly two pairs.
  EXPECT_EQ(faces, (std::map<int, int>{{27, 4}, {28, 4}, {29, 4}}));

  // No group at all: bamboo is turned on and stays on.
  Layout small({{0, 0, 0}, {2, 0, 0}});
  Dealer none(6, {false, false, false, false, false, false, false});
  none.deal(small.tiles);
  EXPECT_TRUE(none.suits[SUIT_BAMBOO]);
  EXPECT_GE(small.tiles[0]->GetType(), 18);
  EXPECT_LE(small.tiles[0]->GetType(), 26);
}

TEST(Deal, GroupOfFourPairShowsTwoMembers) {
  for (uint32_t seed = 1; seed < 40; ++seed) {
    Layout layout({{0, 0, 0}, {2, 0, 0}});
    Dealer dealer(seed, {false, false, false, false, false, true, false});
    dealer.deal(layout.tiles);
    int a = layout.tiles[0]->GetType(), b = layout.tiles[1]->GetType();
    EXPECT_TRUE(a >= 34 && a <= 37 && b >= 34 && b <= 37) << a << " " << b;
    EXPECT_NE(a, b);
  }
}

TEST(Deal, DistanceIsPreferredThenDropped) {
  // Four in a row: with a distance of 100 pixels the pairs are far apart while that is possible.
  Layout layout({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
  Dealer dealer(7);
  DEAL_OUTCOME outcome = dealer.deal(layout.tiles, false, 0, 100);
  fExpectClears(layout.tiles, outcome, "distance");
  EXPECT_FALSE(outcome.bySearch);
  EXPECT_TRUE(DEAL_BUILDER::build_path_checktilesdistance(outcome.order[0], outcome.order[1], 100));
}

TEST(Deal, OddLeftoverIsDropped) {
  // Three in a row, the middle one special: the ends pair and the middle is left over.
  Layout layout({{0, 0, 0}, {2, 0, 0, true}, {4, 0, 0}});
  Dealer dealer(8);
  DEAL_OUTCOME outcome = dealer.deal(layout.tiles);
  fExpectClears(layout.tiles, outcome, "three in a row");
  EXPECT_EQ(outcome.dropped, layout.tiles[1]);
  EXPECT_EQ(outcome.tiles.size(), 2u);
}

TEST(Deal, LayoutsWithoutAClearingOrderAreReported) {
  struct Case { const char* what; std::vector<Place> places; } cases[] = {
      {"special on an exact two-stack", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2, true}}},
      {"tower of four with a special at the bottom", {{0, 0, 0, true}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}},
      {"two fixed faces that never match", {{0, 0, 0, false, true, 1}, {4, 0, 0, false, true, 2}}},
  };
  for (const Case& c : cases) {
    Layout layout(c.places);
    ASSERT_FALSE(fSolvable(layout.tiles)) << c.what;
    Dealer dealer(9);
    DEAL_OUTCOME outcome = dealer.deal(layout.tiles);
    EXPECT_EQ(outcome.status, DEAL_STATUS::NO_CLEARING_ORDER) << c.what;
    EXPECT_TRUE(outcome.order.empty()) << c.what;
    EXPECT_EQ(outcome.tiles.size(), c.places.size()) << c.what;  // nothing lost
    for (MAHJONG_CHIP* t : layout.tiles) EXPECT_GE(t->GetType(), 0) << c.what;  // every tile shows a face
  }
}

TEST(Deal, TwoThreeStacksAndTwoLooseTilesNeedNoSearch) {
  // Going on after a pair at the next index would skip the tile that moved into place and strand a
  // stacked pair; the pass looks at that tile too and deals four clean pairs.
  Layout layout({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {6, 0, 0}, {6, 0, 1}, {6, 0, 2}, {12, 0, 0}, {16, 0, 0}});
  Dealer dealer(10);
  DEAL_OUTCOME outcome = dealer.deal(layout.tiles);
  fExpectClears(layout.tiles, outcome, "two stacks");
  EXPECT_FALSE(outcome.bySearch);
}

TEST(Deal, SearchFindsTheOrderTheGreedyStepsMiss) {
  // Eight tiles over three layers with half-step overlaps: the greedy steps pair the first free tiles
  // they meet and strand two; the search with backtracking finds an order.
  Layout layout({{6, 0, 2}, {1, 2, 1}, {3, 2, 0}, {2, 0, 1}, {3, 2, 1}, {2, 1, 2}, {1, 1, 2}, {5, 1, 2}});
  ASSERT_TRUE(fSolvable(layout.tiles));
  Dealer dealer(1);
  DEAL_OUTCOME outcome = dealer.deal(layout.tiles);
  EXPECT_TRUE(outcome.bySearch);
  fExpectClears(layout.tiles, outcome, "stranding layout");
}

TEST(Deal, ReshuffleKeepsFixedTilesInTheSimulation) {
  // F (fixed) holds A on the left and B on the right: A cannot go before F or B.
  Layout layout({{0, 0, 0, false, true, 5}, {2, 0, 0}, {4, 0, 0}, {10, 0, 0, false, true, 5}});
  Dealer dealer(12);
  for (int round = 0; round < 5; ++round) {
    DEAL_OUTCOME outcome = dealer.deal(layout.tiles, true);
    fExpectClears(layout.tiles, outcome, "reshuffle with fixed tiles");
    EXPECT_EQ(layout.tiles[0]->GetType(), 5);
    EXPECT_EQ(layout.tiles[3]->GetType(), 5);
  }
}

TEST(Deal, ReshuffleNeverGivesBackTheFacesItStartedFrom) {
  // Boards with few arrangements, where a fresh draw often gives every tile its face again.
  const SUIT_FLAGS dragons = {false, false, false, true, false, false, false};
  const SUIT_FLAGS flowers = {false, false, false, false, false, true, false};
  struct CASE {
    const char* what;
    std::vector<Place> places;
    SUIT_FLAGS suits;
    bool fixedStay;  // the fixed faces keep their tiles: something else can change
  };
  const CASE cases[] = {
      {"one pair, three faces", {{0, 0, 0}, {2, 0, 0}}, dragons, true},
      {"two pairs, three faces", {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}, dragons, true},
      {"one pair of a group of four", {{0, 0, 0}, {4, 0, 0}}, flowers, true},
      {"a fixed pair and a loose pair", {{0, 0, 0, false, true, 5}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0, false, true, 5}},
       dragons, true},
      {"every face fixed, as on the tutorial's board",
       {{0, 0, 0, false, true, 3}, {2, 0, 0, false, true, 12}, {4, 0, 0, false, true, 12}, {6, 0, 0, false, true, 3},
        {2, 0, 1, false, true, 28}, {4, 0, 1, false, true, 28}},
       dragons, false},
  };
  for (const CASE& c : cases) {
    Layout layout(c.places);
    Dealer dealer(21, c.suits);
    fExpectClears(layout.tiles, dealer.deal(layout.tiles), c.what);
    std::map<int, int> fixedFaces;
    for (const Place& p : c.places)
      if (p.fixed) ++fixedFaces[p.type];
    for (int round = 0; round < 40; ++round) {
      std::vector<int> before;
      for (MAHJONG_CHIP* t : layout.tiles) before.push_back(t->GetType());
      fExpectClears(layout.tiles, dealer.deal(layout.tiles, true), c.what);
      std::vector<int> after;
      std::map<int, int> fixedNow;
      for (MAHJONG_CHIP* t : layout.tiles) {
        after.push_back(t->GetType());
        if (t->GetIsFixed()) ++fixedNow[t->GetType()];
      }
      if (after == before) {
        ADD_FAILURE() << c.what << ": shuffle " << round + 1 << " gave back the faces it started from";
        break;
      }
      EXPECT_EQ(fixedNow, fixedFaces) << c.what << ": the fixed faces are all still there";
      for (size_t i = 0; i < c.places.size(); ++i) {
        if (c.fixedStay && c.places[i].fixed) {
          EXPECT_EQ(after[i], c.places[i].type) << c.what;
        }
      }
    }
  }
}

TEST(Deal, ReshuffleOfFacesThatCannotChangeKeepsThem) {
  // Every face fixed and all the same: no other arrangement exists.
  Layout layout({{0, 0, 0, false, true, 5}, {2, 0, 0, false, true, 5}, {4, 0, 0, false, true, 5},
                 {6, 0, 0, false, true, 5}});
  Dealer dealer(22);
  fExpectClears(layout.tiles, dealer.deal(layout.tiles, true), "four fixed fives");
  for (MAHJONG_CHIP* t : layout.tiles) EXPECT_EQ(t->GetType(), 5);
}

TEST(Deal, ReshuffleLeavesFlyingTilesOut) {
  Layout layout({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {8, 0, 0}, {0, 0, 1}});
  layout.tiles[4]->SetType(17);
  layout.tiles[4]->StartKillTile();  // in flight: it no longer covers the tile below
  Dealer dealer(13);
  DEAL_OUTCOME outcome = dealer.deal(layout.tiles, true);
  fExpectClears(layout.tiles, outcome, "flying tile");
  EXPECT_EQ(std::count(outcome.order.begin(), outcome.order.end(), layout.tiles[4]), 0);
  EXPECT_EQ(std::count(outcome.tiles.begin(), outcome.tiles.end(), layout.tiles[4]), 1);  // still drawn
  EXPECT_EQ(layout.tiles[4]->GetType(), 17);
}

TEST(Deal, LargeLayoutsOverManySeeds) {
  // The last one needs the search: the greedy steps strand tiles on it.
  for (const char* file : {"classic144.xml", "large288.xml", "stranding98.xml"}) {
    Layout layout(fLevelPlaces(file));
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      for (MAHJONG_CHIP* t : layout.tiles) t->SetType(-1);
      Dealer dealer(seed);
      DEAL_OUTCOME outcome = dealer.deal(layout.tiles);
      fExpectClears(layout.tiles, outcome, file);
      EXPECT_EQ(outcome.order.size(), layout.tiles.size()) << file;
      EXPECT_EQ(outcome.bySearch, std::string(file) == "stranding98.xml") << file;
    }
  }
}

}  // namespace
