// The level editor's half of the board: placing, removing and shifting tiles on the half-tile lattice,
// the layer and kind commands, the level file commands and the editor's view.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <optional>
#include <sstream>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_EDITOR_MENU.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_TILESET.h"
#include "platform/QFILEREAD.h"
#include "platform/QFILESYS.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"

using namespace QEL;

// Created on first use by sEditor and owned by the board through m_editorState; the panel, the
// preview tile and the font are owned here and freed with it.
struct MAHJONG_LAYOUT::EDITOR_STATE {
  std::unique_ptr<EDITOR_MENU> panel;
  std::unique_ptr<MAHJONG_CHIP> preview;
  std::unique_ptr<QC_FONT> font;
  // The last cell a drag edited, so that holding a button adds or removes at each cell once. Adds
  // store it relative to the grid origin, removals as the screen cell; releasing both buttons sets
  // it to (-1, -1).
  QS_VECTOR2 lastEdited{0, 0};
  // The layer the current drag began on, -1 when no button is held. A drag only edits while the
  // cursor stays on this layer, so dragging over an existing tile does not stack onto it.
  int dragLayer = -1;
  bool bonus = false;
  bool special = false;
  // Copied from the panel's selected_face each frame the pointer is over the grid. The default
  // makes fAddChip lay empty cells.
  int selectedType = EDITOR_EMPTY_TILE;
  // What the panel cannot hold of the last loaded file, written back by the next save.
  std::string tilesDistance;
  std::string background;
  // The level when the editor opened or last saved or loaded it; unset until the first frame.
  std::optional<std::string> kept;
  // Set by Escape with unsaved changes and cleared by a successful save or load; EditorAsksToLeave
  // reports it.
  bool leave = false;
};

// Defined here, where EDITOR_STATE is complete, so the header can hold a unique_ptr to a type it
// only declares.
void MAHJONG_LAYOUT::EDITOR_STATE_DELETE::operator()(EDITOR_STATE* state) const { delete state; }

// Creates the state when it is first needed. The const getters below return defaults instead, so
// reading never creates it.
MAHJONG_LAYOUT::EDITOR_STATE& MAHJONG_LAYOUT::sEditor() {
  if (!m_editorState) m_editorState.reset(new EDITOR_STATE);
  return *m_editorState;
}

namespace {

// Index k matches panel->suits[k]. Save writes the checked ones as attributes of "suits", and load
// reads them back by the same names.
const char* const kSuitAttributes[EDITOR_SUIT_COUNT] = {"digits", "dots", "bamboo", "dragons",
                                                        "winds",  "flowers", "seasons"};
// Indexed by the EDITOR_TASK_BOX values, both when saving a task's "type" and when loading it back
// into the three check boxes.
const char* const kTaskTypes[3] = {"time", "money", "moves"};  // by EDITOR_TASK_BOX
// Saved when both the panel's box and the background kept from a load are empty; on load this
// exact path turns back into an empty box.
const char* const kDefaultBackground = "data/surfaces/bgnd/ Lotus_room.jpg";
// A box text "garden" saves as folder + "garden" + extension, and a loaded path of that shape is
// cut back to "garden".
const char* const kBackgroundFolder = "data/surfaces/";
const char* const kBackgroundExtension = ".png";

// A text box's text, copied at once (the narrow text lives in one buffer shared by every box).
std::string fText(const QC_GUI_TEXTBOX* box) {
  // A null box and a null text both give an empty string.
  const char* text = box ? box->fGetTextC() : nullptr;
  return text ? text : "";
}

// The comparisons are strict, so a point on an edge line counts as outside; MoveAllChips therefore
// refuses a shift that puts a tile's position on the grid's border.
bool fInsideGrid(const QS_VECTOR2& p, const QS_VECTOR2& origin) {
  return p.x > origin.x && p.x < origin.x + float(_layout_cols * _layout_chip_width) && p.y > origin.y &&
         p.y < origin.y + float(_layout_rows * _layout_chip_height);
}

// A point rounded down to the half-tile lattice counted from the screen's corner.
QS_VECTOR2 fLatticeCell(const QS_VECTOR2& p, int hw, int hh) {
  // Works on the truncated coordinate, so a fraction is kept: with hw 20, x 47 gives 40 and x 47.5
  // gives 40.5.
  return QS_VECTOR2(p.x - float(static_cast<long long>(p.x) % hw), p.y - float(static_cast<long long>(p.y) % hh));
}

// False when there is no input context; otherwise true only for fKey's -1 state.
bool fReleased(int code) { return QC_INPUT::_context && QC_INPUT::_context->fKey(code) == -1; }

// A button's click or, when it reported none, its key's release.
bool fCommand(QC_AUTOBUTTON5& button, int key, bool keysOn) {
  // fUpdate runs every frame, even while keys are off, so the button still reacts to the mouse
  // while a text box has focus.
  return button.fUpdate() == BUTTON_CLICKED || (keysOn && fReleased(key));
}

// An empty resource directory leaves the path relative; otherwise exactly one slash joins the two
// parts.
std::string fResourcePath(const std::string& relative) {
  std::string root = QC_FILESYS::_context ? QC_FILESYS::_context->fGetResourceDirectory() : std::string();
  if (!root.empty() && root.back() != '/') root += '/';
  return root + relative;
}

// The panel's boxes of one extra task.
struct TASK_ROW {
  // The level file's element for this task, its value box and its three type boxes indexed by
  // EDITOR_TASK_BOX.
  const char* element;
  QC_GUI_TEXTBOX* value;
  std::array<std::unique_ptr<QC_AUTOCHECKBOX5>, 3>* types;
};

// Row 0 is "extratask1" and row 1 is "extratask2". The pointers reach into the panel and stay
// valid only as long as it does.
std::array<TASK_ROW, 2> fTaskRows(EDITOR_MENU& panel) {
  return {{{"extratask1", panel.task1_value.get(), &panel.task1_type},
           {"extratask2", panel.task2_value.get(), &panel.task2_type}}};
}

}  // namespace

EDITOR_MENU* MAHJONG_LAYOUT::GetEditorPanel() const { return m_editorState ? m_editorState->panel.get() : nullptr; }
MAHJONG_CHIP* MAHJONG_LAYOUT::GetPreviewTile() const {
  return m_editorState ? m_editorState->preview.get() : nullptr;
}
QS_VECTOR2 MAHJONG_LAYOUT::GetLastEditedCell() const {
  return m_editorState ? m_editorState->lastEdited : QS_VECTOR2(0, 0);
}
int MAHJONG_LAYOUT::GetDragLayer() const { return m_editorState ? m_editorState->dragLayer : -1; }
bool MAHJONG_LAYOUT::GetEditorBonus() const { return m_editorState && m_editorState->bonus; }
bool MAHJONG_LAYOUT::GetEditorSpecial() const { return m_editorState && m_editorState->special; }
int MAHJONG_LAYOUT::GetSelectedType() const {
  return m_editorState ? m_editorState->selectedType : int(EDITOR_EMPTY_TILE);
}

void MAHJONG_LAYOUT::SetEditorPanel(EDITOR_MENU* panel) {
  EDITOR_STATE& state = sEditor();
  state.panel.reset(panel);
  // The font and the editor's resource folder are set up only once per state; a later panel reuses
  // them.
  if (!state.font) {
    state.font = fEditorFont(0, -10);
    if (QC_GAME::_context) QC_GAME::_context->fResOpen("data/editor/");
  }
  m_editor = true;
  fCheckIsFreeForAll();  // empty tiles take the editor's pictures
}

// The position is first turned into a screen point. The lattice test then counts from the screen's
// corner, so with hw 20 and origin.x 30, a position.x of 10 (screen 40) is accepted and 20 (screen
// 50) is refused.
bool MAHJONG_LAYOUT::fAddChip(const QS_VECTOR2& position, int layer, bool bonus, bool special, int type) {
  const int hw = _layout_chip_width / 2, hh = _layout_chip_height / 2;
  if (hw <= 0 || hh <= 0) return false;  // no lattice for tiles under 2 pixels
  const QS_VECTOR2 p(position.x + m_origin.x, position.y + m_origin.y);
  if (!fInsideGrid(p, m_origin)) return false;
  if (static_cast<long long>(p.x) % hw != 0 || static_cast<long long>(p.y) % hh != 0) return false;
  // Tiles of EDITOR_EMPTY_TILE type use the editor's free-cell picture and stay unfixed.
  // RenderEditor gives a body only to fixed tiles.
  if (type < -3 || type > EDITOR_EMPTY_TILE) return false;
  const bool empty = type == EDITOR_EMPTY_TILE;
  auto* tile = new MAHJONG_CHIP(empty ? m_editorFreeCell : m_face, p, layer, bonus, special);
  tile->SetFixed(!empty);
  tile->SetType(type);
  // Nothing refuses a second tile at the same cell and layer; only sEditorMouse's lastEdited keeps
  // one drag from adding twice.
  m_tiles.push_back(tile);
  // Re-sorting keeps layers ascending in the list, which RenderEditor's draw order and
  // UpdateEditor's reverse search for the topmost tile both depend on.
  fSortChips(1, true);
  fCheckIsFreeForAll();
  // The count is taken again from the whole list rather than adjusted by one.
  m_specialCount = 0;
  for (const MAHJONG_CHIP* t : m_tiles) m_specialCount += t->GetIsSpecial() ? 1 : 0;
  // The current layer follows the new tile upward, and the highest layer never stays below it.
  m_editorLayer = std::max(m_editorLayer, layer);
  m_highestLayer = std::max(m_highestLayer, m_editorLayer);
  return true;
}

// All or nothing: the first loop vets every tile's position before any moves. Only the position
// point is tested, not the tile's far corner.
void MAHJONG_LAYOUT::MoveAllChips(const QS_VECTOR2& shift) {
  for (const MAHJONG_CHIP* tile : m_tiles)
    if (!fInsideGrid(tile->GetPos() + shift, m_origin)) return;
  for (MAHJONG_CHIP* tile : m_tiles) tile->SetPos(tile->GetPos() + shift);
}

void MAHJONG_LAYOUT::sEditorMouse(const QS_VECTOR2& cell, int cursorLayer) {
  EDITOR_STATE& state = sEditor();
  // For each button, 1 starts a drag, any non-zero value keeps it going, and 0 means it is up.
  const int left = QC_INPUT::_context->fKey(1), right = QC_INPUT::_context->fKey(2);
  if (left == 1) state.dragLayer = cursorLayer;
  if (left != 0) {
    const QS_VECTOR2 d = cell - m_origin;
    if (!(d == state.lastEdited) && state.dragLayer == cursorLayer) {
      fAddChip(d, cursorLayer, state.bonus, state.special, state.selectedType);
      state.lastEdited = d;
      state.dragLayer = cursorLayer;
    }
  } else if (right == 0) {
    state.lastEdited = QS_VECTOR2(-1, -1);
    state.dragLayer = -1;
  }
  // Removal is skipped when there is no tile to remove.
  if (m_tiles.empty()) return;
  if (right == 1) state.dragLayer = cursorLayer;
  if (right != 0 && !(cell == state.lastEdited) && state.dragLayer == cursorLayer) {
    // The tile whose own lattice cell is the cursor's: the tile exactly at the cell, or a loaded one that
    // lies off the lattice (level files count from the grid origin, the cursor from the screen's corner).
    const int hw = _layout_chip_width / 2, hh = _layout_chip_height / 2;
    for (MAHJONG_CHIP* tile : m_tiles)
      if (fLatticeCell(tile->GetPos(), hw, hh) == cell && tile->GetLevel() == cursorLayer - 1) {
        // sForgetTile also clears the board's pointers to the tile, and the free state is then
        // recomputed for the tiles it covered.
        sForgetTile(tile);
        fCheckIsFreeForAll();
        break;
      }
    // Recorded even when no tile matched, so a held right button does not retry this cell.
    state.lastEdited = cell;
    state.dragLayer = cursorLayer;
  }
}

void MAHJONG_LAYOUT::UpdateEditor() {
  EDITOR_MENU* panel = GetEditorPanel();
  const int hw = _layout_chip_width / 2, hh = _layout_chip_height / 2;
  if (!m_editor || !panel || !QC_INPUT::_context || hw <= 0 || hh <= 0) return;
  EDITOR_STATE& state = sEditor();
  QC_INPUT& input = *QC_INPUT::_context;

  if (!input.fIsMouseInFrame(m_origin.x, m_origin.y, float(_layout_cols * _layout_chip_width),
                             float(_layout_rows * _layout_chip_height))) {
    // Leaving the grid drops the preview, and RenderEditor then draws the plain layers.
    state.preview.reset();
  } else {
    float x = 0, y = 0;
    input.fGetMousePos(&x, &y);
    // The lattice point nearest the pointer, so that the tile stands under it (rounded down, it stood
    // up to half a tile above and left of the click).
    const QS_VECTOR2 cell = fLatticeCell(QS_VECTOR2(x + float(hw / 2), y + float(hh / 2)), hw, hh);
    int cursorLayer = 0;
    // The list ascends by layer, so the reverse scan meets the highest tile first. A tile within
    // half a tile of the cell on both axes, and not above the current layer, sets the cursor one
    // layer up; a hit on layer 2 puts the preview on 3, and an empty spot gives 0.
    for (auto it = m_tiles.rbegin(); it != m_tiles.rend(); ++it) {
      const MAHJONG_CHIP& tile = **it;
      const float dx = cell.x - tile.GetPos().x, dy = cell.y - tile.GetPos().y;
      if (tile.GetLevel() <= m_editorLayer && static_cast<long long>(dx * dx) <= hw * hw &&
          static_cast<long long>(dy * dy) <= hh * hh) {
        cursorLayer = tile.GetLevel() + 1;
        break;
      }
    }
    // The preview is made once and then only moved, so it keeps the empty-cell picture and type.
    if (state.preview) {
      state.preview->SetPos(cell);
      state.preview->SetLevel(cursorLayer);
    } else {
      state.preview = std::make_unique<MAHJONG_CHIP>(m_editorEmptyCell, cell, cursorLayer, false, false);
      state.preview->SetType(EDITOR_EMPTY_TILE);
    }
    state.selectedType = panel->selected_face;
    // A click on the panel must not also lay a hidden tile under it.
    if (!panel->palette_open && !EDITOR_MENU::IsOverPanel(x)) sEditorMouse(cell, cursorLayer);
  }

  // Both buttons are polled every frame, before any key command, whether or not the pointer is
  // over the grid.
  if (panel->save->fUpdate() == BUTTON_CLICKED) EditorSave();
  if (panel->load->fUpdate() == BUTTON_CLICKED) EditorLoad();

  // Typing in a text box must not edit the board.
  const bool keys = !panel->HasTextFocus();
  // The layer can only be raised up to m_highestLayer, which only fAddChip and clear change.
  if (fCommand(*panel->layer_up, QVK_ADD, keys) && m_editorLayer < m_highestLayer) ++m_editorLayer;
  if (fCommand(*panel->layer_down, QVK_SUBTRACT, keys) && m_editorLayer > 0) --m_editorLayer;

  struct KIND {
    QC_AUTOBUTTON5* button;
    int key;
    bool bonus, special;
  } const kinds[] = {{panel->bonus_kind.get(), '1', true, false},
                     {panel->normal_kind.get(), '2', false, false},
                     {panel->special_kind.get(), '3', false, true}};
  // Each of the three buttons is polled every pass. The matching one sets the kind of later tiles
  // and moves the panel's circle to itself.
  for (const KIND& kind : kinds)
    if (fCommand(*kind.button, kind.key, keys)) {
      state.bonus = kind.bonus, state.special = kind.special;
      panel->SetCirclePos(kind.button);
    }

  // The kept snapshot is left alone, so clearing a board that had tiles counts as an unsaved
  // change.
  if (panel->clear->fUpdate() == BUTTON_CLICKED) {
    DeleteTiles();
    m_highestLayer = m_editorLayer = 0;
  }
  // Taken on the first frame with a panel, so unsaved changes are measured from what the board and
  // the panel held then.
  if (!state.kept) state.kept = sEditorSnapshot();
  // With nothing unsaved, Escape ends the program through QC_GAME; otherwise it only raises the
  // leave request.
  if (keys && fReleased(QVK_ESCAPE)) {
    if (sEditorSnapshot() != *state.kept) state.leave = true;
    else if (QC_GAME::_context) QC_GAME::_context->fExit();
  }
  // The arrow keys shift the whole layout by half a tile, with up meaning negative y; a shift that
  // any tile cannot take is dropped.
  if (keys) {
    const struct {
      int key;
      float x, y;
    } shifts[] = {{QVK_RIGHT, float(hw), 0}, {QVK_LEFT, float(-hw), 0}, {QVK_UP, 0, float(-hh)}, {QVK_DOWN, 0, float(hh)}};
    for (const auto& s : shifts)
      if (fReleased(s.key)) MoveAllChips(QS_VECTOR2(s.x, s.y));
  }
  panel->Update();
}

void MAHJONG_LAYOUT::RenderEditor() {
  EDITOR_MENU* panel = GetEditorPanel();
  if (!panel) return;
  EDITOR_STATE& state = sEditor();
  const int w = _layout_chip_width, h = _layout_chip_height, rows = _layout_rows, cols = _layout_cols;
  if (QC_RENDER* render = QC_RENDER::_context) {
    const QS_COLOR white(0xFFFFFFFFu);
    // There are rows + 1 horizontal lines and cols + 1 vertical ones, so the grid is closed on
    // every side.
    for (int i = 0; i <= rows; ++i)
      render->fRenderLine(int(m_origin.x), int(m_origin.y + float(i * h)), int(m_origin.x + float(cols * w)),
                          int(m_origin.y + float(i * h)), white);
    for (int j = 0; j <= cols; ++j)
      render->fRenderLine(int(m_origin.x + float(j * w)), int(m_origin.y), int(m_origin.x + float(j * w)),
                          int(m_origin.y + float(rows * h)), white);
  }
  // Bonus takes precedence over special for the body. Unfixed (empty) tiles get none and show only
  // their own picture.
  auto draw = [this](MAHJONG_CHIP* tile) {
    fColorTile(tile);
    QC_SPRITE* base = nullptr;
    if (tile->GetIsFixed()) base = tile->GetIsBonus() ? m_bonusBody : tile->GetIsSpecial() ? m_specialBody : m_body;
    tile->fRender(base, false, nullptr);
  };
  // Drawn in two passes around the preview, so tiles on higher layers, up to the current one,
  // cover it as a real tile would be covered.
  if (MAHJONG_CHIP* preview = state.preview.get()) {
    const int p = preview->GetLevel();
    for (MAHJONG_CHIP* tile : m_tiles)
      if (tile->GetLevel() <= p) draw(tile);
    // The preview shares the empty tile's picture: shown untinted whatever the last empty tile left.
    if (preview->GetSprite()) preview->GetSprite()->fSetColor(0xFFFFFFFFu);
    preview->fRender(nullptr, false, nullptr);
    for (MAHJONG_CHIP* tile : m_tiles)
      if (tile->GetLevel() > p && tile->GetLevel() <= m_editorLayer) draw(tile);
  } else {
    for (MAHJONG_CHIP* tile : m_tiles)
      if (tile->GetLevel() <= m_editorLayer) draw(tile);
  }
  panel->Render();
  if (QC_FONT* font = state.font.get()) {
    // Named, and clear of the full-screen bars' trim along the picture's left edge; the layer between
    // its two arrows.
    font->fSetColor(0xFF000000u);
    font->fSetSize(0.7f);
    font->fRender(10, 6, "Tiles %i", int(m_tiles.size()));
    font->fRender(44, 129, "Layer %i", m_editorLayer);
  }
}

// --- level file commands

bool MAHJONG_LAYOUT::fIsSafeLevelName(const std::string& name) {
  // Refuses a leading slash, control, DEL and non-ASCII bytes, backslash, colon and any ".."
  // component. "pack1/level3" passes, "a/../b" does not, and an empty name passes.
  if (!name.empty() && name.front() == '/') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c >= 0x80 || c == '\\' || c == ':') return false;
  std::stringstream parts(name);
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") return false;
  return true;
}

std::string MAHJONG_LAYOUT::fEditorLevelPath(const std::string& name) {
  // For example, "level3" gives "XML/levels/level3.xml" and an empty name gives
  // "XML/levels/default.xml".
  return "XML/levels/" + (name.empty() ? std::string("default") : name) + ".xml";
}

bool MAHJONG_LAYOUT::EditorSave() {
  EDITOR_MENU* panel = GetEditorPanel();
  const int hw = _layout_chip_width / 2, hh = _layout_chip_height / 2;
  if (!panel || hw <= 0 || hh <= 0) return false;
  EDITOR_STATE& state = sEditor();
  const std::string name = fText(panel->level_name.get());
  if (!fIsSafeLevelName(name)) return false;
  const std::string task1 = fText(panel->task1_value.get());
  // The task 1 box sets targetmoves whatever that task's type is. An empty box gives 10, and text
  // atoi cannot read gives 0.
  m_targetMoves = task1.empty() ? 10 : std::atoi(task1.c_str());

  pugi::xml_document document;
  document.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
  pugi::xml_node tiles = document.append_child("tiles");
  tiles.append_attribute("targetmoves") = m_targetMoves;
  const std::string specs = fText(panel->special_count.get());
  if (!specs.empty()) tiles.append_attribute("specsTotal") = std::atoi(specs.c_str());
  const std::string background = fText(panel->background_name.get());
  // The panel's box wins; next comes a path kept from a load that did not fit the
  // folder-and-extension shape, and last the default.
  const std::string backgroundPath = !background.empty()         ? kBackgroundFolder + background + kBackgroundExtension
                                     : !state.background.empty() ? state.background
                                                                 : std::string(kDefaultBackground);
  tiles.append_attribute("background") = backgroundPath.c_str();
  // Written back only when the last loaded file had one; the panel has no box for it.
  if (!state.tilesDistance.empty()) tiles.append_attribute("tilesDistance") = state.tilesDistance.c_str();
  sWriteTiles(tiles);
  pugi::xml_node suits = document.append_child("suits");
  for (int k = 0; k < EDITOR_SUIT_COUNT; ++k)
    if (panel->suits[k]->fIsChecked()) suits.append_attribute(kSuitAttributes[k]) = "true";
  const std::array<TASK_ROW, 2> tasks = fTaskRows(*panel);
  for (const auto& task : tasks) {
    const std::string value = fText(task.value);
    // A task with an empty value box is left out of the file entirely.
    if (value.empty()) continue;
    pugi::xml_node node = document.append_child(task.element);
    node.append_attribute("val") = value.c_str();
    const char* type = "";
    // With several boxes checked, the last in this order wins (moves over time over money); with
    // none checked, the type is empty.
    for (int box : {EDITOR_TASK_MONEY, EDITOR_TASK_TIME, EDITOR_TASK_MOVES})
      if ((*task.types)[box]->fIsChecked()) type = kTaskTypes[box];
    node.append_attribute("type") = type;
  }

  const std::string path = fResourcePath(fEditorLevelPath(name));
  std::error_code ec;
  // The file it replaces stays beside it.
  if (std::filesystem::is_regular_file(path, ec))
    std::filesystem::copy_file(path, path + ".bak", std::filesystem::copy_options::overwrite_existing, ec);
  // On a failed write, kept and leave stay unchanged, so the edits still count as unsaved.
  if (!sSaveDocument(document, path)) return false;
  state.kept = sEditorSnapshot();
  state.leave = false;
  return true;
}

bool MAHJONG_LAYOUT::EditorAsksToLeave() const { return m_editorState && m_editorState->leave; }

std::string MAHJONG_LAYOUT::sEditorSnapshot() const {
  std::ostringstream out;
  // One line per tile with its place, layer, type and kind flags, in list order, followed by the
  // panel's five texts and every check box.
  for (const MAHJONG_CHIP* t : m_tiles)
    out << t->GetPos().x << ' ' << t->GetPos().y << ' ' << t->GetLevel() << ' ' << t->GetType() << ' '
        << t->GetIsBonus() << t->GetIsSpecial() << '\n';
  if (const EDITOR_MENU* panel = GetEditorPanel()) {
    for (const QC_GUI_TEXTBOX* box : {panel->level_name.get(), panel->task1_value.get(), panel->task2_value.get(),
                                      panel->background_name.get(), panel->special_count.get()})
      out << fText(box) << '\n';
    for (const auto& box : panel->suits) out << box->fIsChecked();
    for (const auto* group : {&panel->task1_type, &panel->task2_type})
      for (const auto& box : *group) out << box->fIsChecked();
  }
  return out.str();
}

bool MAHJONG_LAYOUT::EditorLoad() {
  EDITOR_MENU* panel = GetEditorPanel();
  if (!panel) return false;
  EDITOR_STATE& state = sEditor();
  const std::string name = fText(panel->level_name.get());
  // Unlike save, an empty name is refused here, and so is a name with no file behind it.
  if (name.empty() || !fIsSafeLevelName(name)) return false;
  const std::string relative = fEditorLevelPath(name);
  const std::string path = fResourcePath(relative);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const std::string task1 = fText(panel->task1_value.get());
  m_targetMoves = task1.empty() ? 10 : std::atoi(task1.c_str());
  // Read from disk: a file saved in this run is in no pack's records, and the loader caches documents.
  pugi::xml_document document;
  QS_FILE_BYTES bytes;
  // A read or parse failure returns before LoadFromDocument, so the board and the panel are
  // untouched.
  if (fReadFile(path.c_str(), bytes) != READ_OK || !document.load_buffer(bytes.data.get(), bytes.size)) return false;
  // A level still being built (odd tile count, specials short) loads here; the game refuses to play it.
  if (!LoadFromDocument(document, relative, true)) return false;

  // The panel shows the file, so the next save writes back what was read.
  const pugi::xml_node tiles = document.child("tiles");
  const pugi::xml_node suits = document.child("suits");
  for (int k = 0; k < EDITOR_SUIT_COUNT; ++k)
    panel->suits[k]->fSetState(!suits || suits.attribute(kSuitAttributes[k])
                                   ? QETEC::BTNSTATE_SELECTED
                                   : QETEC::BTNSTATE_NORMAL);
  const pugi::xml_attribute specs = tiles.attribute("specsTotal");
  panel->special_count->fSetText(specs ? specs.value() : "");
  state.tilesDistance = tiles.attribute("tilesDistance").value();
  std::string background = tiles.attribute("background").value();
  state.background.clear();
  const std::string folder = kBackgroundFolder, extension = kBackgroundExtension;
  // A path of the form folder + name + extension with a non-empty name, such as
  // "data/surfaces/garden.png", shows as "garden". Any other path stays hidden in state.background
  // so that save writes it back unchanged.
  if (background == kDefaultBackground) {
    background.clear();
  } else if (background.size() > folder.size() + extension.size() && background.starts_with(folder) &&
             background.ends_with(extension)) {
    background = background.substr(folder.size(), background.size() - folder.size() - extension.size());
  } else {
    state.background = background;
    background.clear();
  }
  panel->background_name->fSetText(background.c_str());
  const std::array<TASK_ROW, 2> tasks = fTaskRows(*panel);
  for (const auto& task : tasks) {
    // A missing task element gives an empty value and an empty type, which checks none of the
    // three boxes.
    const pugi::xml_node node = document.child(task.element);
    task.value->fSetText(node.attribute("val").value());
    const std::string type = node.attribute("type").value();
    for (int box = 0; box < 3; ++box)
      (*task.types)[box]->fSetState(type == kTaskTypes[box] ? QETEC::BTNSTATE_SELECTED : QETEC::BTNSTATE_NORMAL);
  }
  // Taken after the panel is filled in, so a fresh load shows no unsaved changes.
  state.kept = sEditorSnapshot();
  state.leave = false;
  return true;
}
