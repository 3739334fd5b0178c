/*
 * Builds and drives the level editor's side panel: buttons, suit checkboxes, two task rows, text
 * boxes and a palette of tile faces. Every control is a unique_ptr created in the constructor at
 * fixed screen coordinates, with textures fetched through the game's resource loader when a game
 * context exists. Update advances the controls, toggles the palette and records selected_face,
 * which Render shows on the closed palette button. Labels use a font that fEditorFont builds from
 * a copied description so its line height can be changed.
 */
#include "game/MAHJONG_EDITOR_MENU.h"

#include <algorithm>
#include <pugixml.hpp>

#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_CONSTS.h"

using namespace QEL;

namespace {

constexpr int kPaletteColumns = 9, kPaletteRows = 5;

// Without a game context a null texture is returned, and the sprite or button is built on it.
QS_TEXTURE* fImage(const char* name) {
  return QC_GAME::_context ? QC_GAME::_context->fResGetImage(name) : nullptr;
}

std::unique_ptr<QC_SPRITE> fSprite(const char* name, float w, float h) {
  auto sprite = std::make_unique<QC_SPRITE>(fImage(name));
  sprite->fSetSize(w, h);
  return sprite;
}

// A square button with sides of size, placed at (x, y).
std::unique_ptr<QC_AUTOBUTTON5> fRoundButton(const char* name, int size, float x, float y) {
  auto button = std::make_unique<QC_AUTOBUTTON5>(fImage(name), nullptr, UI_TYPE(1), 0.0f, 0.0f);
  button->fSetSize(size, size, QETEC::HOT_SPOT(4));
  button->fSetPos(x, y);
  return button;
}

std::unique_ptr<QC_AUTOCHECKBOX5> fCheckBox(float x, float y) {
  auto box = std::make_unique<QC_AUTOCHECKBOX5>(fImage("data/buttons/ checkbox.png"));
  box->fSetPos(x, y);
  return box;
}

}  // namespace

std::unique_ptr<QC_FONT> fEditorFont(int lineHeightChange, int spacingChange) {
  // A local copy, so the line height can change without touching the loaded description. Until a
  // source is found it holds a bare "font" element.
  pugi::xml_document copy;
  pugi::xml_node font = copy.append_child("font");
  QS_TEXTURE* page = nullptr;
  if (QC_GAME* game = QC_GAME::_context) {
    // The fonts folder is opened before the two names relative to it are requested.
    game->fResOpen("data/fonts/");
    if (pugi::xml_document* description = game->fResGetXmlDocument("TrebuchetMSREGULAR.fnt")) {
      // The empty placeholder is swapped for a full copy of the source's "font" element.
      if (pugi::xml_node source = description->child("font")) copy.remove_child(font), font = copy.append_copy(source);
      game->fResFreeXmlDocument(description);
      // Requested only when the description was found; otherwise the font is built with a null
      // page.
      page = game->fResGetImage("TrebuchetMSREGULAR_0.png");
    }
  }
  // A missing "common" or "lineHeight" is added, and a missing height counts from 0. A lineHeight
  // of 32 with change -15 becomes 17; a missing one becomes -15.
  pugi::xml_node common = font.child("common") ? font.child("common") : font.append_child("common");
  pugi::xml_attribute height = common.attribute("lineHeight") ? common.attribute("lineHeight")
                                                                : common.append_attribute("lineHeight");
  height = height.as_int() + lineHeightChange;
  auto result = std::make_unique<QC_FONT>(font, page, 600);
  result->fSetHotSpot(QETEC::TOP_LEFT);
  // The change is added to the spacing the description gives; the menu asks for -8.
  result->fSetLetterSpacing(result->fGetLetterSpacing() + spacingChange);
  return result;
}

namespace {

std::unique_ptr<QC_GUI_TEXTBOX> fTextBox(int id, QC_FONT* font, float x, float y, int width) {
  auto box = std::make_unique<QC_GUI_TEXTBOX>(id, font, fImage("data/editor/ textbox.png"));
  box->fSetPos(x, y, 0);
  // Letters as close as the labels' (the font's spacing): by their bare widths a typed name read
  // "p k 1 l v 2".
  box->fSetLetterOffset(font->fGetLetterSpacing());
  // Height 0; only the width is set here.
  box->fSetSize(width, 0);
  return box;
}

// Time at (x - 60, y + 40), money 50 to the right, moves 50 further.
void fPlaceTaskGroup(std::array<std::unique_ptr<QC_AUTOCHECKBOX5>, 3>& group, const QC_GUI_TEXTBOX& value) {
  const QS_VECTOR2 p = value.fGetPos();
  // For a value box at (80, 235), the boxes stand at (20, 275), (70, 275) and (120, 275).
  for (int k = 0; k < 3; ++k) group[k] = fCheckBox(p.x - 60 + 50 * k, p.y + 40);
}

}  // namespace

EDITOR_MENU::EDITOR_MENU(QS_TEXTURE* paletteSheet) {
  if (QC_GAME::_context) QC_GAME::_context->fResOpen("data/editor/");
  background = fSprite("data/editor/ editMenuBack.png", 220, 1024);
  background->fSetPos(60, 512, 0);
  background->fCalculateHotSpot(4, 0, 0);
  tooltip = fSprite("data/editor/ tooltip-bubble.png", 300, 350);
  tooltip->fSetPos(110, 405, 0);
  tooltip->fCalculateHotSpot(0, 0, 0);
  // Suit checkboxes go down 20 pixels each from y 614, and all start checked.
  for (int k = 0; k < EDITOR_SUIT_COUNT; ++k) {
    suits[k] = fCheckBox(15, 614 + 20.0f * k);
    suits[k]->fSetState(QETEC::BTNSTATE_SELECTED);
  }
  save = fRoundButton("data/editor/ save_btn.png", 50, 130, 50);
  load = fRoundButton("data/editor/ BTN_load.png", 50, 30, 50);
  clear = fRoundButton("data/editor/ BTN_clear.png", 50, 30, 420);
  layer_up = fRoundButton("data/editor/ lvl_up.png", 25, 30, 135);
  layer_down = fRoundButton("data/editor/ lvl_dwn.png", 25, 100, 135);
  palette_button = fRoundButton("data/buttons/ BTN_4.png", 50, 100, 420);

  // Line height cut by 15 and letters drawn 8 closer than the description gives.
  font = fEditorFont(-15, -8);
  // The body text's dark colour: the warm title red, once its thin letters are smoothed, reads at
  // less than 4.5 : 1 on any ground.
  font->fSetColor(MAHJONG_CONSTS::GetInstance()->color_text);
  level_name = fTextBox(5, font.get(), 85, 95, 170);
  money_icon = fSprite("data/editor/ money.png", 20, 20);
  time_icon = fSprite("data/editor/ time.png", 20, 20);
  moves_icon = fSprite("data/editor/ walk.png", 20, 20);
  task1_value = fTextBox(1, font.get(), 80, 235, 160);
  fPlaceTaskGroup(task1_type, *task1_value);
  task2_value = fTextBox(2, font.get(), 80, 335, 160);
  fPlaceTaskGroup(task2_type, *task2_value);
  background_name = fTextBox(3, font.get(), 85, 490, 170);
  special_count = fTextBox(4, font.get(), 50, 575, 100);

  circle = fSprite("data/editor/ circle.png", 37, 37);
  circle->fCalculateHotSpot(4, 0, 0);
  bonus_kind = fRoundButton("data/editor/ bonus_btn.png", 35, 30, 175);
  special_kind = fRoundButton("data/editor/ spec_btn.png", 35, 140, 175);
  normal_kind = fRoundButton("data/editor/ normal_btn.png", 35, 85, 175);

  palette_open = false;
  selected_face = EDITOR_EMPTY_TILE;
  for (int i = 0; i < EDITOR_PALETTE_SIZE; ++i) {
    // Nine columns: entry 10 sits in column 1, row 1, at (169, 555), and shows cell 11.
    const int c = i % kPaletteColumns, r = i / kPaletteColumns;
    // Only the empty-tile entry has its own picture; every other entry crops the shared sheet.
    QS_TEXTURE* texture = i == EDITOR_EMPTY_TILE ? fImage("data/editor/ empty-chip.png") : paletteSheet;
    palette[i] = std::make_unique<QC_AUTOBUTTON5>(texture, nullptr, UI_TYPE(2), 25.0f, 40.0f);
    palette[i]->fSetPos(140.0f + 29 * c, 505.0f + 50 * r);
    // The cell Update gives it: the palette button shows the selected entry (the empty tile at first)
    // before the palette was ever opened, and a button's first strip frame is a squeezed crop.
    palette[i]->fGetSprite()->fSetFrame(kPaletteColumns, kPaletteRows, i + 1);
  }
  // The selection circle starts on the normal-tile button.
  SetCirclePos(normal_kind.get());
}

EDITOR_MENU::~EDITOR_MENU() = default;

// Null boxes are passed over; the first box found holding focus returns true.
bool EDITOR_MENU::HasTextFocus() const {
  for (const QC_GUI_TEXTBOX* box :
       {level_name.get(), task1_value.get(), task2_value.get(), background_name.get(), special_count.get()})
    if (box && box->fGetFocus()) return true;
  return false;
}

void EDITOR_MENU::sUpdateTaskGroup(std::array<std::unique_ptr<QC_AUTOCHECKBOX5>, 3>& group) {
  // A radio group that may also be left empty: a click leaves the other two unchecked (shown hovered).
  for (int k = 0; k < 3; ++k)
    if (group[k]->fUpdate() == BUTTON_CLICKED)
      for (int other = 0; other < 3; ++other)
        if (other != k) group[other]->fSetState(QETEC::BTNSTATE_OVER);
}

void EDITOR_MENU::Update() {
  for (auto& box : suits) box->fUpdate();
  sUpdateTaskGroup(task1_type);
  sUpdateTaskGroup(task2_type);
  for (QC_GUI_TEXTBOX* box :
       {level_name.get(), task1_value.get(), task2_value.get(), background_name.get(), special_count.get()})
    box->fUpdate();
  // The palette button toggles the palette. While it is closed, no entry is updated.
  if (palette_button->fUpdate() == BUTTON_CLICKED) palette_open = !palette_open;
  if (!palette_open) return;
  for (int i = 0; i < EDITOR_PALETTE_SIZE; ++i) {
    // A click picks that face and closes the palette, but the loop still updates the remaining
    // entries this frame.
    if (palette[i]->fUpdate() == BUTTON_CLICKED) selected_face = i, palette_open = false;
    // The entry's own hover frames span its whole picture; put its cell back.
    palette[i]->fGetSprite()->fSetFrame(kPaletteColumns, kPaletteRows, i + 1);
  }
}

void EDITOR_MENU::sRenderTaskGroup(std::array<std::unique_ptr<QC_AUTOCHECKBOX5>, 3>& group) {
  // Icon order matches the boxes fPlaceTaskGroup places: time, money, moves. Each icon sits 30
  // right of and 5 below its box.
  QC_SPRITE* icons[3] = {time_icon.get(), money_icon.get(), moves_icon.get()};
  for (int k = 0; k < 3; ++k) {
    group[k]->fRender();
    const QS_VECTOR2 p = group[k]->fGetPos();
    icons[k]->fRender(p.x + 30, p.y + 5, 0, 1, 1);
  }
}

void EDITOR_MENU::Render() {
  // English only: the narrow renderer has no letters past ASCII, and the bytes of the translations
  // it skipped left stray characters (the "1" of "task 1 ... 1") beside the words.
  static const char* const kSuitLabels[EDITOR_SUIT_COUNT] = {"-digits", "-dots",    "-bamboo", "-dragons",
                                                             "-winds",  "-flowers", "-seasons"};
  auto label = [this](const QC_GUI_TEXTBOX& box, const char* text) {
    const QS_VECTOR2 p = box.fGetPos();
    // Labels stand 35 pixels above their box, truncated to whole pixels.
    font->fRender(float(int(p.x)), float(int(p.y - 35)), "%s", text);
  };
  // Background first, then the selection circle, so the buttons drawn after it lie over it.
  background->fRender();
  circle->fRender();
  for (QC_AUTOBUTTON5* button : {save.get(), load.get(), layer_up.get(), layer_down.get(), bonus_kind.get(),
                                 special_kind.get(), normal_kind.get(), clear.get(), palette_button.get()})
    button->fRender();
  for (int k = 0; k < EDITOR_SUIT_COUNT; ++k) {
    suits[k]->fRender();
    font->fRender(30, 610 + 20.0f * k, "%s", kSuitLabels[k]);
  }
  level_name->fRender();
  // The level file's name between the load and save buttons: the place above the box is theirs.
  font->fRender(57, 68, "%s", "Level");
  label(*task1_value, "Task 1");
  task1_value->fRender();
  sRenderTaskGroup(task1_type);
  label(*task2_value, "Task 2");
  task2_value->fRender();
  sRenderTaskGroup(task2_type);
  background_name->fRender();
  label(*background_name, "Backdrop");
  special_count->fRender();
  label(*special_count, "Special\ntiles");
  if (palette_open) {
    tooltip->fRender();
    for (auto& entry : palette) entry->fRender();
  } else {
    const QS_VECTOR2 p = palette_button->fGetPos();
    // Clamped, so an index outside the palette such as -1 draws entry 0 instead of reading past
    // the array.
    palette[std::clamp(selected_face, 0, EDITOR_PALETTE_SIZE - 1)]->fGetSprite()->fRender(p.x, p.y, 0, 1, 1);
  }
}

void EDITOR_MENU::SetCirclePos(QC_AUTOBUTTON5* button) {
  // A null button, or one without a transform, leaves the circle where it is.
  if (!button || !button->fGetTransform()) return;
  const QS_VECTOR2 p = button->fGetTransform()->fGetPosPoint();
  // One pixel up and left of the button's position.
  circle->fSetPos(p.x - 1, p.y - 1, 0);
}
