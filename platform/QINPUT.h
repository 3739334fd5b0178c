#pragma once
// Keyboard and mouse state that every part of the engine and the game polls.
#include <cstdint>

#include "_src/QVECTOR.h"

namespace QEL {

// Key states: 0 up; 1 went down since the previous update; 2 to 125 held (one more per update and per
// auto-repeat, wrapping to 2); -1 went up since the previous update. Mouse buttons are codes 1, 2, 4.
class QC_INPUT {
 public:
  static constexpr int KEY_COUNT = 256;
  static constexpr int TYPED_LENGTH = 6;
  static constexpr int TOUCH_COUNT = 11;

  struct QS_MOUSE {
    QS_MOUSE();
    bool pressed = false;
    QS_POINT position;  // logical pixels
    QS_POINT previous;
    // Kept for touch platforms; nothing here writes them.
    bool dragging = false, moved = false;
    float speedX = 0, speedY = 0;
    int clicks = 0;
    bool entered = false, left = false;
    int id = -1;
  };

  // Kept for touch platforms; nothing here writes them.
  struct QS_TOUCH_POINTER {
    int id = -1;
    int secondId = -1;
    QS_POINT position;
    QS_POINT previous;
    float speedX = 0, speedY = 0;
    int state = 0;
  };

  QC_INPUT();
  ~QC_INPUT();
  QC_INPUT(const QC_INPUT&) = delete;
  QC_INPUT& operator=(const QC_INPUT&) = delete;

  // The most recently constructed input state, null once it is destroyed.
  static QC_INPUT* _context;

  // Ages the key states once per update; clears the last key and the typed text. Returns 0.
  int fUpdate();

  void fEventKeyDown(int code);
  void fEventKeyUp(int code);
  void fEventMouseMove(int x, int y);
  void fEventFinger(QS_TOUCH_POINTER) {}

  int8_t fKey(int code) const;
  bool fKeyDown(int code) const { return fKey(code) == 1; }
  bool fKeyUp(int code) const { return fKey(code) == -1; }
  static bool fIsSystemKey(int code);

  // Code of the last key or button that went down since the previous update, 0 when none.
  int fGetLastKey() const { return m_lastKey; }
  // Characters the last key-down typed; the first one is 0 when it typed none. Not zero-terminated
  // beyond the first character: readers take the first one.
  const wchar_t* fGetTypedText() const { return m_typed; }
  const int8_t* fGetKeyStates() const { return m_keys; }
  const QS_MOUSE& fGetMouse() const { return m_mouse; }

  void fGetMousePos(float* x, float* y) const;
  void fGetMousePos(int* x, int* y) const;
  int fGetMousePosX() const { return m_mouse.position.x; }
  // Whether the mouse lies in the frame, all four edges included.
  bool fIsMouseInFrame(float x, float y, float width, float height) const;
  // Pointer 0 is the mouse: writes its position and returns 1; any other index returns -1.
  int fPositionGet(float* x, float* y, int index) const;
  // Touch slot `index` (0 to 10); null for any other index.
  QS_TOUCH_POINTER* fGetFinger(int index);

 private:
  int8_t m_keys[KEY_COUNT] = {};
  wchar_t m_typed[TYPED_LENGTH] = {};
  int m_lastKey = 0;
  QS_MOUSE m_mouse;
  QS_TOUCH_POINTER m_touch[TOUCH_COUNT];
};

}  // namespace QEL
