/*
 * Sprite-strip widgets that turn mouse input into state changes, hooks and widget messages.
 * QC_GUI_SPRITE_WIDGET builds a centred sprite and a rectangular hit shape on the shared
 * transform. The buttons and the check box test the mouse against that shape, move their state,
 * fire the matching hook and set the message event, then pick the strip frame from the state. Each
 * handler starts with sClearEvent, so a message carries only the event of that call.
 */
#include "framework/gui/QBUTTONS.h"

#include "framework/gui/QGUI_PARTS.h"
#include "platform/QVKEYS.h"

namespace QEL {

namespace {
constexpr int KIND_BUTTON = 1;
constexpr int KIND_CHECKBOX = 2;
constexpr int FIVE = 5;
constexpr int TWO = 2;

// A null texture gives the GUI default rather than none; TextureWidth still guards null and reads
// 0.
QS_TEXTURE* OrDefault(QS_TEXTURE* texture) { return texture ? texture : fGuiDefaultTexture(); }
int TextureWidth(QS_TEXTURE* texture) { return texture ? texture->fGetWidth() : 0; }
}  // namespace

// The sprite takes the full texture height but only `width`, one strip column; the hit rectangle
// is hitWidth by that same height on the same transform, so moving the widget moves both.
QC_GUI_SPRITE_WIDGET::QC_GUI_SPRITE_WIDGET(int id, int kind, QS_TEXTURE* texture, float width, float hitWidth)
    : QC_GUI_OBJECT(id) {
  m_kind = kind;
  m_sprite = std::make_unique<QC_SPRITE>(texture, m_transform.get());
  const float height = texture ? static_cast<float>(texture->fGetHeight()) : 0.0f;
  m_hit = std::make_unique<QC_UI>(UI_RECTANGLE, m_transform.get(), hitWidth, height, 0.0f, nullptr);
  m_sprite->fSetSize(width, height);
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
}

// The texture goes back through fGuiReleaseTexture before m_sprite, a member, is destroyed after
// this body.
QC_GUI_SPRITE_WIDGET::~QC_GUI_SPRITE_WIDGET() { fGuiReleaseTexture(m_sprite->texture); }

void QC_GUI_SPRITE_WIDGET::OnRender() { m_sprite->fRenderInAbsolutePos(false, false, false); }

// ---- QC_GUI_BUTTON5

QC_GUI_BUTTON5::QC_GUI_BUTTON5(int id) : QC_GUI_BUTTON5(id, nullptr) {}

// The sprite width is a fifth of the texture width truncated to whole pixels, the hit width the
// untruncated fifth: a 203-pixel strip gives a 40-pixel sprite and a 40.6-pixel hit rectangle.
QC_GUI_BUTTON5::QC_GUI_BUTTON5(int id, QS_TEXTURE* texture)
    : QC_GUI_SPRITE_WIDGET(id, KIND_BUTTON, OrDefault(texture),
                           static_cast<float>(static_cast<int>(TextureWidth(OrDefault(texture)) * 0.2f)),
                           TextureWidth(OrDefault(texture)) * 0.2f) {
  UpdateFrame();
}

// Only NORMAL and OVER change here; a pressed, selected or inactive button keeps its state while
// the mouse moves.
GUI_MESSAGE* QC_GUI_BUTTON5::OnMouseMove() {
  sClearEvent();
  const bool over = sOver();
  if (over && m_state == QETEC::BTNSTATE_NORMAL) {
    m_state = QETEC::BTNSTATE_OVER;
    fGuiFire(eventEnter, this);
    m_message.second = GUI_EVENT_ENTER;
    m_focus = true;
  } else if (!over && m_state == QETEC::BTNSTATE_OVER) {
    m_state = QETEC::BTNSTATE_NORMAL;
    m_leftPressed = false;
    fGuiFire(eventLeave, this);
    m_message.second = GUI_EVENT_LEAVE;
    m_focus = false;
  }
  UpdateFrame();
  return sResult();
}

GUI_MESSAGE* QC_GUI_BUTTON5::OnKeyDown() {
  sClearEvent();
  // m_focus is set only on entering, so a press counts only after the mouse has entered the
  // button.
  if (m_focus && m_state == QETEC::BTNSTATE_OVER && fWentDown(QVK_LBUTTON)) {
    m_leftPressed = true;
    m_state = QETEC::BTNSTATE_PRESSED;
    fGuiFire(eventDown, this);
    m_message.second = GUI_EVENT_DOWN;
  }
  UpdateFrame();
  return sResult();
}

GUI_MESSAGE* QC_GUI_BUTTON5::OnKeyUp() {
  sClearEvent();
  if (m_focus && m_state == QETEC::BTNSTATE_PRESSED && m_leftPressed && fWentUp(QVK_LBUTTON)) {
    m_leftPressed = false;
    m_state = QETEC::BTNSTATE_OVER;
    // The frame is switched before eventUp fires, so a hook that calls fSelect or fSetNotActive is
    // not overwritten afterwards.
    UpdateFrame();
    fGuiFire(eventUp, this);
    m_message.second = GUI_EVENT_UP;
  }
  return sResult();
}

// Selected and inactive are left only through fUnSelect, since the mouse handlers act on NORMAL,
// OVER and PRESSED alone.
void QC_GUI_BUTTON5::fSelect() {
  m_state = QETEC::BTNSTATE_SELECTED;
  UpdateFrame();
}

void QC_GUI_BUTTON5::fUnSelect() {
  m_state = QETEC::BTNSTATE_NORMAL;
  UpdateFrame();
}

void QC_GUI_BUTTON5::fSetNotActive() {
  m_state = QETEC::BTNSTATE_INACTIVE;
  UpdateFrame();
}

// ---- QC_GUI_BUTTON2

QC_GUI_BUTTON2::QC_GUI_BUTTON2(int id, QS_TEXTURE* texture)
    : QC_GUI_SPRITE_WIDGET(id, KIND_BUTTON, OrDefault(texture),
                           static_cast<float>(TextureWidth(OrDefault(texture)) / TWO),
                           static_cast<float>(TextureWidth(OrDefault(texture)) / TWO)) {
  // Two columns: sprite and hit width are half the texture width by integer division (a 101-pixel
  // strip gives 50), and frame 0 is the up image.
  sShowFrame(TWO, 0);
}

// Polled each update: while up, a left press over it goes down; while down, moving off it or
// releasing the left button brings it up.
GUI_MESSAGE* QC_GUI_BUTTON2::OnUpdate() {
  sClearEvent();
  if (m_state == 0) {
    if (sOver() && fWentDown(QVK_LBUTTON)) {
      fDownFunc();
      sShowFrame(TWO, 1);
      m_message.second = GUI_EVENT_DOWN;
    }
  } else if (m_state == 2 && (!sOver() || fWentUp(QVK_LBUTTON))) {
    fUpFunc();
    sShowFrame(TWO, 0);
    m_message.second = GUI_EVENT_UP;
  }
  return sResult();
}

void QC_GUI_BUTTON2::fDownFunc() {
  m_state = 2;
  fGuiFire(pressHook, this);
}

void QC_GUI_BUTTON2::fUpFunc() {
  m_state = 0;
  fGuiFire(releaseHook, this);
}

// ---- QC_GUI_CHECKBOX5

QC_GUI_CHECKBOX5::QC_GUI_CHECKBOX5(int id) : QC_GUI_CHECKBOX5(id, nullptr) {}

QC_GUI_CHECKBOX5::QC_GUI_CHECKBOX5(int id, QS_TEXTURE* texture)
    : QC_GUI_SPRITE_WIDGET(id, KIND_CHECKBOX, OrDefault(texture),
                           static_cast<float>(static_cast<int>(TextureWidth(OrDefault(texture)) * 0.2f)),
                           TextureWidth(OrDefault(texture)) * 0.2f) {
  // Same fifth-of-strip sizing as QC_GUI_BUTTON5; frame 0 is the normal unchecked image.
  sShowFrame(FIVE, 0);
}

// While checked the state stays SELECTED and only m_hovered follows the mouse for OnRender;
// unchecked, it moves between NORMAL and OVER like the button.
GUI_MESSAGE* QC_GUI_CHECKBOX5::OnMouseMove() {
  sClearEvent();
  if (sOver()) {
    if (m_state == QETEC::BTNSTATE_SELECTED) {
      m_hovered = true;
    } else if (m_state == QETEC::BTNSTATE_NORMAL) {
      m_state = QETEC::BTNSTATE_OVER;
      fGuiFire(eventEnter, this);
      m_message.second = GUI_EVENT_ENTER;
      m_focus = true;
    }
  } else if (m_state == QETEC::BTNSTATE_SELECTED) {
    m_hovered = false;
    m_leftPressed = false;
  } else if (m_state == QETEC::BTNSTATE_OVER) {
    m_state = QETEC::BTNSTATE_NORMAL;
    m_leftPressed = false;
    fGuiFire(eventLeave, this);
    m_message.second = GUI_EVENT_LEAVE;
    m_focus = false;
  }
  sShowFrame(FIVE, m_state);
  return sResult();
}

GUI_MESSAGE* QC_GUI_CHECKBOX5::OnKeyDown() {
  sClearEvent();
  // Returns null, not the message, when the left button did not go down.
  if (!fWentDown(QVK_LBUTTON)) return nullptr;
  // A checked box stays SELECTED while pressed; m_leftPressed alone marks that press.
  if ((m_state == QETEC::BTNSTATE_OVER && m_focus) || (m_state == QETEC::BTNSTATE_SELECTED && m_hovered)) {
    m_leftPressed = true;
    if (m_state == QETEC::BTNSTATE_OVER) m_state = QETEC::BTNSTATE_PRESSED;
    fGuiFire(eventDown, this);
    m_message.second = GUI_EVENT_DOWN;
  }
  return sResult();
}

GUI_MESSAGE* QC_GUI_CHECKBOX5::OnKeyUp() {
  sClearEvent();
  if (!fWentUp(QVK_LBUTTON) || !m_leftPressed) return nullptr;
  // A checked box unchecks to OVER; a pressed unchecked one checks. Enter, press and release take
  // NORMAL to OVER, PRESSED, then SELECTED.
  if (m_state == QETEC::BTNSTATE_SELECTED) {
    m_leftPressed = false;
    m_state = QETEC::BTNSTATE_OVER;
  } else if (m_state == QETEC::BTNSTATE_PRESSED) {
    m_leftPressed = false;
    m_state = QETEC::BTNSTATE_SELECTED;
  } else {
    return nullptr;
  }
  sShowFrame(FIVE, m_state);
  fGuiFire(eventUp, this);
  m_message.second = GUI_EVENT_UP;
  return sResult();
}

void QC_GUI_CHECKBOX5::OnRender() {
  if (m_state == QETEC::BTNSTATE_SELECTED) {
    // Not hovered draws frame 0, hovered frame 1, hovered and pressed frame 2.
    const int background = !m_hovered ? 0 : (m_leftPressed ? 2 : 1);
    sShowFrame(FIVE, background);
    m_sprite->fRenderInAbsolutePos(false, false, false);
    sShowFrame(FIVE, QETEC::BTNSTATE_SELECTED);
  }
  m_sprite->fRenderInAbsolutePos(false, false, false);
}

// Unlike QC_GUI_IMAGE, the hit rectangle is resized with the sprite, so clicks follow the new
// size.
void QC_GUI_CHECKBOX5::fSetSize(int width, int height) {
  m_sprite->fSetSize(static_cast<float>(width), static_cast<float>(height));
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  m_hit->fSetWidth(static_cast<float>(width));
  m_hit->fSetHeight(static_cast<float>(height));
}

}  // namespace QEL
