/*
 * Builds the message box from four images fetched through qcGAME and hands those textures back in
 * the destructor. ShowYN and ShowOK set the mode before sShow places the box at OFFSCREEN_Y and
 * starts the slide and the fade. Hide runs both in reverse. Update advances the robots, moves
 * everything through SetPos, reads buttons and keys only once the slide has stopped, and clears
 * both flags when a box ends up above the screen. Render draws the backdrop, the paper, the text
 * and the buttons.
 */
#include "game/BASE_MESSAGE_BOX.h"

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_SOUNDS.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"

using namespace QEL;

namespace {

// The buttons sit this far below the box's centre, and Yes and No this far to either side.
constexpr float BUTTONS_BELOW = 150 - 50 + 21 + 10;
// With Yes and No, Yes sits at x - 60 and No at x + 60; OK alone sits at x.
constexpr float BUTTONS_APART = 60;
// The text stands this far above the box's centre.
constexpr float TEXT_ABOVE = 6;
// The frame and a margin inside it on either side of the text.
constexpr float TEXT_SIDE = 40;

// Does nothing while _sounds is null, so a run without sound still works.
void playClick() {
  if (_sounds) _sounds->Play("button_click.ogg");
}

}  // namespace

BASE_MESSAGE_BOX::BASE_MESSAGE_BOX() {
  const QS_POINT screen = qcGAME->fGetCurrentResolution();
  dark_back = new QC_SPRITE(qcGAME->fResGetImage("Dark_back.png"));
  dark_back->fSetSize(static_cast<float>(screen.x), static_cast<float>(screen.y));
  dark_back->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  // The backdrop covers the screen: 800x600 puts its centre at (400, 300).
  dark_back->fSetPos(static_cast<float>(screen.x / 2), static_cast<float>(screen.y / 2), 0);
  message_back = new QC_SPRITE(qcGAME->fResGetImage("Message_back.png"));
  message_back->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  ok_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Ok_middle.png"), nullptr, UI_CIRCLE, 0, 0);
  delete_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("Delete_middle.png"), nullptr, UI_CIRCLE, 0, 0);
}

BASE_MESSAGE_BOX::~BASE_MESSAGE_BOX() {
  // The textures are freed while the sprites can still report them, before the sprites themselves
  // are deleted.
  for (QS_TEXTURE* picture : {dark_back->fGetTexture(), message_back->fGetTexture(),
                              ok_button->fGetSprite()->fGetTexture(), delete_button->fGetSprite()->fGetTexture()})
    qcGAME->fResFreeImage(picture);
  delete dark_back;
  delete message_back;
  delete ok_button;
  delete delete_button;
}

void BASE_MESSAGE_BOX::ShowYN(std::wstring message, float x, float y) {
  show_yn = true;
  show_ok = false;
  delete_button->fActivate();
  sShow(std::move(message), x, y);
}

void BASE_MESSAGE_BOX::ShowOK(std::wstring message, float x, float y) {
  show_ok = true;
  show_yn = false;
  sShow(std::move(message), x, y);
}

void BASE_MESSAGE_BOX::sShow(std::wstring message, float x, float y) {
  text = std::move(message);
  // The mode is already set here, so the buttons land where this mode puts them.
  SetPos(x, OFFSCREEN_Y);
  slide.Start(OFFSCREEN_Y, y, _fade_in_out_time);
  fade.Start(dark_back, _fade_in_out_time, true);
}

void BASE_MESSAGE_BOX::Hide() {
  // Starts from the current y, so a Hide during the slide-in reverses from where the box is.
  slide.Start(GetPos().y, OFFSCREEN_Y, _fade_in_out_time);
  fade.Start(dark_back, _fade_in_out_time, false);
}

void BASE_MESSAGE_BOX::SetPos(float x, float y) {
  message_back->fSetPos(x, y, 0);
  // Example: a centre of (400, 200) puts Yes at (340, 331); OK alone would stand at (400, 331).
  ok_button->fSetPos(show_yn ? x - BUTTONS_APART : x, y + BUTTONS_BELOW);
  delete_button->fSetPos(x + BUTTONS_APART, y + BUTTONS_BELOW);
}

QS_VECTOR2 BASE_MESSAGE_BOX::GetPos() const { return message_back->fGetPos(); }

int BASE_MESSAGE_BOX::Update() {
  if (!show_yn && !show_ok) return 0;
  fade.Update(sfDt);
  if (slide.isActive()) {
    // No button or key counts while the box moves.
    const float y = slide.Update(sfDt);
    SetPos(GetPos().x, y);
    return MSGBOX_ANIMATING;
  }
  // Hide's slide ends at -300 and clears the box here. A box shown with a target y below 0 would
  // also be cleared at its first still update.
  if (GetPos().y < 0) {
    show_yn = show_ok = false;
    return MSGBOX_ANIMATING;
  }
  // Enter counts as OK or Yes. The box stays shown until its owner calls Hide.
  if (ok_button->fUpdate() == BUTTON_CLICKED || qcINPUT->fKeyUp(QVK_RETURN)) {
    playClick();
    return MSGBOX_CONFIRMED;
  }
  // In OK mode the No button and Escape are never checked.
  if (show_ok) return 0;
  if (delete_button->fUpdate() == BUTTON_CLICKED || qcINPUT->fKeyUp(QVK_ESCAPE)) {
    playClick();
    Hide();
    return MSGBOX_DECLINED;
  }
  return 0;
}

// Example: paper 500 wide leaves 420 for text.
float BASE_MESSAGE_BOX::TextWidth() const { return message_back->fGetWidth() - 2 * TEXT_SIDE; }

bool BASE_MESSAGE_BOX::Render(QC_FONT* font) {
  if (!show_yn && !show_ok) return false;
  dark_back->fRender();
  message_back->fRender();
  if (font) {
    font->fSetColor(MAHJONG_CONSTS::GetInstance()->color_text);
    const QS_VECTOR2 at = GetPos();
    // Whole-pixel coordinates, 6 above the centre.
    font->Render(static_cast<float>(static_cast<int>(at.x)), static_cast<float>(static_cast<int>(at.y - TEXT_ABOVE)),
                 text.c_str());
  }
  ok_button->fRender();
  if (show_yn) delete_button->fRender();
  return true;
}
