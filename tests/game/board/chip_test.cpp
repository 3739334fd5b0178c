#include "board_fixture.h"

namespace {

// The group a face belongs to for matching: its own number, or one of the two groups of four.
int fMatchGroup(int type) {
  if (type >= 34 && type <= 37) return 100;
  if (type >= 38 && type <= 41) return 200;
  return type;
}

TEST(ChipMatching, EveryFaceAgainstEveryFace) {
  Tiles tiles;
  MAHJONG_CHIP* a = tiles.add(100, 100);
  MAHJONG_CHIP* b = tiles.add(200, 100);
  int pairs = 0;
  for (int ta = 0; ta < 42; ++ta)
    for (int tb = 0; tb < 42; ++tb) {
      a->SetType(ta);
      b->SetType(tb);
      bool expected = fMatchGroup(ta) == fMatchGroup(tb);
      EXPECT_EQ(a->IsPairFor(b), expected) << ta << " with " << tb;
      EXPECT_EQ(b->IsPairFor(a), expected) << tb << " with " << ta;
      pairs += expected;
    }
  // 34 faces that pair only with themselves, and two groups of four where all 16 combinations pair.
  EXPECT_EQ(pairs, 34 + 16 + 16);
}

TEST(ChipMatching, GroupsAndSpecialCases) {
  Tiles tiles;
  MAHJONG_CHIP* a = tiles.add(100, 100);
  MAHJONG_CHIP* b = tiles.add(200, 100);
  struct Case { int ta, tb; bool pair; } cases[] = {
      {34, 37, true}, {37, 38, false}, {38, 41, true}, {33, 34, false}, {-1, -1, true}, {-1, 0, false}, {26, 27, false}};
  for (const Case& c : cases) {
    a->SetType(c.ta);
    b->SetType(c.tb);
    EXPECT_EQ(a->IsPairFor(b), c.pair) << c.ta << " with " << c.tb;
  }
  EXPECT_TRUE(a->IsSeason() == false && b->IsFlower() == false);
  a->SetType(35);
  EXPECT_TRUE(a->IsSeason());
  a->SetType(40);
  EXPECT_TRUE(a->IsFlower());

  // Never itself, never a tile at the same place and layer; another layer at the same place pairs.
  a->SetType(5);
  EXPECT_FALSE(a->IsPairFor(a));
  EXPECT_FALSE(a->IsPairFor(nullptr));
  MAHJONG_CHIP* twin = tiles.add(100, 100, 0, 5);
  EXPECT_FALSE(a->IsPairFor(twin));
  MAHJONG_CHIP* above = tiles.add(100, 100, 1, 5);
  EXPECT_TRUE(a->IsPairFor(above));
}

TEST(Chip, ConstructionAndKill) {
  MAHJONG_CHIP chip(nullptr, QEL::QS_VECTOR2(10, 20), 2, true, false);
  EXPECT_EQ(chip.GetType(), -1);
  EXPECT_TRUE(chip.IsFree());
  EXPECT_FALSE(chip.GetIsFixed());
  EXPECT_TRUE(chip.GetIsBonus());
  EXPECT_FALSE(chip.GetIsSpecial());
  EXPECT_EQ(chip.GetLevel(), 2);

  chip.SetPos(30, 40);
  chip.StartKillTile();
  EXPECT_TRUE(chip.GetIsDying());
  EXPECT_FALSE(chip.IsFree());  // a flying tile is never free, whatever its flag says
  EXPECT_TRUE(chip.GetFreeFlag());
  EXPECT_FLOAT_EQ(chip.GetBoardPlace().x, 30);

  // The second call changes nothing: the flight keeps its start and its time.
  chip.SetFlightTime(0.25f);
  chip.SetPos(99, 99);
  chip.StartKillTile();
  EXPECT_FLOAT_EQ(chip.GetFlightTime(), 0.25f);
  EXPECT_FLOAT_EQ(chip.GetBoardPlace().x, 30);
}

TEST(Chip, HighlightFadesAndStops) {
  MAHJONG_CHIP chip(nullptr, QEL::QS_VECTOR2(0, 0), 0, false, false);
  chip.StartHighLightRobot(200, 1.0f);
  std::vector<int> alphas;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(chip.Update(0.25f), 0);
    alphas.push_back(chip.GetHighLightAlpha());
  }
  EXPECT_EQ(alphas, (std::vector<int>{50, 100, 150, 200, 200}));
  EXPECT_FALSE(chip.IsHighLightRunning());  // one update past the end, and it has stopped
  chip.StartHighLightRobot(0, 0.5f);
  EXPECT_TRUE(chip.IsHighLightRunning());
  chip.Update(0.25f);
  EXPECT_EQ(chip.GetHighLightAlpha(), 100);
}

TEST(Chip, BodyRectangleIncludesItsEdges) {
  GeometryScope geometry(48, 64, 4, 5);
  MAHJONG_CHIP chip(nullptr, QEL::QS_VECTOR2(100, 100), 1, false, false);
  // Body at (104, 95): left 104 - 24 = 80, top 95 - 32 = 63; the face one layer further at (108, 90).
  EXPECT_FLOAT_EQ(chip.GetBodyPos().x, 104);
  EXPECT_FLOAT_EQ(chip.GetBodyPos().y, 95);
  EXPECT_FLOAT_EQ(chip.GetFacePos().x, 108);
  EXPECT_FLOAT_EQ(chip.GetFacePos().y, 90);
  struct Case { float x, y; bool on; } cases[] = {
      {80, 63, true}, {128, 127, true}, {79.9f, 63, false}, {80, 62.9f, false}, {128.1f, 100, false}, {100, 127.1f, false}};
  for (const Case& c : cases) EXPECT_EQ(chip.IsPointOnChip(QEL::QS_VECTOR2(c.x, c.y)), c.on) << c.x << "," << c.y;
}

}  // namespace
