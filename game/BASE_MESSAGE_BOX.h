#pragma once
// The game's modal question or notice: a text with one button (OK) or two (Yes and No) that slides down
// from above the screen over a darkening backdrop, waits for a click, Enter or Escape, and slides back
// up. Its owner polls Update once per update and skips its own input while the box answers -109.
#include <string>

#include "_src/QVECTOR.h"
#include "game/TWEEN_ROBOTS.h"

namespace QEL {
class QC_AUTOBUTTON5;
class QC_FONT;
class QC_SPRITE;
}  // namespace QEL

// What Update answers besides 0 (hidden, or shown with nothing happening).
constexpr int MSGBOX_CONFIRMED = 1;    // OK or Yes clicked, or Enter released; the box stays until hidden
constexpr int MSGBOX_DECLINED = -1;    // No clicked or Escape released (Yes/No only); the box hides itself
constexpr int MSGBOX_ANIMATING = -109;  // sliding, or just left the screen in this update

class BASE_MESSAGE_BOX {
 public:
  // Where the box waits above the screen.
  static constexpr float OFFSCREEN_Y = -300;

  BASE_MESSAGE_BOX();
  virtual ~BASE_MESSAGE_BOX();
  BASE_MESSAGE_BOX(const BASE_MESSAGE_BOX&) = delete;
  BASE_MESSAGE_BOX& operator=(const BASE_MESSAGE_BOX&) = delete;

  // Shows the box with its centre finally at (x, y), sliding over _fade_in_out_time seconds.
  void ShowYN(std::wstring message, float x, float y);
  void ShowOK(std::wstring message, float x, float y);
  // Slides the box out; it stays shown until it has left the screen.
  void Hide();
  // Places the box and its buttons; the box always moves itself through this.
  virtual void SetPos(float x, float y);
  QEL::QS_VECTOR2 GetPos() const;
  bool fIsShowYN() const { return show_yn; }
  bool fIsShowOK() const { return show_ok; }

  // Once per update: one of the MSGBOX_ results or 0.
  int Update();
  // Draws the box with the text in the configuration's text colour; false when hidden.
  bool Render(QEL::QC_FONT* font);
  // The widest line of text that stays on the box's paper, inside its frame.
  float TextWidth() const;

  // The owner's own number for what this box asks, so that boxes are told apart without their texts.
  int purpose = 0;

  SLIDE_ROBOT slide;
  FADE_IN_OUT_ROBOT fade;
  QEL::QC_SPRITE* dark_back = nullptr;
  QEL::QC_SPRITE* message_back = nullptr;
  QEL::QC_AUTOBUTTON5* ok_button = nullptr;
  QEL::QC_AUTOBUTTON5* delete_button = nullptr;
  std::wstring text;
  bool show_yn = false;
  bool show_ok = false;

 private:
  void sShow(std::wstring message, float x, float y);
};
