#pragma once
// The application window on SDL2, its message pump, and small system services.
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

#include "_src/QVECTOR.h"

namespace QEL {

class QC_INPUT;

// Where the logical picture lands on the screen in full screen.
struct QS_LETTERBOX {
  float scale = 1.0f;    // logical pixel to screen pixel
  QS_VECTOR2 offset;     // screen position of the picture's top-left corner
  bool clipCursor = false;
  SDL_Rect clip = {0, 0, 0, 0};  // cursor confinement when clipCursor, in window coordinates
};

class QC_APP {
 public:
  // Starts SDL's video subsystem and reads the physical screen size.
  QC_APP();
  ~QC_APP();
  QC_APP(const QC_APP&) = delete;
  QC_APP& operator=(const QC_APP&) = delete;

  // Creates the window (able to take an OpenGL 3.3 core context with depth 24 and stencil 8), styles,
  // sizes and shows it. Returns 1, or -1 when no window could be made (the reason goes to stderr).
  int fInit(const std::string& title);

  SDL_Window* fGetSdlWindow() const { return m_window; }
  uint32_t fGetWindowId() const;

  // Size of the picture the game draws; set before fInit, later through fResizeWindow.
  void fSetLogicalSize(int width, int height);
  int fGetLogicalWidth() const { return m_width; }
  int fGetLogicalHeight() const { return m_height; }
  bool fIsFullScreen() const { return m_fullScreen; }
  bool fIsStretch() const { return m_stretch; }
  float fGetStretchScale() const { return m_letterbox.scale; }
  QS_VECTOR2 fGetStretchOffset() const { return m_letterbox.offset; }

  // Windowed: centred on the screen. Full screen with stretch: the desktop's mode, the picture
  // letterboxed and the cursor kept inside it. Full screen without stretch: the display takes the
  // logical size, so nothing is letterboxed.
  void fResizeWindow(int width, int height, bool fullScreen, bool stretch);
  void fHide();

  // Windowed style switches; ignored in full screen. Without a border the other switches do nothing.
  void fStyleBorder(bool on);
  void fStyleResize(bool on);
  void fStyleMaximize(bool on);
  void fStyleMinimize(bool on);

  void fSetWindowName(const std::string& utf8Title);

  // A modal box with an OK button, owned by the window. Never blocks a run without a display or under
  // test: caption and text then go to stderr and the call returns as if answered.
  void fShowMessage(const std::string& caption, const std::string& text) const;
  static void fShowMessageBox(const std::string& caption, const std::string& text, SDL_Window* owner);
  // No display, SDL's offscreen or dummy driver, or QEL_HEADLESS set to anything but "" or "0".
  static bool fIsHeadless();

  void fMouseShow(bool show);
  bool fGetMouseState() const { return m_mouseShown; }

  // Maps a point in window coordinates to logical pixels. The pointer form maps only in stretched
  // full screen; the value form maps whenever full screen.
  void fGetLogicalPos(QS_POINT windowPoint, QS_POINT* result) const;
  QS_POINT fGetLogicalPos(QS_POINT windowPoint) const;

  // Release the cursor confinement / confine the cursor to the letterbox again.
  void fFocusLost();
  void fFocusGain();

  static void fGetSystemResolution(QS_POINT& size);
  static QS_POINT fGetSystemResolution();
  static void fGetSystemResolution(int* width, int* height);

  // Milliseconds of a monotonic clock, wrapping as a 32-bit count; needs no window.
  static uint32_t fGetSystemTime();
  static void fGetSystemTime(uint32_t* time);
  // Seconds since 1 January 1970.
  static int fGetRealTime();
  static void fSleep(unsigned long milliseconds);

  int fGetMemoryUsing() const { return 0; }
  int fGetMemoryUsingMB() const { return fGetMemoryUsing() / 1048576; }
  // Free physical memory in megabytes: total less the share in use.
  static int fGetCountFreeRam();
  static int fFreeRamMegabytes(uint64_t totalBytes, int loadPercent);

  // Characters the virtual key types under the engine's key states (see KEYMAP::fTypedChar): writes
  // the character to buffer[0] and returns 1, or returns -1 and writes nothing.
  static int fGetKeyUnicode(int key, const int8_t* keyStates, wchar_t* buffer, int length);

  // Opens a file or address with the desktop's program for it (xdg-open, started with an argument
  // vector, never through a shell). True when the opener could be started.
  static bool fRunFile(const std::string& pathOrAddress);
  static bool fOpenURL(const std::string& address) { return fRunFile(address); }

  static std::string fGetLocale() { return "no locale"; }
  static int fGetOS() { return 0; }
  static bool fIsMobile() { return false; }
  void fKeyboardShow() {}
  void fKeyboardHide() {}

  // The pure steps behind the window placement, exposed for their own sake.
  static QS_LETTERBOX fComputeLetterbox(QS_POINT screen, QS_POINT logical);
  static QS_POINT fMapToLogical(QS_POINT windowPoint, const QS_LETTERBOX& letterbox);
  static QS_POINT fCentredPosition(QS_POINT screen, QS_POINT outerSize);

 private:
  void applyStyle();
  void setStyleSwitch(bool& styleSwitch, bool on);
  void updateStretch();
  QS_POINT getRealWindowSize(int width, int height, QS_POINT* clientOffset) const;
  void applyCursorClip() const;

  static int sm_screenWidth;
  static int sm_screenHeight;

  SDL_Window* m_window = nullptr;
  bool m_videoStarted = false;
  int m_width = 1024;
  int m_height = 768;
  bool m_fullScreen = false;
  bool m_border = true;
  bool m_resizable = false;
  bool m_minimizeBox = true;
  bool m_maximizeBox = false;
  bool m_mouseShown = true;
  bool m_stretch = false;
  QS_LETTERBOX m_letterbox;
};

// The window procedure: close requests and focus changes of the window become engine events.
// A close request never destroys the window.
int QWndProccess(const SDL_Event& event);

// The per-update message pump: drains SDL's queue into the input state's queue (keys, buttons, typed
// characters, mouse moves) and the window procedure, then lets the input state take this update's share.
int QWndProc(QC_INPUT* input, QC_APP* app);

}  // namespace QEL
