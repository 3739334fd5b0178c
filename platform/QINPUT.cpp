/*
 * Holds the key states, last key, typed character and mouse position that the rest of the engine
 * polls, and paces platform input so none of it goes unseen between polls. Platform messages enter
 * through fQueue, and fDeliver hands them in order to the fEvent operations for as long as
 * sWouldOverwrite allows. fUpdate ages the states once per update, which clears the way for
 * whatever had to wait. The event operations can also be called directly, bypassing the queue.
 */
#include "platform/QINPUT.h"

#include "_src/VORTAN.h"
#include "platform/QVKEYS.h"

namespace QEL {

// Each constructor sets this, and the destructor clears it only while it still points at the
// object being destroyed.
QC_INPUT* QC_INPUT::_context = nullptr;

namespace {
// These are the wrap points. An auto-repeat on a key above 120 and an update on a key at 125 both
// send it back to 2, so a count never passes 125 and never overflows int8_t.
constexpr int8_t HELD_MAX_ON_REPEAT = 120;
constexpr int8_t HELD_MAX = 125;

bool validCode(int code) { return code >= 0 && code < QC_INPUT::KEY_COUNT; }

bool isMouseButton(int code) { return code == QVK_LBUTTON || code == QVK_RBUTTON || code == QVK_MBUTTON; }
}  // namespace

QC_INPUT::QS_MOUSE::QS_MOUSE() { _ptMousePos = &position; }

QC_INPUT::QC_INPUT() { _context = this; }

QC_INPUT::~QC_INPUT() {
  if (_context == this) _context = nullptr;
  // Clears the shared mouse-position pointer only if it still points into this object, so
  // destroying an older input state leaves a newer one's pointer in place.
  if (_ptMousePos == &m_mouse.position) _ptMousePos = nullptr;
}

int QC_INPUT::fUpdate() {
  // Recorded before ageing, so that sWouldOverwrite can tell whether the pointer now stands
  // somewhere no update has seen.
  m_seenPosition = m_mouse.position;
  m_lastKey = 0;
  m_typed[0] = 0;
  for (int code = 0; code < KEY_COUNT; ++code) {
    int8_t& state = m_keys[code];
    // A released key reads -1 until the next update, then 0.
    if (state == -1) {
      state = 0;
    } else if (state != 0 && code != QVK_CAPITAL) {
      // Held keys count on, wrapping back to 2 so they never read as freshly pressed again.
      state = state >= HELD_MAX ? 2 : state + 1;
    }
  }
  return 0;
}

void QC_INPUT::fEventKeyDown(int code) {
  if (!validCode(code)) return;
  m_lastKey = code;
  if (code == QVK_SHIFT) {
    // Shift also raises Caps Lock, so the typed-text translation gives capitals while it is held.
    m_keys[QVK_SHIFT] = 1;
    m_keys[QVK_CAPITAL] = 1;
  } else {
    int8_t& state = m_keys[code];
    // A fresh press turns 0 into 1, and each auto-repeat adds one, so 5 becomes 6. A key at -1
    // would become 0 here, which is why sWouldOverwrite holds back a press of a key still at -1.
    state = state > HELD_MAX_ON_REPEAT ? 2 : state + 1;
  }
  // The listeners run after the key state and last key are written, so they read the new state.
  QS_EVENT::fRun(_eKeyDown, static_cast<EVENT_VALUE>(code));
}

void QC_INPUT::fEventKeyUp(int code) {
  if (!validCode(code)) return;
  // Releasing Shift also drops Caps Lock to -1, undoing the 1 set on press; the next update turns
  // both to 0.
  if (code == QVK_SHIFT) m_keys[QVK_CAPITAL] = -1;
  m_keys[code] = -1;
  QS_EVENT::fRun(_eKeyUp, static_cast<EVENT_VALUE>(code));
}

void QC_INPUT::fEventText(wchar_t c) { m_typed[0] = c; }

void QC_INPUT::fQueue(const QS_MESSAGE& message) { m_queue.push_back(message); }

bool QC_INPUT::sWouldOverwrite(const QS_MESSAGE& message) const {
  using KIND = QS_MESSAGE::KIND;
  switch (message.kind) {
    case KIND::KEY_DOWN:
      // A non-zero m_lastKey means a key already went down since the last update. The mouse-button
      // clause compares the pointer against the position recorded by fUpdate.
      return m_lastKey != 0 || fKey(message.a) == -1 ||
             (isMouseButton(message.a) && m_mouse.position != m_seenPosition);
    // Out-of-range codes read 0 here, so they pass, and fEventKeyUp then ignores them.
    case KIND::KEY_UP:
      // Caps Lock stays at 1 while it is held (it never ages upward), so its release never waits.
      return fKey(message.a) == 1 && message.a != QVK_CAPITAL;
    case KIND::TEXT:
      return m_typed[0] != 0;
    case KIND::MOVE:
      // Any button whose press or release is still unseen holds back every move, whichever button
      // it is.
      for (int button : {QVK_LBUTTON, QVK_RBUTTON, QVK_MBUTTON}) {
        if (m_keys[button] == 1 || m_keys[button] == -1) return true;
      }
      return false;
  }
  return false;
}

void QC_INPUT::fDeliver() {
  using KIND = QS_MESSAGE::KIND;
  // Stops at the first message that must wait, so later messages never overtake it even when they
  // could go now.
  while (!m_queue.empty() && !sWouldOverwrite(m_queue.front())) {
    // Copied before pop_front, which destroys the element that the front reference names.
    const QS_MESSAGE m = m_queue.front();
    m_queue.pop_front();
    switch (m.kind) {
      case KIND::KEY_DOWN: fEventKeyDown(m.a); break;
      case KIND::KEY_UP: fEventKeyUp(m.a); break;
      case KIND::TEXT: fEventText(static_cast<wchar_t>(m.a)); break;
      case KIND::MOVE: fEventMouseMove(m.a, m.b); break;
    }
  }
}

void QC_INPUT::fEventMouseMove(int x, int y) {
  // previous takes the old position before it is replaced, so readers can get the step of the last
  // move.
  m_mouse.previous = m_mouse.position;
  m_mouse.position = QS_POINT(x, y);
  QS_EVENT::fRun(_eMove, 0);
}

// Out-of-range codes read as 0, that is, up.
int8_t QC_INPUT::fKey(int code) const { return validCode(code) ? m_keys[code] : 0; }

bool QC_INPUT::fIsSystemKey(int code) {
  switch (code) {
    case QVK_BACK:
    case QVK_RETURN:
    case QVK_SHIFT:
    case QVK_CONTROL:
    case QVK_ESCAPE:
    case QVK_INSERT:
    case QVK_DELETE:
      return true;
    default:
      return code >= QVK_END && code <= QVK_DOWN;
  }
}

void QC_INPUT::fGetMousePos(float* x, float* y) const {
  *x = static_cast<float>(m_mouse.position.x);
  *y = static_cast<float>(m_mouse.position.y);
}

void QC_INPUT::fGetMousePos(int* x, int* y) const {
  *x = m_mouse.position.x;
  *y = m_mouse.position.y;
}

// A negative width or height matches nothing; a zero one matches only a pointer lying exactly on
// that edge.
bool QC_INPUT::fIsMouseInFrame(float x, float y, float width, float height) const {
  const float mx = static_cast<float>(m_mouse.position.x);
  const float my = static_cast<float>(m_mouse.position.y);
  return x <= mx && mx <= x + width && y <= my && my <= y + height;
}

int QC_INPUT::fPositionGet(float* x, float* y, int index) const {
  if (index != 0) return -1;
  fGetMousePos(x, y);
  return 1;
}

QC_INPUT::QS_TOUCH_POINTER* QC_INPUT::fGetFinger(int index) {
  return index >= 0 && index < TOUCH_COUNT ? &m_touch[index] : nullptr;
}

}  // namespace QEL
