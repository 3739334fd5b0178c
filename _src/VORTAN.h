#pragma once
// Engine events, the event slots through which the engine reaches the game, and the process-wide globals.
#include <atomic>
#include <cstdint>
#include <string>

namespace QEL {

struct QS_POINT;

// Values travel pointer-wide so that a pointer handed through an event survives on 64-bit Linux;
// negative result codes keep their number when read back as a signed value.
using EVENT_VALUE = uintptr_t;
using EVENT_CALLBACK = EVENT_VALUE (*)(EVENT_VALUE);

constexpr int RES_MISSING = -108;
constexpr int RES_STOP = -109;
constexpr int EXIT_CLOSE_CODE = -100500;

class QS_EVENT {
 public:
  QS_EVENT(EVENT_CALLBACK callback, const char* name, EVENT_VALUE defaultValue);

  // The caller owns the event.
  static QS_EVENT* fCreateEvent(EVENT_CALLBACK callback, const char* name, EVENT_VALUE defaultValue);

  // Fires `event`, which may be a slot nobody filled: RES_MISSING for no event, 0 without a callback,
  // otherwise the callback's result; a value of 0 is replaced by the event's default.
  static EVENT_VALUE fRun(const QS_EVENT* event, EVENT_VALUE value);

  EVENT_VALUE fGetDefault() const { return m_default; }
  const std::string& fGetName() const { return m_name; }
  EVENT_CALLBACK fGetCallback() const { return m_callback; }

 private:
  EVENT_VALUE m_default;
  std::string m_name;
  EVENT_CALLBACK m_callback;
};

// Reads a fired event's result as the signed code it stands for.
inline intptr_t fEventCode(EVENT_VALUE v) { return static_cast<intptr_t>(v); }

// The engine's event slots: null until filled, firing an empty slot does nothing.
extern QS_EVENT* _eUpdate;
extern QS_EVENT* _eRender;
extern QS_EVENT* _eInitit;
extern QS_EVENT* _eGameFunction;
extern QS_EVENT* _eFocusLost;
extern QS_EVENT* _eFocusGain;
extern QS_EVENT* _eOrientationChange;
extern QS_EVENT* _eApplicationSignal;
extern QS_EVENT* _ePreRender;
extern QS_EVENT* _eRenderSignal;
extern QS_EVENT* _eKeyDown;
extern QS_EVENT* _eKeyUp;
extern QS_EVENT* _eMove;
extern QS_EVENT* _eMouseDown;
extern QS_EVENT* _eMouseUp;
extern QS_EVENT* _eTouch;
extern QS_EVENT* _eSensor;
extern QS_EVENT* _eGesture;
extern QS_EVENT* _eManupulator;
extern QS_EVENT* _eStartGame;
extern QS_EVENT* _eStartLoop;
extern QS_EVENT* _eStopLoop;
extern QS_EVENT* _eCloseGame;
extern QS_EVENT* _eMouseLeave;
extern QS_EVENT* _eMouseCome;
extern QS_EVENT* _eGlobalError;
extern QS_EVENT* _eCustom;
extern QS_EVENT* _eNotification;
extern QS_EVENT* _eResourceRelease;

// Length of the current update step in seconds; written on the main thread, read by the sound thread too.
extern std::atomic<float> sfDt;

extern float sfRt;
extern std::string _sgErrorValue;
extern QS_POINT* _ptMousePos;
extern uint32_t _uiFPS, _uiUPS;
extern int32_t siA, siB;
extern uint32_t ddA, ddB;
extern float sfA, sfB;
extern uint8_t btA, btB;
extern bool _bDebug;

// The 32 bits of a float, unchanged, as an unsigned integer (1.0f gives 0x3F800000).
uint32_t FlToDw(float value);

}  // namespace QEL
