#pragma once
// The level editor's side panel along the left edge: save, load, clear and layer buttons, the kind
// buttons with their marker, the suit and task check boxes, five text boxes and the tile palette. The
// board's editor polls its buttons and reads its boxes; the panel runs its own rules in Update.
#include <array>
#include <memory>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "framework/gui/QTEXTBOX.h"

namespace QEL {
struct QS_TEXTURE;
}

// Suit boxes in the level file's order of the editor: digits, dots, bamboo, dragons, winds, flowers, seasons.
enum EDITOR_SUIT { EDITOR_SUIT_COUNT = 7 };
// Task type boxes of one task.
enum EDITOR_TASK_BOX { EDITOR_TASK_TIME = 0, EDITOR_TASK_MONEY = 1, EDITOR_TASK_MOVES = 2 };
// Palette entries: 42 faces and the empty tile.
enum EDITOR_PALETTE { EDITOR_EMPTY_TILE = 42, EDITOR_PALETTE_SIZE = 43 };

// "TrebuchetMSREGULAR.fnt" of "data/fonts/" (opened here) anchored top-left, its line height and letter
// spacing changed by the given amounts. A missing description gives a font without letters (draws nothing).
std::unique_ptr<QEL::QC_FONT> fEditorFont(int lineHeightChange, int spacingChange);

class EDITOR_MENU {
 public:
  // `palette` is the sheet of the palette tile buttons (9 x 5 cells, face i in cell i + 1); not owned.
  // Opens "data/editor/" and "data/fonts/"; the caller opens "data/buttons/" first.
  explicit EDITOR_MENU(QEL::QS_TEXTURE* palette);
  ~EDITOR_MENU();
  EDITOR_MENU(const EDITOR_MENU&) = delete;
  EDITOR_MENU& operator=(const EDITOR_MENU&) = delete;

  void Update();
  void Render();
  // The marker one pixel up and left of the button's position point.
  void SetCirclePos(QEL::QC_AUTOBUTTON5* button);
  // True while any text box has the keyboard focus (the board's keys then stay idle).
  bool HasTextFocus() const;
  // The panel's column (x up to 170) lies over the grid; a click there is meant for the panel.
  static bool IsOverPanel(float x) { return x <= 170; }

  bool palette_open = false;
  int selected_face = EDITOR_EMPTY_TILE;

  std::unique_ptr<QEL::QC_AUTOBUTTON5> save, load, clear, layer_up, layer_down, palette_button;
  std::unique_ptr<QEL::QC_AUTOBUTTON5> bonus_kind, special_kind, normal_kind;
  std::array<std::unique_ptr<QEL::QC_AUTOBUTTON5>, EDITOR_PALETTE_SIZE> palette;
  std::array<std::unique_ptr<QEL::QC_AUTOCHECKBOX5>, EDITOR_SUIT_COUNT> suits;
  std::array<std::unique_ptr<QEL::QC_AUTOCHECKBOX5>, 3> task1_type, task2_type;
  std::unique_ptr<QEL::QC_SPRITE> tooltip, background, circle, money_icon, time_icon, moves_icon;
  std::unique_ptr<QEL::QC_FONT> font;  // before the text boxes, which use it
  std::unique_ptr<QEL::QC_GUI_TEXTBOX> level_name, task1_value, task2_value, background_name, special_count;

 private:
  static void sUpdateTaskGroup(std::array<std::unique_ptr<QEL::QC_AUTOCHECKBOX5>, 3>& group);
  void sRenderTaskGroup(std::array<std::unique_ptr<QEL::QC_AUTOCHECKBOX5>, 3>& group);
};
