// Trophies through the manager on the harness: every trophy by its own condition and board event, one
// award per call with the lowest missing tier first, the box that stores the award when confirmed, the
// progress query, and the trophies screen's cards, pages and arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/GAME_MENU.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_SOUNDS.h"
#include "manager_fixture.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"

using game_test::GameHarness;

namespace {

constexpr int XP_CHANGED = MAHJONG_GAME_MANAGER::TROPHY_EVENT_XP_CHANGED;
constexpr int PAIR = LAYOUT_EVENT_PAIR_REMOVED;
constexpr int SHUFFLE = LAYOUT_EVENT_SHUFFLE_USED;
constexpr int WON = LAYOUT_EVENT_LEVEL_WON;
// Every code level play and the side panel pass, and a few no one passes.
const int ALL_CODES[] = {0, -1, XP_CHANGED, PAIR, SHUFFLE, LAYOUT_EVENT_DARKEN_TOGGLED, WON, LAYOUT_EVENT_NO_MOVES,
                         LAYOUT_EVENT_NO_MOVES_SHUFFLE_LEFT, LAYOUT_EVENT_BOARD_EMPTY};
// Experience the packs 1 to 6 need.
constexpr int PACK_XP[] = {0, 100, 250, 500, 1000, 2000};

std::string definitions() {
  std::string xml = "<other id=\"1\" pic=\"wrong.png\"/>";
  for (int id = 1; id <= 26; ++id)
    xml += "<trophy id=\"" + std::to_string(id) + "\" pic=\"trophy" + std::to_string(id) + ".png\" title=\"title" +
           std::to_string(id) + "\"/>";
  return xml;
}

// A font description with every printable letter 8 x 8, as the harness's test font.
std::string bigFont() {
  std::string xml = "<font><common lineHeight=\"16\"/><chars>";
  for (int code = 32; code < 127; ++code)
    xml += "<char id=\"" + std::to_string(code) + "\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" xoffset=\"0\" yoffset=\"0\"/>";
  return xml + "</chars></font>";
}

class Trophies : public game_test::ManagerFixture {
 public:
  void SetUp() override {
    writeFiles();
    startManager();
    for (const int xp : PACK_XP) {
      m->pack_buttons.push_back(new MAHJONG_GAME_MANAGER::PACK_BTN());
      m->pack_buttons.back()->xpThreshold = xp;
    }
    m->right_arrow_picture = game.game()->fResGetImage("RightPoint_smoll.png");
    m->left_arrow_picture = game.game()->fResGetImage("LeftPoint_smoll.png");
    m->browse_slide_time = 0.2f;
  }

  void writeFiles(bool withBigFont = true, bool withDefinitions = true) {
    std::vector<std::pair<std::string, std::string>> strings = {
        {"page", "Page"}, {"trophies_name", "Trophies"}, {"title2", "Second"}, {"tr2", "Two"}, {"tr1", "One"}};
    if (withBigFont) {
      strings.push_back({"big_font_fnt", "big.fnt"});
      strings.push_back({"big_font_png", "big_0.png"});
      game.write("big.fnt", bigFont());
      game.write("big_0.png", GameHarness::png(8, 8));
    }
    game.write("strings.xml", game_test::stringsTable(strings));
    if (withDefinitions) game.write("trophies.xml", definitions());
    for (const int id : {2, 9, 26}) game.write("trophy" + std::to_string(id) + ".png", GameHarness::png(60, 80));
    game.write("concealed.png", GameHarness::png(50, 50));
    game.write("shelf.png", GameHarness::png(100, 20));
    game.write("RightPoint_smoll.png", GameHarness::png(200, 40));
    game.write("LeftPoint_smoll.png", GameHarness::png(250, 40));
  }

  PLAYER_PROFILE& player() { return *m->profile; }

  // A player with nothing done, outside a level.
  void reset() {
    PLAYER_PROFILE& p = player();
    p.totalscore = p.totaltilesremoved = p.totalbonusused = 0;
    p.XP = 0;
    p.trophies.clear();
    for (auto& results : p.levels) std::fill(std::begin(results), std::end(results), -1);
    delete m->board;
    m->board = nullptr;
    m->pack = m->level = 1;
  }

  void openLevel(int pack, int level) {
    delete m->board;
    m->board = new MAHJONG_LAYOUT("1", m->profile, false, nullptr, nullptr);
    m->board->StartGame(pack, level);
    m->pack = pack;
    m->level = level;
  }

  // The first n levels in pack order at three stars, the others never completed.
  void threeStars(int n) {
    for (int i = 0; i < PLAYER_PROFILE::PACKS * PLAYER_PROFILE::LEVELS_PER_PACK; ++i)
      player().levels[i / 20][i % 20] = i < n ? 3 : -1;
  }

  int announced() const { return m->trophy_card ? m->trophy_card->id : 0; }
  bool boxShown() const { return m->trophy_box && m->trophy_box->fIsShowOK(); }

  // Lets the box slide in, then confirms it with Enter.
  void confirm() {
    game.step(20);
    ASSERT_TRUE(boxShown());
    game.pressKey(QEL::QVK_RETURN);
    ASSERT_TRUE(game.runUntil([&] { return !boxShown(); }, 50));
  }
};

struct AWARD {
  int id;
  int code;
  // Sets up the state just short of the condition (false) or meeting it (true).
  std::function<void(Trophies&, bool)> setup;
};

TEST_F(Trophies, EachTrophyIsAwardedByItsOwnConditionOnItsOwnCode) {
  const auto score = [](int below, int at) {
    return [=](Trophies& t, bool meet) { t.player().totalscore = meet ? at : below; };
  };
  const auto experience = [](int pack) {
    return [=](Trophies& t, bool meet) { t.player().XP = static_cast<float>(PACK_XP[pack - 1]) - (meet ? 0 : 0.5f); };
  };
  const auto packWon = [](int pack) { return [=](Trophies& t, bool meet) { t.openLevel(pack, meet ? 20 : 19); }; };
  const auto tiles = [](int below) {
    return [=](Trophies& t, bool meet) { t.player().totaltilesremoved = below + meet; };
  };
  const auto bonuses = [](int below) { return [=](Trophies& t, bool meet) { t.player().totalbonusused = below + meet; }; };
  const auto multiplier = [](int exact) {
    return [=](Trophies& t, bool meet) {
      t.openLevel(2, 3);
      t.m->board->GetHud()->MultiplierSet(meet ? exact : exact + 1);
    };
  };
  const auto stars = [](int below) {
    return [=](Trophies& t, bool meet) {
      t.openLevel(1, 5);  // the fifth level of the first pack is among those with three stars
      t.threeStars(below + meet);
    };
  };
  const AWARD awards[] = {
      {1, PAIR, score(99999, 100000)},     {2, PAIR, score(499999, 500000)},    {3, PAIR, score(999999, 1000000)},
      {4, XP_CHANGED, experience(2)},      {5, XP_CHANGED, experience(3)},      {6, XP_CHANGED, experience(4)},
      {7, XP_CHANGED, experience(5)},      {8, XP_CHANGED, experience(6)},      {9, WON, packWon(1)},
      {10, WON, packWon(2)},               {11, WON, packWon(3)},               {12, WON, packWon(4)},
      {13, WON, packWon(5)},               {14, WON, packWon(6)},               {15, PAIR, tiles(999)},
      {16, PAIR, tiles(4999)},             {17, PAIR, tiles(9999)},             {18, SHUFFLE, bonuses(49)},
      {19, SHUFFLE, bonuses(99)},          {20, SHUFFLE, bonuses(249)},         {21, PAIR, multiplier(5)},
      {22, PAIR, multiplier(10)},          {23, PAIR, multiplier(15)},          {24, WON, stars(29)},
      {25, WON, stars(59)},                {26, WON, stars(119)},
  };
  // The lowest tier of each award's family: the tiers below the award are owned.
  const int lowest[] = {0, 1, 1, 1, 4, 4, 4, 4, 4, 9, 10, 11, 12, 13, 14, 15, 15, 15, 18, 18, 18, 21, 21, 21, 24, 24, 24};
  for (const AWARD& award : awards) {
    SCOPED_TRACE("trophy " + std::to_string(award.id));
    reset();
    for (int owned = lowest[award.id]; owned < award.id; ++owned) player().trophies.push_back(owned);
    award.setup(*this, false);
    for (const int code : ALL_CODES) EXPECT_FALSE(m->CheckTrophiesReal(code)) << "code " << code;
    award.setup(*this, true);
    for (const int code : ALL_CODES) {
      if (code != award.code) {
        EXPECT_FALSE(m->CheckTrophiesReal(code)) << "code " << code;
      }
    }
    game.clearSounds();
    EXPECT_TRUE(m->CheckTrophies(award.code));
    EXPECT_EQ(announced(), award.id);
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(game.sounds(), std::vector<std::string>{"trophie.ogg"});
    // Owned already: nothing more for the same state.
    player().trophies.push_back(award.id);
    EXPECT_FALSE(m->CheckTrophiesReal(award.code));
    EXPECT_EQ(m->HaveTrophy(award.id), true);
  }
}

TEST_F(Trophies, OneAwardPerCallTheLowestMissingTierFirstEachStoredWhenConfirmed) {
  player().totalscore = 2000000;
  player().totaltilesremoved = 20000;
  EXPECT_TRUE(m->CheckTrophies(PAIR));
  EXPECT_EQ(announced(), 1);
  game.step(20);
  ASSERT_TRUE(boxShown());
  // Pairs removed while the box waits find the same tier, not owned yet: it stays announced once,
  // with no new fanfare, the box where it waits and the same card in it.
  const QEL::QS_VECTOR2 waiting = m->trophy_box->GetPos();
  const TROPHY* card = m->trophy_card;
  game.clearSounds();
  for (int pair = 0; pair < 3; ++pair) {
    EXPECT_TRUE(m->CheckTrophies(PAIR));
    game.step();
  }
  EXPECT_EQ(announced(), 1);
  EXPECT_EQ(m->trophy_card, card);
  EXPECT_EQ(m->trophy_box->GetPos().y, waiting.y);
  EXPECT_TRUE(game.sounds().empty()) << game.sounds().front();
  ASSERT_NO_FATAL_FAILURE(confirm());
  EXPECT_EQ(player().trophies, std::vector<int>{1});
  EXPECT_EQ(saved().trophies, std::vector<int>{1});

  for (const int next : {2, 3, 15}) {
    EXPECT_TRUE(m->CheckTrophies(PAIR));
    EXPECT_EQ(announced(), next);
    ASSERT_NO_FATAL_FAILURE(confirm());
  }
  EXPECT_EQ(saved().trophies, (std::vector<int>{1, 2, 3, 15}));

  // Two awards before a confirmation: the second replaces the card and comes in again with its own
  // fanfare; only the one in the box when it is confirmed is stored.
  player().totalbonusused = 300;
  EXPECT_TRUE(m->CheckTrophies(PAIR));
  EXPECT_EQ(announced(), 16);
  game.step(20);
  ASSERT_TRUE(boxShown());
  game.clearSounds();
  EXPECT_TRUE(m->CheckTrophies(SHUFFLE));
  EXPECT_EQ(announced(), 18);
  EXPECT_LT(m->trophy_box->GetPos().y, 0) << "the box slides in anew";
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"trophie.ogg"});
  ASSERT_NO_FATAL_FAILURE(confirm());
  EXPECT_EQ(saved().trophies, (std::vector<int>{1, 2, 3, 15, 18}));
}

TEST_F(Trophies, ThreeStarTrophiesNeedTheCurrentLevelAtThreeStarsAndYieldToAPackTrophy) {
  // Level 20 of pack 3 won with three stars and 40 three-star levels: the pack trophy comes first.
  openLevel(3, 20);
  threeStars(40);
  player().levels[2][19] = 3;
  EXPECT_TRUE(m->CheckTrophies(WON));
  EXPECT_EQ(announced(), 11);
  player().trophies.push_back(11);
  EXPECT_TRUE(m->CheckTrophies(WON));
  EXPECT_EQ(announced(), 24);

  // A win that leaves the level below three stars counts no three-star levels.
  player().trophies = {11};
  player().levels[2][19] = 2;
  EXPECT_FALSE(m->CheckTrophies(WON));
  // A level won earlier with three stars keeps its result, so a lesser win of it still counts.
  player().levels[2][19] = 3;
  EXPECT_TRUE(m->CheckTrophies(WON));
  EXPECT_EQ(announced(), 24);
}

TEST_F(Trophies, ProgressTowardsEachTrophyInPercent) {
  player().totalscore = 250000;
  player().totaltilesremoved = 2500;
  player().totalbonusused = 25;
  player().XP = 50;
  for (int level = 0; level < 5; ++level) player().levels[1][level] = level % 4;  // 0, 1, 2, 3, 0
  player().trophies = {22};
  struct CASE {
    int id;
    double percent;
  };
  const CASE cases[] = {{1, 100}, {2, 50},  {3, 25},  {4, 50}, {5, 20},  {8, 2.5},  {9, 0},  {10, 25}, {15, 100},
                        {16, 50}, {17, 25}, {18, 50}, {20, 10}, {21, 0}, {22, 100}, {24, 1.0 / 30 * 100},
                        {26, 1.0 / 120 * 100}, {0, 0}, {27, 0}, {-4, 0}};
  for (const CASE& c : cases) EXPECT_DOUBLE_EQ(m->GetTrophyPercent(c.id), c.percent) << c.id;
}

TEST_F(Trophies, ATrophyWaitingInItsBoxSurvivesARebuildOfTheTrophies) {
  m->LoadTrophies();
  openLevel(1, 20);
  EXPECT_TRUE(m->CheckTrophies(WON));
  game.step(20);
  // Leaving the end-level panel rebuilds the menus, and with them the trophies.
  m->LoadTrophies();
  EXPECT_TRUE(boxShown());
  EXPECT_EQ(announced(), 9);
  game.pressKey(QEL::QVK_RETURN);
  EXPECT_EQ(saved().trophies, std::vector<int>{9});
}

TEST_F(Trophies, TheShelfShowsTheHighestOwnedTierOfEachFamilyOrItsLowestConcealed) {
  m->LoadTrophies();
  const QEL::QS_TEXTURE* concealed = game.game()->fResGetImage("concealed.png");
  const int firstIds[] = {1, 4, 9, 10, 11, 12, 13, 14, 15, 18, 21, 24};
  for (int slot = 0; slot < 12; ++slot) {
    ASSERT_NE(m->trophy_cards[slot], nullptr);
    EXPECT_EQ(m->trophy_cards[slot]->id, firstIds[slot]) << slot;
    EXPECT_EQ(m->trophy_cards[slot]->picture->fGetTexture(), concealed) << slot;
    // The whole strip waits right of the screen.
    const QEL::QS_VECTOR2 place = TROPHY::PlaceOf(firstIds[slot], 1024, 768);
    EXPECT_EQ(m->trophy_cards[slot]->fGetPos().x, place.x + 1200) << slot;
    EXPECT_EQ(m->trophy_cards[slot]->fGetPos().y, place.y) << slot;
  }
  ASSERT_NE(m->trophies_shelf, nullptr);
  EXPECT_EQ(m->trophies_shelf->fGetPos().x, 1024 + 1200);
  EXPECT_EQ(m->trophies_shelf->fGetPos().y, 768 - 110);
  EXPECT_EQ(m->trophies_shelf->fGetWidth(), 2200);
  EXPECT_EQ(m->trophies_shelf->fGetHeight(), 48);
  ASSERT_NE(m->big_font, nullptr);
  EXPECT_EQ(m->big_font->fGetLetterSpacing(), -3);
  // Right of the caption "Page %i/2", which the regular font measures as 180 pixels.
  ASSERT_NE(m->page_arrow, nullptr);
  EXPECT_EQ(m->page_arrow->fGetPos().x, 512 + 65 + 90 + 30);
  EXPECT_EQ(m->page_arrow->fGetPos().y, 768 - 37);
  EXPECT_EQ(m->page_arrow->fGetSprite()->fGetTexture(), m->right_arrow_picture);

  player().trophies = {2, 1, 9, 26};
  m->trophies_page = 2;
  QEL::QC_AUTOBUTTON5* arrow = m->page_arrow;
  m->LoadTrophies();
  EXPECT_EQ(m->page_arrow, arrow) << "the arrow is made once";
  EXPECT_EQ(m->trophies_page, 1);
  EXPECT_EQ(m->trophy_cards[0]->id, 2);
  EXPECT_EQ(m->trophy_cards[0]->picture->fGetTexture(), game.game()->fResGetImage("trophy2.png"));
  EXPECT_EQ(m->trophy_cards[0]->title, L"Second");
  EXPECT_EQ(m->trophy_cards[0]->description, L"Two");
  EXPECT_EQ(m->trophy_cards[2]->picture->fGetTexture(), game.game()->fResGetImage("trophy9.png"));
  EXPECT_EQ(m->trophy_cards[3]->picture->fGetTexture(), concealed);
  EXPECT_EQ(m->trophy_cards[11]->id, 26);
  EXPECT_EQ(m->trophy_cards[11]->picture->fGetTexture(), game.game()->fResGetImage("trophy26.png"));
}

TEST_F(Trophies, TheScreenSlidesInBrowsesTwoPagesAndSlidesOut) {
  m->LoadTrophies();
  m->next_state = GAME_STATE_TROPHIES;
  m->SwitchTonewGameState();
  ASSERT_TRUE(game.runUntil([&] { return m->trophies_shelf->fGetPos().x == 1024 && !m->page_slide.isActive(); }, 50));
  EXPECT_EQ(m->trophy_cards[0]->fGetPos().x, 415);
  EXPECT_EQ(m->trophy_cards[1]->fGetPos().x, 741);
  ASSERT_NE(game.findText("Page 1/2"), nullptr);
  EXPECT_EQ(game.findText("Page 1/2")->x, 577);
  EXPECT_EQ(game.findText("Page 1/2")->y, 731);
  ASSERT_NE(game.findText("Trophies"), nullptr);
  EXPECT_EQ(game.findText("Trophies")->x, 577);
  EXPECT_EQ(game.findText("Trophies")->y, 50);
  EXPECT_EQ(game.findText("Trophies")->colour, 0xFF0000A3u);

  game.clearSounds();
  game.click(697, 731);
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"button_click.ogg"});
  EXPECT_EQ(m->trophies_page, 2);
  EXPECT_EQ(m->page_arrow->fGetSprite()->fGetTexture(), m->left_arrow_picture);
  EXPECT_EQ(m->page_arrow->fGetPos().x, 577 - 30 - 90);
  // The arrow is not polled while the page slides.
  game.click(457, 731);
  EXPECT_EQ(m->trophies_page, 2);
  ASSERT_TRUE(game.runUntil([&] { return !m->browse_slide.isActive(); }, 50));
  // Page 2 stands where page 1 stood: its cards in the same two columns.
  EXPECT_FLOAT_EQ(m->trophies_shelf->fGetPos().x, 1024 - 1425);
  for (size_t slot = 6; slot < 12; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(m->trophy_cards[slot]->fGetPos().x, slot % 2 == 0 ? 415 : 741);
    EXPECT_EQ(m->trophy_cards[slot - 6]->fGetPos().x, m->trophy_cards[slot]->fGetPos().x - 1425);
  }
  game.step();
  EXPECT_NE(game.findText("Page 2/2"), nullptr);

  game.click(457, 731);
  EXPECT_EQ(m->trophies_page, 1);
  ASSERT_TRUE(game.runUntil([&] { return !m->browse_slide.isActive(); }, 50));
  EXPECT_EQ(m->trophies_shelf->fGetPos().x, 1024);
  EXPECT_EQ(m->trophy_cards[0]->fGetPos().x, 415);
  EXPECT_EQ(m->page_arrow->fGetPos().x, 697);

  // The side panel's exit: the strip leaves to the right, then the next screen comes.
  m->next_state = GAME_STATE_NONE;
  m->page_slide.Start(m->trophies_shelf->fGetPos().x, 1024 + 1200, _fade_in_out_time);
  ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_NONE; }, 50));
  EXPECT_EQ(m->trophies_shelf->fGetPos().x, 1024 + 1200);
  EXPECT_EQ(m->trophy_cards[0]->fGetPos().x, 415 + 1200);
}

TEST_F(Trophies, PagesTurnOnlyWhileTheStripStandsAndLeavingStopsAPageSlide) {
  m->LoadTrophies();
  m->next_state = GAME_STATE_TROPHIES;
  m->SwitchTonewGameState();
  game.step();
  game.click(697, 731);
  EXPECT_EQ(m->trophies_page, 1) << "no page turn during the entry";
  ASSERT_TRUE(game.runUntil([&] { return !m->page_slide.isActive(); }, 50));
  EXPECT_EQ(m->trophies_shelf->fGetPos().x, 1024);

  // The side panel starts the exit while a page slide longer than the exit runs.
  m->browse_slide_time = 1;
  game.click(697, 731);
  EXPECT_EQ(m->trophies_page, 2);
  m->next_state = GAME_STATE_NONE;
  m->page_slide.Start(m->trophies_shelf->fGetPos().x, 1024 + 1200, _fade_in_out_time);
  ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_NONE; }, 50));
  EXPECT_EQ(m->trophies_shelf->fGetPos().x, 1024 + 1200);
}

TEST_F(Trophies, ARebuildOnTheScreenSlidesTheStripInAnew) {
  m->LoadTrophies();
  m->next_state = GAME_STATE_TROPHIES;
  m->SwitchTonewGameState();
  ASSERT_TRUE(game.runUntil([&] { return !m->page_slide.isActive(); }, 50));
  m->LoadTrophies();
  game.step();
  EXPECT_EQ(m->game_state, GAME_STATE_TROPHIES);
  EXPECT_TRUE(m->page_slide.isActive());
  ASSERT_TRUE(game.runUntil([&] { return !m->page_slide.isActive(); }, 50));
  EXPECT_EQ(m->trophies_shelf->fGetPos().x, 1024);
  EXPECT_EQ(m->trophy_cards[0]->fGetPos().x, 415);
}

class TrophiesWithoutData : public Trophies {
 public:
  void SetUp() override {}
};

TEST_F(TrophiesWithoutData, WithoutTheBigFontNothingIsBuiltAndTheScreenStillComesAndGoes) {
  writeFiles(false, true);
  startManager();
  m->LoadTrophies();
  EXPECT_EQ(m->big_font, nullptr);
  EXPECT_EQ(m->trophies_shelf, nullptr);
  EXPECT_EQ(m->trophy_cards[0], nullptr);
  m->next_state = GAME_STATE_TROPHIES;
  m->SwitchTonewGameState();
  game.step(20);
  EXPECT_EQ(m->game_state, GAME_STATE_TROPHIES);
  EXPECT_NE(game.findText("Page 1/2"), nullptr);
  m->next_state = GAME_STATE_NONE;
  m->page_slide.Start(0, 1024 + 1200, _fade_in_out_time);
  EXPECT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_NONE; }, 50));
}

TEST_F(TrophiesWithoutData, WithoutDefinitionsEveryCardStillStandsInItsPlace) {
  writeFiles(true, false);
  startManager();
  m->LoadTrophies();
  for (int slot = 0; slot < 12; ++slot) ASSERT_NE(m->trophy_cards[slot], nullptr);
  EXPECT_EQ(m->trophy_cards[0]->fGetPos().x, 415 + 1200);
  openLevel(1, 20);
  EXPECT_TRUE(m->CheckTrophies(WON));
  ASSERT_NE(m->trophy_card, nullptr);
  EXPECT_EQ(m->trophy_card->picture->fGetTexture(), QEL::qcRENDER->fGetDefaultTexture());
}

}  // namespace
