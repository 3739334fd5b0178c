// The game's texts, display names and credits from "strings.xml", the three fonts, and stored texts
// used as patterns.
#include <gtest/gtest.h>

#include <cstring>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/TROPHY.h"
#include "game/program/program_fixture.h"

using game_test::GameHarness;
using ROWS = std::vector<std::pair<std::string, std::string>>;

namespace {

// A started game whose strings file holds the font keys and `rows`; the manager is made, not loaded.
struct TEXTS : ::testing::Test {
  // This writes the game files with rows as the text table and leaves the strings file out when
  // strings is false. It then starts the game and returns the manager without running a frame.
  MAHJONG_GAME_MANAGER* start(const ROWS& rows, bool strings = true) {
    program_test::GAME_FILES files;
    files.texts = rows;
    files.strings = strings;
    program_test::writeGame(game, files);
    game.startGame();
    return game.manager();
  }
  GameHarness game;
};

using TEXT = std::wstring MAHJONG_GAME_MANAGER::*;
// Each key of the strings table is paired with the manager field its text lands in, so one loop
// can fill and check every field through the member pointers.
const std::pair<const char*, TEXT> KEYS[] = {
    {"page", &MAHJONG_GAME_MANAGER::page},
    {"welcome", &MAHJONG_GAME_MANAGER::welcome},
    {"players", &MAHJONG_GAME_MANAGER::players},
    {"quit", &MAHJONG_GAME_MANAGER::quit},
    {"changeplscr", &MAHJONG_GAME_MANAGER::changeplscr},
    {"want2quit", &MAHJONG_GAME_MANAGER::want2quit},
    {"deleteplayer", &MAHJONG_GAME_MANAGER::deleteplayer},
    {"typenewplname", &MAHJONG_GAME_MANAGER::typenewplname},
    {"plexists", &MAHJONG_GAME_MANAGER::plexists},
    {"restartlevel", &MAHJONG_GAME_MANAGER::restartlevel},
    {"options", &MAHJONG_GAME_MANAGER::options},
    {"store", &MAHJONG_GAME_MANAGER::store},
    {"trophies", &MAHJONG_GAME_MANAGER::trophies},
    {"career", &MAHJONG_GAME_MANAGER::career},
    {"sound", &MAHJONG_GAME_MANAGER::sound},
    {"music", &MAHJONG_GAME_MANAGER::music},
    {"fullscr", &MAHJONG_GAME_MANAGER::fullscr},
    {"customcursor", &MAHJONG_GAME_MANAGER::customcursor},
    {"fronts", &MAHJONG_GAME_MANAGER::fronts},
    {"credits", &MAHJONG_GAME_MANAGER::credits},
    {"rank2low", &MAHJONG_GAME_MANAGER::rank2low},
    {"notmoney", &MAHJONG_GAME_MANAGER::notmoney},
    {"buypack", &MAHJONG_GAME_MANAGER::buypack},
    {"help", &MAHJONG_GAME_MANAGER::help},
    {"level_start", &MAHJONG_GAME_MANAGER::level_start},
    {"level_end", &MAHJONG_GAME_MANAGER::level_end},
    {"pleaseclickanywhere", &MAHJONG_GAME_MANAGER::pleaseclickanywhere},
    {"start_comics_text", &MAHJONG_GAME_MANAGER::start_comics_text},
    {"end_comics_text", &MAHJONG_GAME_MANAGER::end_comics_text},
    {"end_comics_player_name", &MAHJONG_GAME_MANAGER::end_comics_player_name},
    {"level_fail", &MAHJONG_GAME_MANAGER::level_fail},
    {"no_moves_but_bonus", &MAHJONG_GAME_MANAGER::no_moves_but_bonus},
    {"store_name", &MAHJONG_GAME_MANAGER::store_name},
    {"trophies_name", &MAHJONG_GAME_MANAGER::trophies_name},
    {"lastlevelpack", &MAHJONG_GAME_MANAGER::lastlevelpack},
    {"task_money", &MAHJONG_GAME_MANAGER::task_money},
    {"task_moves", &MAHJONG_GAME_MANAGER::task_moves},
    {"task_time", &MAHJONG_GAME_MANAGER::task_time},
    {"task_special", &MAHJONG_GAME_MANAGER::task_special},
    {"endlvl_best_score", &MAHJONG_GAME_MANAGER::endlvl_best_score},
    {"endlvl_current_score", &MAHJONG_GAME_MANAGER::endlvl_current_score},
    {"endlvl_score", &MAHJONG_GAME_MANAGER::endlvl_score},
    {"endlvl_score_total", &MAHJONG_GAME_MANAGER::endlvl_score_total},
    {"resources_warning", &MAHJONG_GAME_MANAGER::resources_warning},
};

// This is the warning used when the table gives none of its own. It is 51 characters long, with
// the newline counted as one.
const std::wstring DEFAULT_WARNING = L"game's resources are corrupted.\nReinstall the game.";

TEST_F(TEXTS, EveryKeyOfTheTableIsReadIntoItsText) {
  ROWS rows;
  for (const auto& [key, text] : KEYS) rows.emplace_back(key, std::string("text of ") + key);
  rows.emplace_back("page", "second page row");  // the first row of a key wins
  // Keys match exactly, so a trailing space makes a different key and welcome keeps its real row.
  rows.emplace_back("welcome ", "not the key");
  MAHJONG_GAME_MANAGER* manager = start(rows);
  ASSERT_NE(manager->getLocManager(), nullptr);
  // Trophies read their texts through the same localisation manager as the game.
  EXPECT_EQ(TROPHY::localmngr, manager->getLocManager());
  for (const auto& [key, text] : KEYS)
    EXPECT_EQ(manager->*text, L"text of " + std::wstring(key, key + std::strlen(key))) << key;
  // The count fixes the table at 44 keys.
  EXPECT_EQ(std::size(KEYS), 44u);
}

TEST_F(TEXTS, MissingKeysReadEtwasAndTextsStayAsTheyStand) {
  MAHJONG_GAME_MANAGER* manager =
      start({{"Page", "wrong case"}, {"welcome", "Привет\nмир"}, {"quit", "100% sure"}, {"players", ""}});
  // Keys match with case, so "Page" does not fill page; page reads etwas, like any missing key.
  EXPECT_EQ(manager->page, L"etwas");
  // Non-ASCII text and its newline come through unchanged as wide characters.
  EXPECT_EQ(manager->welcome, L"Привет\nмир");
  // The percent sign is kept as written and is not treated as a pattern.
  EXPECT_EQ(manager->quit, L"100% sure");
  // An empty text stays empty; only a missing key gives etwas.
  EXPECT_EQ(manager->players, L"");
  EXPECT_EQ(manager->level_fail, L"etwas");
  // For a missing key, the warning falls back to DEFAULT_WARNING instead of etwas.
  EXPECT_EQ(manager->resources_warning, DEFAULT_WARNING);
  EXPECT_EQ(manager->resources_warning.size(), 51u);
}

TEST_F(TEXTS, TheResourcesWarningKeepsItsOwnTextOnlyWhenItHasOne) {
  // Only the exact texts "not found" and "etwas" count as having no warning. "Not found" differs
  // in case and is kept, and an empty text is kept as empty.
  const std::pair<const char*, std::wstring> cases[] = {
      {"not found", DEFAULT_WARNING}, {"etwas", DEFAULT_WARNING}, {"Not found", L"Not found"}, {"", L""},
      {"Broken.", L"Broken."}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    GameHarness game;
    program_test::GAME_FILES files;
    files.texts = {{"resources_warning", text}};
    program_test::writeGame(game, files);
    game.startGame();
    EXPECT_EQ(game.manager()->resources_warning, expected);
  }
}

TEST_F(TEXTS, WithoutAStringsFileNothingIsMadeAndTheGameStillLoads) {
  MAHJONG_GAME_MANAGER* manager = start({}, false);
  // Without the file no localisation manager exists, neither for the game nor for trophies.
  EXPECT_EQ(manager->getLocManager(), nullptr);
  EXPECT_EQ(TROPHY::localmngr, nullptr);
  for (const auto& [key, text] : KEYS) EXPECT_EQ(manager->*text, L"") << key;
  EXPECT_TRUE(manager->rankNames.empty());
  EXPECT_TRUE(manager->packNames.empty());
  EXPECT_TRUE(manager->creditsList.empty());
  // The game still finishes loading with every text empty.
  ASSERT_TRUE(game.runUntilLoaded());
  // The fonts exist and draw nothing: their descriptions are named by the missing table.
  for (QEL::QC_FONT* font : {manager->regular_font, manager->bold_font, manager->stroke_font}) {
    ASSERT_NE(font, nullptr);
    // A font with no description has no first letter, and rendering it below must not stop the
    // game.
    EXPECT_EQ(font->fGetFirstLetter(), nullptr);
    font->fRender(10, 10, "drawn through");
  }
  game.step(3);
}

TEST_F(TEXTS, RankAndPackDisplayNames) {
  MAHJONG_GAME_MANAGER* manager = start({{"Candidate", "Anwärter"},
                                         {"Novice", "N"},
                                         {"Experienced", "E"},
                                         {"Expert", "X"},
                                         {"Master", "M"},
                                         {"Flourishing Lotus", "Lotus"},
                                         {"Golden Shadoof", "G"},
                                         {"Bamboo Coppice", "B"},
                                         {"Branch of Sakura", "S"},
                                         {"Azure Dragon", "A"}});
  // Both maps hold six known names. Five are filled from the rows, and the sixth (Grand Master, or
  // Red Phoenix) is left at etwas.
  EXPECT_EQ(manager->rankNames.size(), 6u);
  EXPECT_EQ(manager->packNames.size(), 6u);
  EXPECT_EQ(manager->rankNames["Candidate"], L"Anwärter");
  EXPECT_EQ(manager->rankNames["Grand Master"], L"etwas");
  EXPECT_EQ(manager->packNames["Flourishing Lotus"], L"Lotus");
  EXPECT_EQ(manager->packNames["Red Phoenix"], L"etwas");
  // A name that is not among the entries gives an empty text and an entry of its own.
  EXPECT_EQ(manager->packNames["azure dragon"], L"");
  // Lookups go through the map's operator[], so the lower-case name inserts an empty entry and the
  // size goes from 6 to 7. Looking it up again finds that entry without growing the map.
  EXPECT_EQ(manager->packNames.size(), 7u);
  EXPECT_EQ(manager->packNames["azure dragon"], L"");
  EXPECT_EQ(manager->packNames.size(), 7u);
}

struct CREDITS_CASE {
  const char* name;
  ROWS rows;
  std::vector<std::pair<int, std::wstring>> lines;
};

TEST_F(TEXTS, CreditsTakeOneLineANumberUntilTheFirstNumberWithout) {
  ROWS ten;
  std::vector<std::pair<int, std::wstring>> tenLines;
  for (int n = 1; n <= 10; ++n) {
    ten.emplace_back("credits_" + std::to_string(n), "line " + std::to_string(n));
    tenLines.emplace_back(1, L"line " + std::to_wstring(n));
  }
  // Line n takes credits_n in style 1, else credits_n_b in style 2, else credits_n_company in
  // style 3. The first n with none of the three ends the list, so credits_5 after the gap at 4 is
  // never read. A key such as credits_2_b_company matches none of the three forms.
  const CREDITS_CASE cases[] = {
      {"three styles and a gap",
       {{"credits_1", "Made by"}, {"credits_2_b", "Us"}, {"credits_3_company", "Moss Ltd"}, {"credits_5", "never"}},
       {{1, L"Made by"}, {2, L"Us"}, {3, L"Moss Ltd"}}},
      {"plain before bold", {{"credits_1_b", "bold"}, {"credits_1", "plain"}}, {{1, L"plain"}}},
      {"no first number", {{"credits_2", "two"}}, {}},
      {"a literal etwas counts as missing", {{"credits_1", "etwas"}}, {}},
      {"an empty text still takes its place", {{"credits_1", ""}, {"credits_2", "x"}}, {{1, L""}, {1, L"x"}}},
      {"the company form is built from the number", {{"credits_1", "a"}, {"credits_2_b_company", "no"}}, {{1, L"a"}}},
      {"ten and on", ten, tenLines},
  };
  for (const CREDITS_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness game;
    program_test::GAME_FILES files;
    files.texts = c.rows;
    program_test::writeGame(game, files);
    game.startGame();
    std::vector<std::pair<int, std::wstring>> lines;
    // Each credit line is compared by its style and its text.
    for (const auto& line : game.manager()->creditsList) lines.emplace_back(line.style, line.lineText);
    EXPECT_EQ(lines, c.lines);
  }
}

struct SPACING_CASE {
  const char* text;  // null: the key is missing
  int regular, bold;
};

TEST_F(TEXTS, FontsTakeTheirSpacingCentringAndHotSpot) {
  // The leading number of a text is taken: "12px" gives 12 and "  7" gives 7, while a text with no
  // number gives 0. "not found", etwas and a missing key give the defaults: −8 for the regular
  // font and −3 for the bold and stroke fonts.
  const SPACING_CASE cases[] = {{"-5", -5, -5},     {"12px", 12, 12},        {"  7", 7, 7},
                                {"abc", 0, 0},      {"not found", -8, -3},   {"etwas", -8, -3},
                                {nullptr, -8, -3}};
  for (const SPACING_CASE& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(missing)");
    GameHarness game;
    program_test::GAME_FILES files;
    if (c.text)
      files.texts = {{"font_normal_letterspace", c.text},
                     {"font_bold_letterspace", c.text},
                     {"font_bold_stroke_letterspace", c.text}};
    program_test::writeGame(game, files);
    game.startGame();
    game.step(2);
    MAHJONG_GAME_MANAGER* manager = game.manager();
    EXPECT_EQ(manager->regular_font->fGetLetterSpacing(), c.regular);
    EXPECT_EQ(manager->bold_font->fGetLetterSpacing(), c.bold);
    // The stroke font is checked against the bold value because the cases set all three keys
    // alike. With no key set, both fonts use −3.
    EXPECT_EQ(manager->stroke_font->fGetLetterSpacing(), c.bold);
    // Regular text is centred with divisor 3, while bold and stroke text use 2.
    EXPECT_FLOAT_EQ(manager->regular_font->fGetVerticalCenterDivisor(), 3.0f);
    EXPECT_FLOAT_EQ(manager->bold_font->fGetVerticalCenterDivisor(), 2.0f);
    EXPECT_FLOAT_EQ(manager->stroke_font->fGetVerticalCenterDivisor(), 2.0f);
    for (QEL::QC_FONT* font : {manager->regular_font, manager->bold_font, manager->stroke_font})
      EXPECT_EQ(font->fGetHotSpot(), QEL::QETEC::CENTER);
  }
}

TEST_F(TEXTS, AFontWithoutItsDescriptionDrawsNothingAndTheOthersAreMade) {
  MAHJONG_GAME_MANAGER* manager =
      start({{"regular_font_fnt", "missing.fnt"}, {"bold_font_stroke_png", "missing.png"}});
  game.step(2);
  ASSERT_NE(manager->regular_font, nullptr);
  EXPECT_EQ(manager->regular_font->fGetFirstLetter(), nullptr);
  ASSERT_NE(manager->bold_font, nullptr);
  // The bold font is made from its own files and has letters.
  EXPECT_NE(manager->bold_font->fGetLetter('A'), nullptr);
  // The stroke picture is missing: the bold letters over the default texture.
  ASSERT_NE(manager->stroke_font, nullptr);
  EXPECT_NE(manager->stroke_font->fGetLetter('A'), nullptr);

  // A second call leaves the fonts as they are.
  QEL::QC_FONT* bold = manager->bold_font;
  bold->fSetLetterSpacing(40);
  // LoadFonts is called a second time. The font objects and their settings must survive, so the
  // spacing of 40 set by hand is still there.
  manager->LoadFonts();
  EXPECT_EQ(manager->bold_font, bold);
  EXPECT_EQ(bold->fGetLetterSpacing(), 40);
}

struct PATTERN_CASE {
  const wchar_t* pattern;
  std::wstring withText;    // filled with L"Ann"
  std::wstring withNumber;  // filled with 9000000000
};

TEST(FormatText, FillsOnlyThePatternsItsCallersName) {
  const PATTERN_CASE cases[] = {
      {L"Hello %s!", L"Hello Ann!", L"Hello %s!"},
      {L"Score: %i", L"Score: %i", L"Score: 9000000000"},
      {L"%d stars", L"%d stars", L"9000000000 stars"},
      {L"100%% of %s", L"100% of Ann", L"100%% of %s"},
      {L"%s and %s", L"%s and %s", L"%s and %s"},
      {L"%n%s", L"%n%s", L"%n%s"},
      {L"%x", L"%x", L"%x"},
      {L"%i %s", L"%i %s", L"%i %s"},
      {L"no pattern", L"no pattern", L"no pattern"},
      {L"50%", L"50%", L"50%"},
      {L"%", L"%", L"%"},
      {L"%ls", L"%ls", L"%ls"},
  };
  for (const PATTERN_CASE& c : cases) {
    // FormatText with a text fills a pattern only when it holds exactly one %s and no other
    // placeholder; in that case %% becomes %, as "100%% of %s" shows. Any other pattern comes back
    // unchanged.
    EXPECT_EQ(MAHJONG_GAME_MANAGER::FormatText(c.pattern, std::wstring(L"Ann")), c.withText) << c.pattern;
    // FormatText with a number fills a single %i or %d, and 9000000000, which exceeds 32 bits, is
    // written in full.
    EXPECT_EQ(MAHJONG_GAME_MANAGER::FormatText(c.pattern, int64_t{9000000000}), c.withNumber) << c.pattern;
  }
  // A negative number keeps its minus sign.
  EXPECT_EQ(MAHJONG_GAME_MANAGER::FormatText(L"%i", int64_t{-42}), L"-42");
}

}  // namespace
