#pragma once
// Keyboard and mouse state that every part of the engine and the game polls.
#include <cstdint>
#include <deque>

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

  // An input message waiting for the update that is to see it.
  struct QS_MESSAGE {
    enum class KIND { KEY_DOWN, KEY_UP, TEXT, MOVE };
    KIND kind = KIND::KEY_DOWN;
    int a = 0;  // key code, typed character or x
    int b = 0;  // y
    bool operator==(const QS_MESSAGE&) const = default;
  };

  // Ages the key states once per update; clears the last key and the typed text. Returns 0.
  int fUpdate();

  void fEventKeyDown(int code);
  void fEventKeyUp(int code);
  // A character the platform's text input typed; the readers of the typed text see it.
  void fEventText(wchar_t c);
  void fEventMouseMove(int x, int y);

  // Messages queue up in arrival order. fDeliver hands them to the event operations above until the
  // next one would overwrite what no update has seen yet: a second key-down (the last key), a release
  // of a key still at 1, a press of a key still at -1, a second character, or a mouse move while a
  // button's press or release waits (the click belongs where the button went). A mouse button's press
  // also waits while the pointer stands where no update has seen it: controls take a press only once
  // they know the pointer is over them. The rest waits for the following update, so every press and
  // release is seen for one update at least, in order.
  void fQueue(const QS_MESSAGE& message);
  void fDeliver();
  bool fHasQueued() const { return !m_queue.empty(); }
  void fEventFinger(QS_TOUCH_POINTER) {}

  int8_t fKey(int code) const;
  bool fKeyDown(int code) const { return fKey(code) == 1; }
  bool fKeyUp(int code) const { return fKey(code) == -1; }
  static bool fIsSystemKey(int code);

  // Code of the last key or button that went down since the previous update, 0 when none.
  int fGetLastKey() const { return m_lastKey; }
  // The character typed since the previous update; the first one is 0 when none was. Not
  // zero-terminated beyond the first character: readers take the first one.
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
  std::deque<QS_MESSAGE> m_queue;
  // Where the pointer stood at the last ageing, that is where the last update saw it.
  QS_POINT m_seenPosition;

  bool sWouldOverwrite(const QS_MESSAGE& message) const;
};

}  // namespace QEL
