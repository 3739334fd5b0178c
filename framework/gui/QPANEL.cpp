/*
 * Implements a panel: a sprite on the widget's transform with a centred hot spot, and a hit
 * rectangle of the same size. OnMouseMove keeps m_hovered, fires enter or leave once per crossing,
 * and moves the panel while it is grabbed. OnKeyDown grabs the panel only when the last
 * OnMouseMove found the pointer over it, and OnKeyUp drops the grab.
 */
#include "framework/gui/QPANEL.h"

#include "framework/gui/QGUI_PARTS.h"
#include "platform/QVKEYS.h"

namespace QEL {

namespace {
constexpr int KIND_PANEL = 7;
}  // namespace

QC_GUI_PANEL::QC_GUI_PANEL(int id) : QC_GUI_PANEL(id, fGuiDefaultTexture()) {}

QC_GUI_PANEL::QC_GUI_PANEL(int id, QS_TEXTURE* texture) : QC_GUI_OBJECT(id) {
  m_kind = KIND_PANEL;
  // A null texture gives a 0x0 panel and hit shape.
  m_width = texture ? texture->fGetWidth() : 0;
  m_height = texture ? texture->fGetHeight() : 0;
  m_sprite = std::make_unique<QC_SPRITE>(texture, m_transform.get());
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  m_hit = std::make_unique<QC_UI>(UI_RECTANGLE, m_transform.get(), static_cast<float>(m_width),
                                  static_cast<float>(m_height), 0.0f, nullptr);
}

QC_GUI_PANEL::~QC_GUI_PANEL() { fGuiReleaseTexture(m_sprite->texture); }

GUI_MESSAGE* QC_GUI_PANEL::OnMouseMove() {
  sClearEvent();
  if (m_mouse.fOver(*m_hit)) {
    if (!m_hovered) {
      fGuiFire(eventEnter, this);
      m_message.second = GUI_EVENT_ENTER;
      m_hovered = true;
    }
  } else if (m_hovered) {
    fGuiFire(eventLeave, this);
    m_message.second = GUI_EVENT_LEAVE;
    m_hovered = false;
  }
  // The drag is reported in place of an enter or leave found in the same move.
  if (m_grabbed && m_movable && m_mouse.x) {
    fSetPos(static_cast<float>(*m_mouse.x - m_grabX), static_cast<float>(*m_mouse.y - m_grabY), 0);
    fGuiFire(eventDrag, this);
    m_message.second = GUI_EVENT_DRAG;
  }
  return sResult();
}

GUI_MESSAGE* QC_GUI_PANEL::OnKeyDown() {
  sClearEvent();
  if (!fWentDown(QVK_LBUTTON)) return nullptr;
  if (m_hovered) {
    m_grabbed = true;
    m_focus = true;
    if (m_mouse.x) {
      // Worked example: a pointer at x 150 over a panel at x 100 stores 50; the pointer at 170
      // later places the panel at 120, so it does not jump under the pointer.
      m_grabX = static_cast<int>(static_cast<float>(*m_mouse.x) - m_transform->position.x);
      m_grabY = static_cast<int>(static_cast<float>(*m_mouse.y) - m_transform->position.y);
    }
    fGuiFire(eventDown, this);
    m_message.second = GUI_EVENT_DOWN;
  } else {
    m_focus = false;
  }
  return sResult();
}

GUI_MESSAGE* QC_GUI_PANEL::OnKeyUp() {
  sClearEvent();
  if (!fWentUp(QVK_LBUTTON)) return nullptr;
  // Any release ends a drag: a mouse that outran the panel, or left the window, would otherwise leave
  // it stuck to the mouse with no button held.
  m_grabbed = false;
  // The release is reported only when the press was on this panel and the pointer is still over
  // it.
  if (m_hovered && m_focus) {
    fGuiFire(eventUp, this);
    m_message.second = GUI_EVENT_UP;
  }
  return sResult();
}

void QC_GUI_PANEL::OnRender() { m_sprite->fRenderInAbsolutePos(false, false, false); }

void QC_GUI_PANEL::fSetSize(int width, int height) {
  m_width = width;
  m_height = height;
  m_sprite->fSetSize(static_cast<float>(width), static_cast<float>(height));
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  m_hit->fSetWidth(static_cast<float>(width));
  m_hit->fSetHeight(static_cast<float>(height));
}

void QC_GUI_PANEL::fSetTexture(QS_TEXTURE* texture) {
  m_sprite->fSetTexture(texture);
  // The panel takes the texture's own size, or 0x0 for null.
  fSetSize(texture ? texture->fGetWidth() : 0, texture ? texture->fGetHeight() : 0);
}

}  // namespace QEL
