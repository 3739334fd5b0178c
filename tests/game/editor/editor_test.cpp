// The level editor through the harness: the panel's controls, placing, stacking, removing and shifting
// tiles, the layer and kind commands, the keys that wait while a text box has the focus, and the level
// file commands (paths kept inside the levels folder, atomic saves with a copy, loads from disk).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <pugixml.hpp>
#include <sstream>

#include "editor_fixture.h"
#include "game/board/board_fixture.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_CONSTS.h"
#include "platform/QVKEYS.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;
using QEL::QS_VECTOR2;
using QEL::QETEC::BTNSTATE_NORMAL;
using QEL::QETEC::BTNSTATE_SELECTED;

std::string fRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    fWriteEditorData(game);
    game.start();
    editor = std::make_unique<EditorBoard>(game);
    game.step();
  }
  MAHJONG_LAYOUT& board() { return *editor->board; }
  EDITOR_MENU& panel() { return *editor->panel; }
  fs::path levels() const { return game.resources() / "XML/levels"; }

  play_test::SettingsScope settings;
  GameHarness game;
  std::unique_ptr<EditorBoard> editor;
};

TEST_F(Editor, PanelStartsWithItsControlsInPlace) {
  EXPECT_FALSE(panel().palette_open);
  EXPECT_EQ(panel().selected_face, 42);
  for (auto& box : panel().suits) EXPECT_EQ(box->fGetState(), BTNSTATE_SELECTED);
  for (auto* group : {&panel().task1_type, &panel().task2_type})
    for (auto& box : *group) EXPECT_EQ(box->fGetState(), BTNSTATE_NORMAL);

  struct PLACE {
    const char* what;
    QS_VECTOR2 at, expected;
  } const places[] = {
      {"save", panel().save->fGetPos(), {130, 50}},
      {"load", panel().load->fGetPos(), {30, 50}},
      {"clear", panel().clear->fGetPos(), {30, 420}},
      {"layer up", panel().layer_up->fGetPos(), {30, 135}},
      {"layer down", panel().layer_down->fGetPos(), {100, 135}},
      {"palette", panel().palette_button->fGetPos(), {100, 420}},
      {"bonus", panel().bonus_kind->fGetPos(), {30, 175}},
      {"special", panel().special_kind->fGetPos(), {140, 175}},
      {"normal", panel().normal_kind->fGetPos(), {85, 175}},
      {"circle", panel().circle->fGetTransform()->fGetPosPoint(), {84, 174}},
      {"palette 0", panel().palette[0]->fGetPos(), {140, 505}},
      {"palette 8", panel().palette[8]->fGetPos(), {372, 505}},
      {"palette 9", panel().palette[9]->fGetPos(), {140, 555}},
      {"palette 41", panel().palette[41]->fGetPos(), {285, 705}},
      {"empty tile", panel().palette[42]->fGetPos(), {314, 705}},
      {"digits", panel().suits[0]->fGetPos(), {15, 614}},
      {"seasons", panel().suits[6]->fGetPos(), {15, 734}},
      {"task 1 time", panel().task1_type[0]->fGetPos(), {20, 275}},
      {"task 1 moves", panel().task1_type[2]->fGetPos(), {120, 275}},
      {"task 2 money", panel().task2_type[1]->fGetPos(), {70, 375}},
      {"level name", panel().level_name->fGetPos(), {85, 95}},
      {"special count", panel().special_count->fGetPos(), {50, 575}},
  };
  for (const PLACE& p : places) EXPECT_TRUE(p.at == p.expected) << p.what << " at " << p.at.x << "," << p.at.y;

  // A box's letters stand as close as the font sets them (8 less than their widths), so a character
  // cell is 14 - 8 = 6 pixels: (width - 2 x (width / 20)) / 6 letters fit.
  struct BOX {
    QEL::QC_GUI_TEXTBOX* box;
    int id, capacity;
  } const boxes[] = {{panel().level_name.get(), 5, 25}, {panel().task1_value.get(), 1, 24},
                     {panel().task2_value.get(), 2, 24}, {panel().background_name.get(), 3, 25},
                     {panel().special_count.get(), 4, 15}};
  EXPECT_EQ(panel().font->fGetLineHeight(), 14) << "29 in the file, 15 less";
  EXPECT_EQ(panel().font->fGetLetterSpacing(), -8);
  for (const BOX& b : boxes) {
    EXPECT_EQ(b.box->fGetID(), b.id);
    EXPECT_EQ(b.box->fGetMaxLength(), b.capacity) << "box " << b.id;
    EXPECT_EQ(b.box->fGetTextC(), nullptr);
  }
}

TEST_F(Editor, TaskTypesActAsRadioGroupsAndThePaletteSelectsAFace) {
  editor->clickAt(70, 275);  // task 1 money
  editor->clickAt(20, 275);  // task 1 time takes over
  EXPECT_TRUE(panel().task1_type[0]->fIsChecked());
  EXPECT_FALSE(panel().task1_type[1]->fIsChecked());
  editor->clickAt(20, 275);  // the checked box again: no type
  for (auto& box : panel().task1_type) EXPECT_FALSE(box->fIsChecked());
  for (auto& box : panel().task2_type) EXPECT_FALSE(box->fIsChecked()) << "the other group is untouched";

  editor->clickAt(15, 694);  // winds off, then on again; the other suits stay
  EXPECT_FALSE(panel().suits[4]->fIsChecked());
  for (int k : {0, 1, 2, 3, 5, 6}) EXPECT_TRUE(panel().suits[k]->fIsChecked()) << k;
  editor->clickAt(15, 694);
  EXPECT_TRUE(panel().suits[4]->fIsChecked());

  editor->clickAt(100, 420);
  EXPECT_TRUE(panel().palette_open);
  editor->clickAt(100, 420);
  EXPECT_FALSE(panel().palette_open);
  EXPECT_EQ(panel().selected_face, 42) << "closing picks nothing";
  editor->clickAt(100, 420);
  editor->clickAt(140 + 29 * 7, 505);
  EXPECT_FALSE(panel().palette_open);
  EXPECT_EQ(panel().selected_face, 7);
  game.step();
  EXPECT_EQ(board().GetSelectedType(), 7) << "the board takes the face one update later";
}

TEST_F(Editor, AddChipKeepsToTheGridTheLatticeAndTheFaces) {
  // Origin (30, 19); the grid runs to x 990 and y 787, edges outside; the lattice is 24 x 32 from (0, 0).
  struct CASE {
    QS_VECTOR2 relative;
    int type;
    bool placed;
    QS_VECTOR2 at;
  } const cases[] = {
      {{90, 77}, 7, true, {120, 96}},    {{90.5f, 77}, 7, true, {120.5f, 96}}, {{90, 78}, 7, false, {}},
      {{0, 77}, 7, false, {}},           {{960, 77}, 7, false, {}},            {{954, 77}, 7, true, {984, 96}},
      {{90, -19}, 7, false, {}},         {{90, 77}, 43, false, {}},            {{90, 77}, -4, false, {}},
      {{90, 77}, -3, true, {120, 96}},   {{90, 77}, 42, true, {120, 96}},
  };
  for (const CASE& c : cases) {
    board().fAddChip(QS_VECTOR2(0, 0), 0, false, false, 0);  // nothing: on the grid's corner
    const size_t before = board().GetTiles().size();
    EXPECT_EQ(board().fAddChip(c.relative, 0, false, false, c.type), c.placed) << c.relative.x << "," << c.type;
    ASSERT_EQ(board().GetTiles().size(), before + (c.placed ? 1 : 0));
    if (!c.placed) continue;
    const MAHJONG_CHIP* tile = nullptr;
    for (const MAHJONG_CHIP* t : board().GetTiles())
      if (t->GetPos() == c.at && t->GetType() == c.type) tile = t;
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetIsFixed(), c.type != 42);
    EXPECT_EQ(tile->GetSprite() == board().GetFaceSprite(), c.type != 42);
  }
}

TEST_F(Editor, AddChipRaisesLayersAndCountsSpecials) {
  ASSERT_TRUE(board().fAddChip({90, 77}, 3, false, true, 1));
  EXPECT_EQ(board().GetEditorLayer(), 3);
  EXPECT_EQ(board().GetHighestLayer(), 3);
  ASSERT_TRUE(board().fAddChip({186, 77}, 0, false, true, 1));
  EXPECT_EQ(board().GetEditorLayer(), 3) << "a lower tile leaves the layers";
  EXPECT_EQ(board().GetSpecialCount(), 2);
  ASSERT_TRUE(board().fAddChip({282, 77}, 0, false, false, 1));
  EXPECT_EQ(board().GetSpecialCount(), 2);
}

TEST_F(Editor, MoveAllChipsMovesEveryTileOrNone) {
  board().MoveAllChips({24, 0});  // empty board: nothing to do
  ASSERT_TRUE(board().fAddChip({90, 77}, 0, false, false, 1));   // (120, 96)
  ASSERT_TRUE(board().fAddChip({954, 77}, 0, false, false, 1));  // (984, 96)
  board().MoveAllChips({24, 0});                                   // 1008 is past the right edge
  board().MoveAllChips({-96, 0});                                  // 24 is past the left edge
  EXPECT_EQ(board().GetTiles()[0]->GetPos().x + board().GetTiles()[1]->GetPos().x, 120 + 984);
  board().MoveAllChips({-24, 32});
  std::vector<float> xs;
  for (const MAHJONG_CHIP* t : board().GetTiles()) {
    xs.push_back(t->GetPos().x);
    EXPECT_EQ(t->GetPos().y, 128);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{96, 960}));
}

TEST_F(Editor, MousePlacesStacksAndRemovesTiles) {
  game.moveTo(610, 97);
  game.step();
  ASSERT_NE(board().GetPreviewTile(), nullptr);
  EXPECT_TRUE(board().GetPreviewTile()->GetPos() == QS_VECTOR2(600, 96));

  editor->press(610, 97);
  game.step(3);  // held: no second tile
  editor->release();
  ASSERT_EQ(board().GetTiles().size(), 1u);
  EXPECT_TRUE(board().GetTiles()[0]->GetPos() == QS_VECTOR2(600, 96));
  EXPECT_EQ(board().GetTiles()[0]->GetLevel(), 0);
  EXPECT_TRUE(board().GetLastEditedCell() == QS_VECTOR2(-1, -1));
  EXPECT_EQ(board().GetDragLayer(), -1);

  editor->clickAt(610, 97);  // on the tile: layer 1
  EXPECT_EQ(board().GetEditorLayer(), 1);
  editor->clickAt(630, 105);  // (624, 96), half a tile over: on top of the stack, layer 2
  ASSERT_EQ(board().GetTiles().size(), 3u);
  EXPECT_EQ(board().GetTiles().back()->GetLevel(), 2);
  EXPECT_EQ(board().GetEditorLayer(), 2);
  editor->clickAt(780, 97);  // (768, 96): beside everything, layer 0
  EXPECT_EQ(board().GetTiles().front()->GetLevel(), 0);
  EXPECT_EQ(board().GetTiles().size(), 4u);

  // A left drag lays tiles beside each other on one layer.
  editor->press(600, 400);
  game.moveTo(648, 400);
  game.step();
  game.moveTo(696, 400);
  game.step();
  editor->release();
  EXPECT_EQ(board().GetTiles().size(), 7u);

  // Right button: the tile exactly at the cell one layer below the cursor's, once per press.
  editor->press(630, 97, 2);
  game.step(2);
  editor->release(2);
  EXPECT_EQ(board().GetTiles().size(), 6u);
  for (const MAHJONG_CHIP* t : board().GetTiles())
    EXPECT_FALSE(t->GetPos() == QS_VECTOR2(624, 96)) << "the layer-2 tile at the cell went";
  editor->clickAt(630, 130, 2);  // (624, 128): no tile stands exactly there
  EXPECT_EQ(board().GetTiles().size(), 6u);
}

TEST_F(Editor, LayerAndKindCommands) {
  // (600, 384), away from the panel's text boxes (a click there gives a box the focus).
  ASSERT_TRUE(board().fAddChip({570, 365}, 0, false, false, 1));
  ASSERT_TRUE(board().fAddChip({570, 365}, 1, false, false, 1));
  ASSERT_TRUE(board().fAddChip({570, 365}, 2, false, false, 1));
  game.moveTo(1000, 10);  // off the grid and the panel
  game.pressKey(QEL::QVK_ADD);
  EXPECT_EQ(board().GetEditorLayer(), 2) << "already the highest";
  game.pressKey(QEL::QVK_SUBTRACT);
  game.pressKey(QEL::QVK_SUBTRACT);
  game.pressKey(QEL::QVK_SUBTRACT);
  EXPECT_EQ(board().GetEditorLayer(), 0) << "never below 0";
  editor->clickAt(610, 390);  // stacks on layer 0's tile although layer 1 stands there
  EXPECT_EQ(board().GetEditorLayer(), 1);
  EXPECT_EQ(board().GetTiles().size(), 4u);

  game.keyDown('1');
  game.keyDown('3');
  game.step();
  EXPECT_FALSE(board().GetEditorSpecial()) << "acts on release";
  game.keyUp('1');
  game.keyUp('3');
  game.step();
  EXPECT_TRUE(board().GetEditorSpecial());
  EXPECT_FALSE(board().GetEditorBonus());
  EXPECT_TRUE(panel().circle->fGetTransform()->fGetPosPoint() == QS_VECTOR2(139, 174));
  const size_t tiles = board().GetTiles().size();
  editor->clickAt(30, 175);  // the bonus button, over the grid
  EXPECT_TRUE(board().GetEditorBonus());
  EXPECT_EQ(board().GetTiles().size(), tiles) << "a click on the panel lays no tile under it";
  EXPECT_TRUE(panel().circle->fGetTransform()->fGetPosPoint() == QS_VECTOR2(29, 174));

  editor->clickAt(30, 420);  // Clear
  EXPECT_TRUE(board().GetTiles().empty());
  EXPECT_EQ(board().GetEditorLayer(), 0);
  EXPECT_EQ(board().GetHighestLayer(), 0);
  EXPECT_TRUE(board().GetEditorBonus()) << "the kind stays";
}

TEST_F(Editor, BoardKeysWaitWhileATextBoxHasTheFocus) {
  ASSERT_TRUE(board().fAddChip({90, 77}, 0, false, false, 1));
  ASSERT_TRUE(board().fAddChip({90, 77}, 1, false, false, 1));
  game.moveTo(1000, 10);
  game.pressKey(QEL::QVK_SUBTRACT);
  ASSERT_EQ(board().GetEditorLayer(), 0);

  panel().level_name->fSetFocus(true);
  for (int key : {int('3'), int(QEL::QVK_ADD), int(QEL::QVK_RIGHT), int(QEL::QVK_DOWN), int(QEL::QVK_ESCAPE)})
    game.pressKey(key);
  EXPECT_FALSE(board().GetEditorSpecial());
  EXPECT_EQ(board().GetEditorLayer(), 0);
  EXPECT_TRUE(board().GetTiles()[0]->GetPos() == QS_VECTOR2(120, 96));
  EXPECT_TRUE(game.game()->running) << "Escape while typing does not end the program";

  panel().level_name->fSetFocus(false);
  game.pressKey(QEL::QVK_RIGHT);
  game.pressKey(QEL::QVK_DOWN);
  for (const MAHJONG_CHIP* t : board().GetTiles()) EXPECT_TRUE(t->GetPos() == QS_VECTOR2(144, 128));
  game.pressKey(QEL::QVK_ESCAPE);
  EXPECT_TRUE(board().EditorAsksToLeave()) << "the board's keys have Escape again";
}

TEST_F(Editor, EscapeEndsTheProgramOnlyWithNothingUnsaved) {
  // Nothing done yet: Escape ends the program.
  game.pressKey(QEL::QVK_ESCAPE);
  EXPECT_FALSE(game.game()->running);
  game.game()->running = true;

  // A placed tile, a shift, a typed task value: each is a change that Escape must not throw away.
  const std::function<void()> changes[] = {
      [&] { editor->clickAt(610, 97); },
      [&] { game.pressKey(QEL::QVK_RIGHT); },
      [&] { panel().task1_value->fSetText("12"); },
  };
  fs::create_directories(levels());
  ASSERT_TRUE(board().fAddChip({90, 77}, 0, false, false, 1));
  panel().level_name->fSetText("edited");
  ASSERT_TRUE(board().EditorSave());
  for (const auto& change : changes) {
    change();
    game.pressKey(QEL::QVK_ESCAPE);
    EXPECT_TRUE(game.game()->running);
    EXPECT_TRUE(board().EditorAsksToLeave());
    // Saved, Escape ends the program again.
    ASSERT_TRUE(board().EditorSave());
    game.pressKey(QEL::QVK_ESCAPE);
    EXPECT_FALSE(game.game()->running);
    EXPECT_FALSE(board().EditorAsksToLeave());
    game.game()->running = true;
  }
}

TEST_F(Editor, LevelNamesStayInsideTheLevelsFolder) {
  struct CASE {
    const char* name;
    bool safe;
  } const cases[] = {{"pk2lv5", true},         {"test/a", true},    {"pk1lv1.xml", true},  {"a..b", true},
                     {"", true},               {"../escape", false}, {"a/../../b", false}, {"..", false},
                     {"/tmp/x", false},        {"a\\b", false},     {"c:x", false},        {"a\tb", false},
                     {"\xD0\xB0", false}};
  for (const CASE& c : cases) EXPECT_EQ(MAHJONG_LAYOUT::fIsSafeLevelName(c.name), c.safe) << c.name;

  ASSERT_TRUE(board().fAddChip({90, 77}, 0, false, false, 1));
  panel().level_name->fSetText("../escape");
  EXPECT_FALSE(board().EditorSave());
  EXPECT_FALSE(fs::exists(game.resources() / "XML/escape.xml"));
  panel().level_name->fSetText("../../../config/consts");
  EXPECT_FALSE(board().EditorLoad());

  fs::create_directories(levels() / "test");
  for (const char* name : {"test/a", "pk1lv1.xml", ""}) {
    panel().level_name->fSetText(name);
    EXPECT_TRUE(board().EditorSave()) << name;
  }
  EXPECT_TRUE(fs::exists(levels() / "test/a.xml"));
  EXPECT_TRUE(fs::exists(levels() / "pk1lv1.xml.xml"));
  EXPECT_TRUE(fs::exists(levels() / "default.xml"));
}

TEST_F(Editor, SaveWritesThePanelAndKeepsTheReplacedFile) {
  ASSERT_TRUE(board().fAddChip({90, 77}, 0, true, false, 5));
  ASSERT_TRUE(board().fAddChip({90, 77}, 1, false, true, 42));
  panel().level_name->fSetText("pk2lv5");
  panel().task1_value->fSetText("2.30");
  panel().task1_type[EDITOR_TASK_TIME]->fSetState(BTNSTATE_SELECTED);
  panel().suits[4]->fSetState(BTNSTATE_NORMAL);  // no winds
  panel().background_name->fSetText("bgnd/sea");
  fs::create_directories(levels());
  ASSERT_TRUE(board().EditorSave());
  EXPECT_EQ(board().GetTargetMoves(), 2);
  const std::string first = fRead(levels() / "pk2lv5.xml");
  EXPECT_EQ(first,
            "<?xml version=\"1.0\"?>\n"
            "<tiles targetmoves=\"2\" background=\"data/surfaces/bgnd/sea.png\">\n"
            "\t<tile posx=\"3.75\" posy=\"2.40625\" level=\"0\" fixed=\"true\" type=\"5\" isbonus=\"true\" />\n"
            "\t<tile posx=\"3.75\" posy=\"2.40625\" level=\"1\" type=\"42\" isspecial=\"true\" />\n"
            "</tiles>\n"
            "<suits digits=\"true\" dots=\"true\" bamboo=\"true\" dragons=\"true\" flowers=\"true\" seasons=\"true\" />\n"
            "<extratask1 val=\"2.30\" type=\"time\" />\n");
  EXPECT_FALSE(fs::exists(levels() / "default.xml"));

  panel().special_count->fSetText("4");
  ASSERT_TRUE(board().EditorSave());
  EXPECT_EQ(fRead(levels() / "pk2lv5.xml.bak"), first) << "the replaced file stays beside the new one";
  EXPECT_NE(fRead(levels() / "pk2lv5.xml").find("specsTotal=\"4\""), std::string::npos);
  EXPECT_FALSE(fs::exists(levels() / "pk2lv5.xml.tmp"));
}

// What a level file says: each element with its attributes (in name order), the children of every
// top-level element, all as one sorted list; `ignored` attributes left out.
std::string fLine(const pugi::xml_node& node, const std::set<std::string>& ignored) {
  std::set<std::string> attributes;
  for (pugi::xml_attribute a : node.attributes())
    if (!ignored.count(a.name())) attributes.insert(std::string(a.name()) + "=" + a.value());
  std::string line = node.name();
  for (const std::string& a : attributes) line += " " + a;
  return line;
}

std::multiset<std::string> fContent(const pugi::xml_document& document, const std::set<std::string>& ignored) {
  std::multiset<std::string> content;
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    content.insert(fLine(node, ignored));
    for (pugi::xml_node child : node.children()) content.insert(fLine(child, {}));
  }
  return content;
}

TEST_F(Editor, LoadAndSaveKeepEveryFieldOfAShippedLevel) {
  // This build's data set, or the plain build's (the sanitizer build makes none).
  fs::path shipped = fs::path(QEL_RESOURCES_DIR) / "XML/levels";
  if (!fs::exists(shipped)) shipped = fs::path(QEL_TEST_SOURCE_DIR) / "build/plain/Resources/XML/levels";
  if (!fs::exists(shipped / "pk1lv1.xml")) GTEST_SKIP() << "no data set at " << shipped;
  fs::create_directories(levels());
  for (const char* name : {"pk1lv1.xml", "pk3lv7.xml", "pk5lv20.xml"}) {
    SCOPED_TRACE(name);
    fs::copy_file(shipped / name, levels() / name, fs::copy_options::overwrite_existing);
    pugi::xml_document original;
    ASSERT_TRUE(original.load_file((levels() / name).c_str()));
    const std::string stem = fs::path(name).stem().string();
    panel().level_name->fSetText(stem.c_str());
    panel().task1_value->fSetText("");
    ASSERT_TRUE(board().EditorLoad());
    EXPECT_EQ(board().GetTiles().size(), size_t(std::distance(original.child("tiles").children().begin(),
                                                              original.child("tiles").children().end())));
    panel().level_name->fSetText((stem + "_copy").c_str());
    ASSERT_TRUE(board().EditorSave());
    pugi::xml_document copy;
    ASSERT_TRUE(copy.load_file((levels() / (stem + "_copy.xml")).c_str()));
    // The writer adds the target moves and the background; everything the file had stays.
    EXPECT_EQ(fContent(copy, {"targetmoves", "background"}), fContent(original, {}));
  }
}

TEST_F(Editor, LoadReadsTheFileFromDiskAndRefusesWhatItCannotRead) {
  fs::create_directories(levels());
  panel().level_name->fSetText("");
  EXPECT_FALSE(board().EditorLoad()) << "no name, no load";
  panel().level_name->fSetText("missing");
  panel().task1_value->fSetText("25");
  EXPECT_FALSE(board().EditorLoad());
  EXPECT_EQ(board().GetTargetMoves(), 10) << "a missing file changes nothing";

  // Saved in this run: in no pack's records, yet the load finds it.
  ASSERT_TRUE(board().fAddChip({90, 77}, 0, false, false, 3));
  ASSERT_TRUE(board().fAddChip({186, 77}, 0, false, false, 3));
  panel().level_name->fSetText("fresh");
  ASSERT_TRUE(board().EditorSave());
  editor->clickAt(30, 420);  // Clear
  ASSERT_TRUE(board().GetTiles().empty());
  panel().task1_value->fSetText("7x");
  ASSERT_TRUE(board().EditorLoad());
  EXPECT_EQ(board().GetTargetMoves(), 7);
  ASSERT_EQ(board().GetTiles().size(), 2u);
  EXPECT_TRUE(board().GetTiles()[0]->GetPos() == QS_VECTOR2(216, 96) ||
              board().GetTiles()[1]->GetPos() == QS_VECTOR2(216, 96));

  std::ofstream(levels() / "broken.xml") << "<tiles><tile posx=";
  panel().level_name->fSetText("broken");
  EXPECT_FALSE(board().EditorLoad());
  EXPECT_EQ(board().GetTiles().size(), 2u) << "the board stays as it was";
}

TEST_F(Editor, ALoadKeepsTheLayerBeingEditedWhenTheFileIsLower) {
  fs::create_directories(levels());
  // Files whose top layer is the number in their name; "none" holds no tile.
  for (int top = 0; top <= 3; ++top) {
    std::ofstream file(levels() / ("top" + std::to_string(top) + ".xml"));
    file << "<tiles>";
    for (int layer = 0; layer <= top; ++layer)
      file << R"(<tile posx="20" posy="2" type="42" level=")" << layer << R"("/>)";
    file << "</tiles>";
  }
  std::ofstream(levels() / "none.xml") << "<tiles/>";
  game.moveTo(1000, 10);  // off the grid and the panel
  // (file, layer-down presses before the load) -> current and highest layer after it.
  const struct {
    const char* file;
    int down;
    int current, highest;
  } steps[] = {
      {"top2", 0, 2, 2},  // from 0: the file's top
      {"top1", 0, 2, 2},  // the file is lower: the layer stays
      {"top3", 0, 3, 3},
      {"top2", 2, 2, 2},  // at layer 1 of 3: the file's top, below the old highest
      {"top0", 1, 1, 1},  // at layer 1: it stays, and the highest with it
      {"none", 1, 0, 1},  // no tile: both as they were
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.file);
    for (int n = 0; n < s.down; ++n) game.pressKey(QEL::QVK_SUBTRACT);
    panel().level_name->fSetText(s.file);
    ASSERT_TRUE(board().EditorLoad());
    EXPECT_EQ(board().GetEditorLayer(), s.current);
    EXPECT_EQ(board().GetHighestLayer(), s.highest);
  }
}

TEST_F(Editor, SavedPlacesLoadBackExactly) {
  // With the origin's y 19, a place 13 rows down is 12.40625 half tiles: seven digits.
  fs::create_directories(levels());
  const std::vector<QS_VECTOR2> places = {{120, 96}, {600, 416}, {984, 768}, {120.5f, 736}};
  for (const QS_VECTOR2& p : places) ASSERT_TRUE(board().fAddChip(p - board().GetOrigin(), 0, false, false, 42));
  panel().level_name->fSetText("places");
  ASSERT_TRUE(board().EditorSave());
  EXPECT_NE(fRead(levels() / "places.xml").find("posy=\"12.40625\""), std::string::npos);
  editor->clickAt(30, 420);  // Clear
  ASSERT_TRUE(board().EditorLoad());
  std::vector<std::pair<float, float>> loaded, expected;
  for (const MAHJONG_CHIP* t : board().GetTiles()) loaded.emplace_back(t->GetPos().x, t->GetPos().y);
  for (const QS_VECTOR2& p : places) expected.emplace_back(p.x, p.y);
  std::sort(loaded.begin(), loaded.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(loaded, expected);
  editor->clickAt(610, 420, 2);  // the reloaded tile at (600, 416) goes by right click
  EXPECT_EQ(board().GetTiles().size(), places.size() - 1);
}

TEST_F(Editor, HalfBuiltLevelsLoadBackInTheEditorAndTheGameRefusesThem) {
  fs::create_directories(levels());
  const auto strictRead = [&](const std::string& name) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file((levels() / (name + ".xml")).c_str()));
    PLAYER_PROFILE profile((game.appData() / "other.xml").string(), L"Bo");
    MAHJONG_LAYOUT play("1", &profile, true, nullptr, nullptr);
    return play.LoadFromDocument(document, name + ".xml");
  };
  struct CASE {
    const char* name;
    int tiles;
    const char* specials;  // the panel's special count
    bool playable;
  } const cases[] = {
      {"odd", 3, "", false},       // a pair short
      {"short", 4, "2", false},    // one special tile marked, two asked for
      {"finished", 4, "1", true},  // empty tiles (type 42) and one fixed face
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    editor->clickAt(30, 420);  // Clear
    for (int n = 0; n < c.tiles; ++n)
      ASSERT_TRUE(board().fAddChip({90.0f + 96 * n, 77}, 0, false, n == 0, n == 1 ? 5 : 42));
    panel().special_count->fSetText(c.specials);
    panel().level_name->fSetText(c.name);
    ASSERT_TRUE(board().EditorSave());
    EXPECT_EQ(strictRead(c.name), c.playable);
    editor->clickAt(30, 420);
    ASSERT_TRUE(board().EditorLoad()) << "the designer goes on with it";
    ASSERT_EQ(board().GetTiles().size(), size_t(c.tiles));
    int empty = 0;
    for (const MAHJONG_CHIP* t : board().GetTiles()) empty += t->GetType() == 42 && !t->GetIsFixed() ? 1 : 0;
    EXPECT_EQ(empty, c.tiles - 1);
  }
  std::ofstream(levels() / "bad.xml") << R"(<tiles><tile posx="2" posy="2" level="0" type="42" fixed=""/></tiles>)";
  panel().level_name->fSetText("bad");
  EXPECT_FALSE(board().EditorLoad()) << "a damaged file is still refused";
}

TEST_F(Editor, RightClickRemovesALoadedTileOffTheCursorLattice) {
  // Files count half tiles from the grid origin (30, 19): posx 20 is x 510, posy 2 is y 83, off the
  // 24 x 32 lattice the cursor keeps from the screen's corner; the tile's own cell is (504, 64).
  fs::create_directories(levels());
  std::ofstream(levels() / "loaded.xml") << R"(<tiles><tile posx="20" posy="2" level="0" type="0"/>)"
                                         << R"(<tile posx="24" posy="2" level="0" type="0"/></tiles>)";
  panel().level_name->fSetText("loaded");
  ASSERT_TRUE(board().EditorLoad());
  ASSERT_EQ(board().GetTiles().size(), 2u);
  const QS_VECTOR2 first = board().GetTiles()[0]->GetPos().x < board().GetTiles()[1]->GetPos().x
                               ? board().GetTiles()[0]->GetPos()
                               : board().GetTiles()[1]->GetPos();
  ASSERT_TRUE(first == QS_VECTOR2(510, 83));
  editor->clickAt(530, 100, 2);  // cell (528, 96): beside the tile's cell, nothing goes
  EXPECT_EQ(board().GetTiles().size(), 2u);
  editor->clickAt(505, 70, 2);  // cell (504, 64)
  ASSERT_EQ(board().GetTiles().size(), 1u);
  EXPECT_TRUE(board().GetTiles()[0]->GetPos() == QS_VECTOR2(606, 83)) << "the other tile stays";
}

TEST_F(Editor, ViewDrawsTheGridTheCountAndTheLayer) {
  ASSERT_TRUE(board().fAddChip({90, 77}, 0, false, false, 1));
  ASSERT_TRUE(board().fAddChip({90, 77}, 1, false, false, 1));
  game.moveTo(1000, 5);
  game.pressKey(QEL::QVK_SUBTRACT);
  game.step();
  ASSERT_NE(game.findText("Tiles 2"), nullptr) << "the count includes the hidden tile";
  EXPECT_EQ(game.findText("Tiles 2")->colour, 0xFF000000u) << "black on the panel's pale paper";
  EXPECT_NE(game.findText("Layer 0"), nullptr) << "the current layer";
}

TEST(EditorSafety, NoPanelNoFontNoGeometry) {
  play_test::SettingsScope settings;
  GameHarness game;
  play_test::fWritePlayData(game, play_test::fLevel({}));  // no editor pictures and no font
  game.start();
  PLAYER_PROFILE profile((game.appData() / "player.xml").string(), L"Ann");
  MAHJONG_LAYOUT board("1", &profile, true, nullptr, nullptr);
  board.UpdateEditor();  // no panel: nothing
  board.RenderEditor();
  EXPECT_FALSE(board.EditorSave());
  board.SetEditorPanel(new EDITOR_MENU(nullptr));
  game.add([&] { board.UpdateEditor(); }, [&] { board.RenderEditor(); });
  game.moveTo(610, 97);
  game.step(2);
  EXPECT_NE(board.GetPreviewTile(), nullptr);
  {
    GeometryScope tiny(1, 1, 0, 0, 12, 20);
    EXPECT_FALSE(board.fAddChip({90, 77}, 0, false, false, 1));
    game.click(610, 97);
    EXPECT_TRUE(board.GetTiles().empty());
  }
}

}  // namespace
}  // namespace editor_test
