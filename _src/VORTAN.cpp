/*
 * Defines the event object, the engine's event slots and its process-wide values. An event holds a
 * callback, a name and a default value. fRun fires a slot and copes with one that is still null.
 * Every slot starts null until it is filled.
 */
#include "_src/VORTAN.h"

#include <cstring>

namespace QEL {

QS_EVENT::QS_EVENT(EVENT_CALLBACK callback, const char* name, EVENT_VALUE defaultValue)
    : m_default(defaultValue), m_name(name ? name : ""), m_callback(callback) {}

QS_EVENT* QS_EVENT::fCreateEvent(EVENT_CALLBACK callback, const char* name, EVENT_VALUE defaultValue) {
  return new QS_EVENT(callback, name, defaultValue);
}

EVENT_VALUE QS_EVENT::fRun(const QS_EVENT* event, EVENT_VALUE value) {
  // The code goes through intptr_t so that fEventCode reads it back as -108 from the pointer-wide
  // value.
  if (!event) return static_cast<EVENT_VALUE>(static_cast<intptr_t>(RES_MISSING));
  if (!event->m_callback) return 0;
  // So the callback receives 0 only when the event's default is 0.
  if (value == 0) value = event->m_default;
  return event->m_callback(value);
}

QS_EVENT* _eUpdate = nullptr;
QS_EVENT* _eRender = nullptr;
QS_EVENT* _eInitit = nullptr;
QS_EVENT* _eGameFunction = nullptr;
QS_EVENT* _eFocusLost = nullptr;
QS_EVENT* _eFocusGain = nullptr;
QS_EVENT* _eOrientationChange = nullptr;
QS_EVENT* _eApplicationSignal = nullptr;
QS_EVENT* _ePreRender = nullptr;
QS_EVENT* _eRenderSignal = nullptr;
QS_EVENT* _eKeyDown = nullptr;
QS_EVENT* _eKeyUp = nullptr;
QS_EVENT* _eMove = nullptr;
QS_EVENT* _eMouseDown = nullptr;
QS_EVENT* _eMouseUp = nullptr;
QS_EVENT* _eTouch = nullptr;
QS_EVENT* _eSensor = nullptr;
QS_EVENT* _eGesture = nullptr;
QS_EVENT* _eManupulator = nullptr;
QS_EVENT* _eStartGame = nullptr;
QS_EVENT* _eStartLoop = nullptr;
QS_EVENT* _eStopLoop = nullptr;
QS_EVENT* _eCloseGame = nullptr;
QS_EVENT* _eMouseLeave = nullptr;
QS_EVENT* _eMouseCome = nullptr;
QS_EVENT* _eGlobalError = nullptr;
QS_EVENT* _eCustom = nullptr;
QS_EVENT* _eNotification = nullptr;
QS_EVENT* _eResourceRelease = nullptr;

std::atomic<float> sfDt{0.0f};
float sfRt = 0.0f;
std::string _sgErrorValue = "Created with Velmora2 30.07.12";
QS_POINT* _ptMousePos = nullptr;
uint32_t _uiFPS = 0, _uiUPS = 0;
int32_t siA = 0, siB = 0;
uint32_t ddA = 0, ddB = 0;
float sfA = 0.0f, sfB = 0.0f;
uint8_t btA = 0, btB = 0;
bool _bDebug = false;

uint32_t FlToDw(float value) {
  uint32_t bits;
  // memcpy copies the bits without the undefined behaviour of reading a float through an integer
  // pointer.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace QEL
