// The data checker finds the faults it is there for: small level files, text tables and tile sheets, each
// with one fault, against the checker's report; and a clean fixture that passes.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "datacheck.h"

namespace {

// Parses the text with fReadLevelFile, given its pointer and length, so each test can state a
// level inline as one XML string.
LEVEL_FILE fLevel(const std::string& xml) { return fReadLevelFile(xml.data(), xml.size()); }

// Matches any fault that contains the fragment, so a case names only the telling words of a
// message, not its whole text.
bool fHas(const std::vector<std::string>& faults, const std::string& part) {
  for (const std::string& f : faults)
    if (f.find(part) != std::string::npos) return true;
  return false;
}

// Puts each fault on its own line, so comparing the result with "" prints every fault when a clean
// check fails.
std::string fJoin(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += f + "\n";
  return out;
}

// Two extra tasks of different kinds, each asking for a nonzero value, which the task rules in
// EachFaultIsReported accept.
const char* const TASKS = R"(<extratask1 type="moves" val="4"/><extratask2 type="money" val="50"/>)";

// Four tiles in a row and a pair standing on them, every face fixed: the special tile on top leaves with
// the first pair of a guided play, and every play wins. Centred in the play area; `dx` moves it.
std::string fGoodLevel(const std::string& extra = "", int dx = 0) {
  // Level 0 holds faces 1, 2, 2, 1 at x 17 to 23, two apart on row 9. The two face-3 tiles at x 19
  // and 21 on level 1 sit on the middle pair, and the one at 19 is special. `extra` lands inside
  // <tiles> but is not moved by `dx`.
  std::string tiles;
  const int row[] = {17, 19, 21, 23};
  const int faces[] = {1, 2, 2, 1};
  for (int k = 0; k < 4; ++k)
    tiles += "<tile posx=\"" + std::to_string(row[k] + dx) + "\" posy=\"9\" level=\"0\" type=\"" +
             std::to_string(faces[k]) + "\" fixed=\"1\"/>";
  tiles += "<tile posx=\"" + std::to_string(19 + dx) + "\" posy=\"9\" level=\"1\" type=\"3\" fixed=\"1\" isspecial=\"true\"/>";
  tiles += "<tile posx=\"" + std::to_string(21 + dx) + "\" posy=\"9\" level=\"1\" type=\"3\" fixed=\"1\"/>";
  return "<tiles specsTotal=\"0\" tilesDistance=\"0\">" + tiles + extra + "</tiles><suits digits=\"true\" dots=\"true\"/>" +
         TASKS;
}

TEST(LevelRules, AGoodLevelPassesAndPlays) {
  const LEVEL_FILE level = fLevel(fGoodLevel());
  EXPECT_EQ(fJoin(datacheck::fCheckLevelRules(level)), "");
  datacheck::BALANCE balance{10, 50, 5, 20, 50};
  const datacheck::LEVEL_PLAY play = datacheck::fPlayLevel(level, balance, 4, 6, 7);
  EXPECT_EQ(fJoin(play.faults), "");
  EXPECT_EQ(play.deals, 4);
  EXPECT_EQ(play.dealsWon, 4);
  // The special tile lies on top: one pair takes it, paid at the pair score with multiplier 1, and the
  // four tiles left pay the end-level score each (a play that takes the row's ends first earns as much).
  EXPECT_EQ(play.bestMoves, std::vector<int>(4, 1));
  // 10 for the one pair plus the 4 remaining tiles at 5 each makes 30 for every deal.
  EXPECT_EQ(play.bestMoney, std::vector<int>(4, 10 + 4 * 5));
  EXPECT_EQ(play.StuckRate(), 0);
}

// Most cases add two tiles to the good level, so the count stays even and only the named fault is
// new. The three task cases use a bare two-tile level with their own tasks instead.
TEST(LevelRules, EachFaultIsReported) {
  struct CASE {
    const char* what;
    std::string xml;
    const char* fault;
  };
  const std::string row = R"(<tile posx="10" posy="5" level="0" type="0"/><tile posx="12" posy="5" level="0" type="0"/>)";
  // The overlap tile at (18, 10) lands between the row's tiles at 17 and 19. posx 2 and posy 19
  // lie under the menu and the panel. Type 30 falls in a group the suits leave out. A dx of -6
  // must be reported as (-6, 0).
  const std::vector<CASE> cases = {
      {"odd count", fGoodLevel(R"(<tile posx="20" posy="5" level="0" type="1"/>)"), "odd"},
      {"no special", "<tiles>" + row + "</tiles>" + TASKS, "no special tile"},
      {"overlap", fGoodLevel(R"(<tile posx="18" posy="10" level="0" type="1"/><tile posx="30" posy="5" level="0" type="1"/>)"),
       "overlaps"},
      {"floating", fGoodLevel(R"(<tile posx="30" posy="9" level="1" type="1"/><tile posx="32" posy="9" level="0" type="1"/>)"),
       "rests on nothing"},
      {"off grid", fGoodLevel(R"(<tile posx="30.5" posy="9" level="0" type="1"/><tile posx="33" posy="9" level="0" type="1"/>)"),
       "off the half-tile grid"},
      {"under the menu", fGoodLevel(R"(<tile posx="2" posy="9" level="0" type="1"/><tile posx="30" posy="9" level="0" type="1"/>)"),
       "outside the playing area"},
      {"under the panel", fGoodLevel(R"(<tile posx="20" posy="19" level="0" type="1"/><tile posx="30" posy="9" level="0" type="1"/>)"),
       "outside the playing area"},
      {"bonus not fixed", fGoodLevel(R"(<tile posx="20" posy="13" level="0" type="1" isbonus="1"/><tile posx="30" posy="9" level="0" type="1" isbonus="1"/>)"),
       "bonus tile without a fixed face"},
      {"fixed faces apart", fGoodLevel(R"(<tile posx="20" posy="13" level="0" type="1" fixed="1"/><tile posx="30" posy="9" level="0" type="2" fixed="1"/>)"),
       "do not pair up"},
      {"fixed face of a group left out", fGoodLevel(R"(<tile posx="20" posy="13" level="0" type="30" fixed="1"/><tile posx="30" posy="9" level="0" type="30" fixed="1"/>)"),
       "group the level leaves out"},
      {"one task kind twice",
       R"(<tiles><tile posx="10" posy="5" level="0" type="0" isspecial="1"/><tile posx="12" posy="5" level="0" type="0"/></tiles>)"
       R"(<extratask1 type="time" val="2"/><extratask2 type="time" val="3"/>)",
       "both extra tasks are of one kind"},
      {"task of no kind",
       R"(<tiles><tile posx="10" posy="5" level="0" type="0" isspecial="1"/><tile posx="12" posy="5" level="0" type="0"/></tiles>)"
       R"(<extratask1 type="coins" val="2"/><extratask2 type="time" val="3"/>)",
       "no known kind"},
      {"task asking nothing",
       R"(<tiles><tile posx="10" posy="5" level="0" type="0" isspecial="1"/><tile posx="12" posy="5" level="0" type="0"/></tiles>)"
       R"(<extratask1 type="moves" val="0"/><extratask2 type="time" val="3"/>)",
       "asks for nothing"},
      {"off the middle", fGoodLevel("", -6), "off the play area's middle by (-6, 0)"},
      {"no type", fGoodLevel(R"(<tile posx="20" posy="13" level="0"/><tile posx="30" posy="9" level="0" type="1"/>)"),
       "refuses it"},
  };
  // Each case is checked alone; on failure its name and all its faults are printed.
  for (const CASE& c : cases) {
    const std::vector<std::string> faults = datacheck::fCheckLevelRules(fLevel(c.xml));
    EXPECT_TRUE(fHas(faults, c.fault)) << c.what << ":\n" << fJoin(faults);
  }
}

// fPlayLevel is expected to report exactly two faults here, one of them saying the level was not
// dealt.
TEST(LevelPlay, AStackOfTwoCannotBeDealt) {
  // One tile on another: never both free at once, so no deal clears the board.
  const LEVEL_FILE level = fLevel(R"(<tiles><tile posx="10" posy="5" level="0" type="0"/>
      <tile posx="10" posy="5" level="1" type="0" isspecial="1"/></tiles>)" + std::string(TASKS));
  const datacheck::LEVEL_PLAY play = datacheck::fPlayLevel(level, datacheck::BALANCE{10, 50, 5, 20, 50}, 2, 2, 1);
  EXPECT_EQ(play.faults.size(), 2u) << fJoin(play.faults);
  EXPECT_TRUE(fHas(play.faults, "not dealt"));
}

TEST(LevelPlay, TasksAreJudgedByTheBestPlay) {
  // The special tile on top comes out with the first pair: 1 move, 10 coins plus 4 tiles at 5.
  struct CASE {
    const char* tasks;
    double share0, share1;
  };
  const CASE cases[] = {
      {R"(<extratask1 type="moves" val="1"/><extratask2 type="money" val="30"/>)", 1, 1},
      {R"(<extratask1 type="moves" val="0.5"/><extratask2 type="money" val="31"/>)", 0, 0},
      // a good player: 15 s to look, 5 s a pair
      {R"(<extratask1 type="time" val="0.20"/><extratask2 type="time" val="0.19"/>)", 1, 0},
  };
  // fTaskMetShare is expected to give 1 where the best play meets a task and 0 where it does not.
  // 1 move and 30 coins are met, 0.5 moves and 31 coins are not. Of the two time limits, 0.20 is
  // met and 0.19 is not.
  for (const CASE& c : cases) {
    std::string xml = fGoodLevel();
    // Everything from <extratask1 on is cut off and replaced, which keeps the tiles and suits of
    // the good level.
    xml = xml.substr(0, xml.find("<extratask1")) + c.tasks;
    const LEVEL_FILE level = fLevel(xml);
    const datacheck::LEVEL_PLAY play = datacheck::fPlayLevel(level, datacheck::BALANCE{10, 50, 5, 20, 50}, 3, 4, 2);
    EXPECT_EQ(datacheck::fTaskMetShare(level, play, 0), c.share0) << c.tasks;
    EXPECT_EQ(datacheck::fTaskMetShare(level, play, 1), c.share1) << c.tasks;
  }
}

// One row whose ends leave pair by pair, faces from the outside in: the tutorial's script in order.
struct TUTORIAL_ROW {
  // Pair p is the p-th tile from the left together with the p-th tile from the right. The left one
  // gets faces[p] and the right one partner[p], so the two may differ, as they do at pairs 3 and
  // 5.
  std::vector<int> faces = {0, 1, 2, 38, 3, 34, 4, 28, 5, 27, 6, 29};  // one face per pair
  std::vector<int> partner = {0, 1, 2, 39, 3, 35, 4, 28, 5, 27, 6, 29};
  std::string suits = R"(<suits digits="1" dragons="1" flowers="1" seasons="1"/>)";
  std::string extra;
  // -1 leaves every tile fixed; any other value is the index i, counted from the left, of the tile
  // that gets no fixed attribute.
  int unfixed = -1;  // a tile left without a fixed face
  std::string Xml() const {
    const int pairs = int(faces.size());
    std::string xml = "<tiles>";
    for (int i = 0; i < 2 * pairs; ++i) {
      // With 12 pairs, tiles 0 and 23 form pair 0 at x 4 and 50, and tiles 11 and 12 form pair 11
      // at x 26 and 28.
      const int p = i < pairs ? i : 2 * pairs - 1 - i;
      const int type = i < pairs ? faces[p] : partner[p];
      xml += "<tile posx=\"" + std::to_string(4 + 2 * i) + "\" posy=\"5\" level=\"0\" type=\"" + std::to_string(type) + "\"";
      if (i != unfixed) xml += " fixed=\"1\"";
      // Face 28 is marked as a bonus tile and faces 27 and 29 as special, wherever they land in
      // the row.
      if (type == 28) xml += " isbonus=\"1\"";
      if (type == 27 || type == 29) xml += " isspecial=\"1\"";
      xml += "/>";
    }
    return xml + extra + "</tiles>" + suits;
  }
};

// The unchanged row must pass. Each case then copies a default row, applies one change and expects
// its fault fragment.
TEST(TutorialLevel, LeavesOnePairAtATimeInTheScriptsOrder) {
  EXPECT_EQ(fJoin(datacheck::fCheckTutorialLevel(fLevel(TUTORIAL_ROW().Xml()))), "");
  struct CASE {
    const char* what;
    TUTORIAL_ROW row;
    const char* fault;
  };
  std::vector<CASE> cases;
  auto add = [&](const char* what, auto change, const char* fault) {
    TUTORIAL_ROW row;
    change(row);
    cases.push_back({what, row, fault});
  };
  add("a face left to the deal", [](TUTORIAL_ROW& r) { r.unfixed = 3; }, "no fixed face");
  // Two face-8 tiles far from the row are free from the start, so the first turn offers two pairs.
  add("a second pair free", [](TUTORIAL_ROW& r) {
    r.extra = R"(<tile posx="100" posy="15" level="0" type="8" fixed="1"/><tile posx="120" posy="15" level="0" type="8" fixed="1"/>)";
  }, "turn 1 (message 2): 2 free pairs");
  add("two seasons of one face", [](TUTORIAL_ROW& r) { r.partner[3] = 38; }, "before message 5");
  // The player takes 34-37 on their own before message 5; message 6 then waits for ever.
  add("34-37 before 38-41", [](TUTORIAL_ROW& r) { std::swap(r.faces[3], r.faces[5]), std::swap(r.partner[3], r.partner[5]); },
      "before message 6");
  // Face 9 replaces the bonus face 28 at pair 7, so no bonus pair ever appears.
  add("bonus pair never comes", [](TUTORIAL_ROW& r) { r.faces[7] = r.partner[7] = 9; }, "before message 8");
  // Pair 11, the last to leave, trades its special face 29 for 8.
  add("won at message 9", [](TUTORIAL_ROW& r) { r.faces[11] = r.partner[11] = 8; }, "won before the last message");
  add("seasons off", [](TUTORIAL_ROW& r) { r.suits = R"(<suits digits="1" dragons="1" flowers="1"/>)"; },
      "flowers and seasons");
  for (const CASE& c : cases) {
    const std::vector<std::string> faults = datacheck::fCheckTutorialLevel(fLevel(c.row.Xml()));
    EXPECT_TRUE(fHas(faults, c.fault)) << c.what << ":\n" << fJoin(faults);
  }
}

// fConversions lists the letter of each conversion. %% is skipped, and flags, width, precision and
// the l modifier are dropped, so %lf reads as f. %i and %d stay apart, and an unknown letter or a
// trailing % gives ?.
TEST(Strings, ConversionsAsTheFormatterReadsThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", ""}, {"100%% sure", ""}, {"%s", "s"}, {"%i of %d", "id"}, {"%05.2lf", "f"},
      {"%ls", "s"}, {"%x", "?"}, {"ends with %", "?"}, {"%s and %s", "ss"},
  };
  for (auto [text, want] : cases) EXPECT_EQ(datacheck::fConversions(text), want) << text;
}

// A table holding every key the game reads, with the texts a test changes.
std::string fTable(const std::vector<std::pair<std::string, std::string>>& changes, const std::string& drop = "") {
  // Changed keys take their new text, unknown ones are appended after the rest, and `drop` leaves
  // one key out. Every row becomes a key cell followed by a text cell.
  std::vector<std::pair<std::string, std::string>> rows;
  const char* plain[] = {"page", "welcome", "players", "quit", "changeplscr", "deleteplayer", "typenewplname",
                         "plexists", "options", "store", "trophies", "career", "sound", "music", "fullscr",
                         "customcursor", "fronts", "credits", "notmoney", "buypack", "help", "level_start",
                         "level_end", "pleaseclickanywhere", "end_comics_text", "store_name", "trophies_name",
                         "lastlevelpack", "endlvl_best_score", "endlvl_current_score", "endlvl_score_total",
                         "resources_warning", "regular_font_fnt", "regular_font_png", "font_normal_letterspace",
                         "bold_font_fnt", "bold_font_png", "font_bold_letterspace", "bold_font_stroke_png",
                         "font_bold_stroke_letterspace", "big_font_fnt", "big_font_png", "help_header_1",
                         "help_header_2", "help_header_3", "Candidate", "Novice", "Experienced", "Expert", "Master",
                         "Grand Master", "Flourishing Lotus", "Golden Shadoof", "Bamboo Coppice", "Red Phoenix",
                         "Branch of Sakura", "Azure Dragon", "want2quit", "restartlevel", "level_fail",
                         "no_moves_but_bonus", "skiptutorial", "my_title", "loading_font"};
  for (const char* k : plain) rows.push_back({k, std::string("text of ") + k});
  for (int i = 1; i <= 12; ++i) rows.push_back({"help_text_" + std::to_string(i), "help " + std::to_string(i)});
  for (int i = 1; i <= 10; ++i) rows.push_back({"tut" + std::to_string(i), "step " + std::to_string(i)});
  for (int i = 1; i <= 26; ++i) rows.push_back({"tr" + std::to_string(i), "trophy " + std::to_string(i)});
  // These keys carry exactly one string conversion; the cases below change its count or kind.
  for (const char* k : {"rank2low", "start_comics_text", "end_comics_player_name", "task_money", "task_moves", "task_time"})
    rows.push_back({k, "value %s"});
  rows.push_back({"task_special", "%i tiles"});
  rows.push_back({"endlvl_score", "%d"});
  // These take two strings, a file and its folder, as the profile_kept case shows.
  for (const char* k : {"profile_kept", "profile_not_saved"}) rows.push_back({k, "file %s in %s"});
  rows.push_back({"profile_cause_denied", "no permission"});
  rows.push_back({"profile_cause_full", "disk full"});
  rows.push_back({"profile_cause_other", "system said %s"});
  rows.push_back({"credits_1", "one"});
  rows.push_back({"credits_2_b", "two"});
  rows.push_back({"credits_3_company", "three"});
  for (auto& [k, v] : rows)
    for (auto& [ck, cv] : changes)
      if (k == ck) v = cv;
  for (auto& [ck, cv] : changes) {
    bool found = false;
    for (auto& [k, v] : rows) found |= k == ck;
    if (!found) rows.push_back({ck, cv});
  }
  std::string xml = "<Workbook><Worksheet><Table>";
  for (auto& [k, v] : rows)
    if (k != drop) xml += "<Row><Cell><Data>" + k + "</Data></Cell><Cell><Data>" + v + "</Data></Cell></Row>";
  return xml + "</Table></Worksheet></Workbook>";
}

// EXPECT_TRUE on the parse makes a malformed table fail the test instead of being checked as
// empty. my_title and loading_font are passed as further keys the table must hold.
std::vector<std::string> fCheck(const std::string& xml) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(xml.c_str()));
  return datacheck::fCheckStrings(document, {"my_title", "loading_font"});
}

TEST(Strings, EachFaultIsReported) {
  EXPECT_EQ(fJoin(fCheck(fTable({}))), "");
  struct CASE {
    const char* what;
    std::string xml;
    const char* fault;
  };
  // The duplicate case inserts a second "page" row before the table's first row. credits_2 beside
  // credits_2_b is one entry written in two forms, and credits_5 follows credits_3 with no
  // credits_4.
  const std::vector<CASE> cases = {
      {"missing key", fTable({}, "tut7"), "\"tut7\" is missing"},
      {"missing trophy title", fTable({}, "my_title"), "\"my_title\" is missing"},
      {"missing loading font", fTable({}, "loading_font"), "\"loading_font\" is missing"},
      {"two names for one rank", fTable({{"rank2low", "%s %s"}}), "\"rank2low\" has conversions \"ss\""},
      {"a number for a name", fTable({{"task_money", "%i coins"}}), "\"task_money\" has conversions \"i\""},
      {"no number", fTable({{"task_special", "special tiles"}}), "\"task_special\" has conversions \"\""},
      {"the kept file without its folder", fTable({{"profile_kept", "kept as %s"}}),
       "\"profile_kept\" has conversions \"s\""},
      {"a cause without the system's words", fTable({{"profile_cause_other", "it failed"}}),
       "\"profile_cause_other\" has conversions \"\""},
      {"a stray conversion", fTable({{"page", "Page %s"}}), "\"page\" has conversions \"s\""},
      {"questions alike", fTable({{"level_fail", "text of want2quit"}}), "box questions share a text"},
      {"ranks alike", fTable({{"Master", "text of Expert"}}), "rank names share a text"},
      {"placeholder text", fTable({{"help", "etwas"}}), "reads as a missing text"},
      {"credits in two forms", fTable({{"credits_2", "again"}}), "credits_2 is written in more than one form"},
      {"credits after a gap", fTable({{"credits_5", "late"}}), "credits_5 lies after a gap"},
      {"duplicate key", fTable({}) .replace(fTable({}).find("<Row>"), 0,
                                           "<Row><Cell><Data>page</Data></Cell><Cell><Data>x</Data></Cell></Row>"),
       "key \"page\" twice"},
  };
  for (const CASE& c : cases) {
    const std::vector<std::string> faults = fCheck(c.xml);
    EXPECT_TRUE(fHas(faults, c.fault)) << c.what << ":\n" << fJoin(faults);
  }
}

// A 9 x 6 sheet of 20 x 24 frames with bodies drawn as the art draws them for a layer step of 2: the foot
// in the wall colour, the top one step up and to the right in the top colour. Empty frames elsewhere.
struct SHEET {
  // A 180 x 144 RGBA image, four bytes a pixel, all zero, so every frame that is not drawn is
  // fully transparent.
  QEL::QS_IMAGE image;
  SHEET() {
    image.width = 9 * 20, image.height = 6 * 24;
    image.pixels.assign(size_t(image.width) * image.height * 4, 0);
  }
  void rect(int frame, int x0, int y0, int x1, int y1, const datacheck::RGB& c) {
    // Frames run row by row, nine to a row: frame 44 is column 8, row 4, and starts at pixel (160,
    // 96).
    const int fx = frame % 9 * 20, fy = frame / 9 * 24;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t* p = &image.pixels[(size_t(fy + y) * image.width + fx + x) * 4];
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
      }
  }
  // The top is drawn after the walls, two pixels up and to the right. So of the foot, only the
  // left two columns and the bottom two rows stay in the wall colour.
  SHEET& body(int frame, const datacheck::RGB& wall, const datacheck::RGB& top = {248, 236, 210}) {
    rect(frame, 2, 4, 16, 22, wall);
    rect(frame, 4, 2, 18, 20, top);
    return *this;
  }
};

const datacheck::RGB GREEN{61, 138, 104}, LACQUER{155, 35, 24}, GOLD{214, 164, 69}, RED{184, 48, 58};

// White against black comes out at 100, and a colour against itself at 0.
TEST(TileSheet, ColourDistanceIsCie1976) {
  EXPECT_NEAR(datacheck::fColourDistance({255, 255, 255}, {0, 0, 0}), 100.0, 0.01);
  EXPECT_EQ(datacheck::fColourDistance(RED, RED), 0.0);
  // Red against a slightly other red: plain to a person side by side, not at a glance on a thin wall.
  EXPECT_LT(datacheck::fColourDistance(LACQUER, RED), datacheck::BODY_APART);
}

TEST(TileSheet, WallsAreTheBodysLeftAndBottomStrip) {
  SHEET sheet;
  sheet.body(44, RED, {255, 255, 255});
  datacheck::RGB walls;
  ASSERT_TRUE(datacheck::fBodyWallColour(sheet.image, 44, 2, 2, &walls));
  // 18 rows of the foot and 14 columns, two pixels each, less the 4 corner pixels counted once: 60 of the
  // wall colour; the 2 rows above the foot and the 2 columns right of it give 8 of the top's.
  EXPECT_NEAR(walls.r, (60 * RED.r + 8 * 255) / 68, 1e-9);
  EXPECT_NEAR(walls.g, (60 * RED.g + 8 * 255) / 68, 1e-9);
  // A frame with nothing drawn gives false, leaving no wall colour to report.
  EXPECT_FALSE(datacheck::fBodyWallColour(sheet.image, 43, 2, 2, &walls)) << "an empty frame";
}

TEST(TileSheet, SpecialBodyMustStandApart) {
  struct CASE {
    const char* what;
    datacheck::RGB normal, bonus;
    bool specialDrawn;
    std::string fault;  // empty: the sheet passes
  };
  const CASE cases[] = {
      {"green, gold and red walls", GREEN, GOLD, true, ""},
      {"red walls on every tile: only the top tells them apart", LACQUER, GOLD, true,
       "the special body's walls are"},
      {"the special body as the bonus body", GREEN, RED, true, "from the bonus body's"},
      {"no special body", GREEN, GOLD, false, "the special body (frame 44) is empty"},
  };
  for (const CASE& c : cases) {
    SHEET sheet;
    // Frame 42 holds the normal body, 43 the bonus body and 44 the special body, whose walls are
    // red in every case. A clean sheet must also put the special body at least BODY_APART from the
    // normal one.
    sheet.body(42, c.normal).body(43, c.bonus, {255, 247, 218});
    if (c.specialDrawn) sheet.body(44, RED, {255, 243, 236});
    const datacheck::BODY_CONTRAST contrast = datacheck::fCheckTileSheet(sheet.image, 2, 2);
    if (c.fault.empty()) {
      EXPECT_EQ(fJoin(contrast.faults), "") << c.what;
      EXPECT_GE(contrast.fromNormal, datacheck::BODY_APART) << c.what;
    } else {
      // A faulty sheet must give just its one fault, so a case cannot pass on some other fault.
      EXPECT_EQ(contrast.faults.size(), 1u) << c.what << ":\n" << fJoin(contrast.faults);
      EXPECT_TRUE(fHas(contrast.faults, c.fault)) << c.what << ":\n" << fJoin(contrast.faults);
    }
  }
}

}  // namespace
