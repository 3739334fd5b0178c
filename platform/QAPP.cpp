/*
 * Runs the game's single SDL2 window on Linux, its per-update message pump and small system
 * services. The constructor starts video and stores the desktop size in statics shared by every
 * instance. fInit then creates the hidden, OpenGL-ready window, and fResizeWindow places it
 * windowed or full screen, keeping the letterbox and cursor confinement in step through
 * updateStretch and applyCursorClip. Each update, QWndProc drains SDL's queue: keys, buttons, text
 * and mouse moves (mapped to logical pixels) become queued input, and window messages become
 * engine events through QWndProccess. The remaining statics read time, free memory and typed
 * characters, show messages and open files.
 */
#include "platform/QAPP.h"

#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <thread>

#include "_src/QSTRINGS.h"
#include "_src/VORTAN.h"
#include "platform/QCLOCK.h"
#include "platform/QFILEREAD.h"
#include "platform/QINPUT.h"
#include "platform/QKEYMAP.h"
#include "platform/QVKEYS.h"

extern char** environ;

namespace QEL {

namespace {
// A display that reports no size (SDL's offscreen driver) counts as the default picture size.
constexpr int FALLBACK_SCREEN_WIDTH = 1024;
constexpr int FALLBACK_SCREEN_HEIGHT = 768;

// Unset and empty both count as not set.
bool isSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// A null driver name counts as not headless.
bool isHeadlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
}  // namespace

// Shared by all instances and the static resolution getters; each constructor overwrites them, so
// the last QC_APP built decides.
int QC_APP::sm_screenWidth = 0;
int QC_APP::sm_screenHeight = 0;

QC_APP::QC_APP() {
  // One close click is one close request (no extra quit event for the last window), and a button
  // released outside the window still arrives as released.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  // fInit refuses to make a window without this flag, and the destructor only quits a subsystem
  // this instance started.
  m_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!m_videoStarted) std::fprintf(stderr, "Video start failed: %s\n", SDL_GetError());

  SDL_DisplayMode mode{};
  // Only display 0 is read; a failed query or a zero size falls back to the default picture size.
  if (m_videoStarted && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    sm_screenWidth = mode.w;
    sm_screenHeight = mode.h;
  } else {
    sm_screenWidth = FALLBACK_SCREEN_WIDTH;
    sm_screenHeight = FALLBACK_SCREEN_HEIGHT;
  }
}

QC_APP::~QC_APP() {
  // The window is destroyed before its video subsystem is shut down.
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int QC_APP::fInit(const std::string& title) {
  if (!m_videoStarted) return -1;
  if (m_window) return 1;  // the one window exists already
  // These attributes must be set before SDL_CreateWindow so that the OpenGL context later made for
  // this window gets them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  // Created hidden at (0, 0), so it is first shown already styled, sized and placed by the calls
  // below.
  m_window = SDL_CreateWindow(title.c_str(), 0, 0, m_width, m_height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!m_window) {
    std::fprintf(stderr, "Window creation failed: %s\n", SDL_GetError());
    return -1;
  }
  // Typed characters come from the platform's text input, so every keyboard layout types what its keys show.
  SDL_StartTextInput();
  applyStyle();
  // Uses the stored logical size and mode, which fSetLogicalSize may have set before fInit.
  fResizeWindow(m_width, m_height, m_fullScreen, m_stretch);
  SDL_ShowWindow(m_window);
  return 1;
}

uint32_t QC_APP::fGetWindowId() const { return m_window ? SDL_GetWindowID(m_window) : 0; }

void QC_APP::fSetLogicalSize(int width, int height) {
  m_width = width;
  m_height = height;
}

QS_POINT QC_APP::getRealWindowSize(int width, int height, QS_POINT* clientOffset) const {
  int top = 0, left = 0, bottom = 0, right = 0;
  // With no window or a failed query the borders count as zero, so the outer size equals the
  // client size.
  if (!m_window || SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  if (clientOffset) *clientOffset = QS_POINT(left, top);
  return QS_POINT(width + left + right, height + top + bottom);
}

void QC_APP::applyStyle() {
  // Full screen skips this; fResizeWindow reapplies the style when it returns to windowed.
  if (m_fullScreen || !m_window) return;
  // The window manager draws the frame: only the border and the resize switch reach it; the
  // minimize and maximize switches are kept for what the window manager offers by itself.
  SDL_SetWindowBordered(m_window, m_border ? SDL_TRUE : SDL_FALSE);
  // Resizing needs a border: without one the window is never resizable.
  SDL_SetWindowResizable(m_window, m_border && m_resizable ? SDL_TRUE : SDL_FALSE);
}

void QC_APP::fResizeWindow(int width, int height, bool fullScreen, bool stretch) {
  m_width = width;
  m_height = height;
  m_fullScreen = fullScreen;
  m_stretch = stretch;
  if (m_window) {
    if (fullScreen) {
      if (stretch) {
        // Without a window manager nothing moves the window to cover the display, while SDL counts it
        // as covering it (and the picture would be drawn for a display-sized window): so it is put
        // there first. A window manager then does the rest.
        SDL_SetWindowPosition(m_window, 0, 0);
        SDL_SetWindowSize(m_window, sm_screenWidth, sm_screenHeight);
      } else {
        // Without stretch, SDL_WINDOW_FULLSCREEN switches the display mode to the window's size,
        // which is the logical size.
        SDL_SetWindowSize(m_window, width, height);
      }
      SDL_SetWindowFullscreen(m_window, stretch ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN);
      SDL_SetWindowAlwaysOnTop(m_window, SDL_TRUE);
      SDL_ShowWindow(m_window);
    } else {
      // Full screen is left and the style restored before sizing, so the border sizes read below
      // belong to the windowed frame.
      SDL_SetWindowFullscreen(m_window, 0);
      SDL_SetWindowAlwaysOnTop(m_window, SDL_FALSE);
      applyStyle();
      SDL_SetWindowSize(m_window, width, height);
      QS_POINT clientOffset;
      const QS_POINT outer = getRealWindowSize(width, height, &clientOffset);
      // The outer frame is centred and the client area starts clientOffset inside it: screen
      // 1920x1080, outer 1030x800 and offset (3, 25) give (445, 140) + (3, 25) = (448, 165).
      const QS_POINT at = fCentredPosition(QS_POINT(sm_screenWidth, sm_screenHeight), outer) + clientOffset;
      SDL_SetWindowPosition(m_window, at.x, at.y);
      SDL_ShowWindow(m_window);
    }
  }
  // updateStretch returns early when windowed, so only this branch clears the letterbox and lifts
  // the confinement.
  if (!fullScreen) {
    m_letterbox = QS_LETTERBOX{};
    applyCursorClip();
  }
  updateStretch();
}

QS_POINT QC_APP::fCentredPosition(QS_POINT screen, QS_POINT outerSize) {
  // Halves use integer division and go negative when the frame is larger than the screen.
  return QS_POINT(screen.x / 2 - outerSize.x / 2, screen.y / 2 - outerSize.y / 2);
}

QS_LETTERBOX QC_APP::fComputeLetterbox(QS_POINT screen, QS_POINT logical) {
  QS_LETTERBOX box;
  // An equal size or a non-positive logical size leaves the identity box: scale 1, no offset, no
  // clip.
  if (screen == logical || logical.x <= 0 || logical.y <= 0) return box;
  const float sx = static_cast<float>(screen.x) / static_cast<float>(logical.x);
  const float sy = static_cast<float>(screen.y) / static_cast<float>(logical.y);
  // The smaller ratio keeps the whole picture visible: screen 1920x1080 and logical 1024x768 give
  // scale min(1.875, 1.40625) = 1.40625, a 1440x1080 picture and offset (240, 0).
  box.scale = sx > sy ? sy : sx;
  box.offset = (QS_VECTOR2(static_cast<float>(screen.x), static_cast<float>(screen.y)) -
                QS_VECTOR2(static_cast<float>(logical.x) * box.scale, static_cast<float>(logical.y) * box.scale)) /
               2.0f;
  // Edges are truncated to whole pixels; the example gives clip {240, 0, 1440, 1080}.
  const int left = static_cast<int>(box.offset.x);
  const int top = static_cast<int>(box.offset.y);
  const int right = static_cast<int>(static_cast<float>(screen.x) - box.offset.x);
  const int bottom = static_cast<int>(static_cast<float>(screen.y) - box.offset.y);
  box.clipCursor = true;
  box.clip = SDL_Rect{left, top, right - left, bottom - top};
  return box;
}

void QC_APP::updateStretch() {
  if (!m_fullScreen) return;
  // Without stretch the display switches to the logical size, so the picture covers it exactly.
  m_letterbox = m_stretch ? fComputeLetterbox(QS_POINT(sm_screenWidth, sm_screenHeight), QS_POINT(m_width, m_height))
                          : QS_LETTERBOX{};
  applyCursorClip();
}

void QC_APP::applyCursorClip() const {
  if (!m_window) return;
  // A null rectangle lifts any confinement.
  SDL_SetWindowMouseRect(m_window, m_letterbox.clipCursor ? &m_letterbox.clip : nullptr);
}

void QC_APP::fHide() {
  if (m_window) SDL_HideWindow(m_window);
}

void QC_APP::setStyleSwitch(bool& styleSwitch, bool on) {
  if (m_fullScreen) return;
  styleSwitch = on;
  applyStyle();
  // Resizing again recentres the window, whose outer size changes with its frame.
  fResizeWindow(m_width, m_height, m_fullScreen, m_stretch);
}

void QC_APP::fStyleBorder(bool on) { setStyleSwitch(m_border, on); }
void QC_APP::fStyleResize(bool on) { setStyleSwitch(m_resizable, on); }
void QC_APP::fStyleMaximize(bool on) { setStyleSwitch(m_maximizeBox, on); }
void QC_APP::fStyleMinimize(bool on) { setStyleSwitch(m_minimizeBox, on); }

void QC_APP::fSetWindowName(const std::string& utf8Title) {
  if (m_window) SDL_SetWindowTitle(m_window, utf8Title.c_str());
}

bool QC_APP::fIsHeadless() {
  // The override wins over everything; an empty value or "0" does not force headless mode.
  if (const char* forced = std::getenv("QEL_HEADLESS"); forced && *forced && std::strcmp(forced, "0") != 0) {
    return true;
  }
  // Once video runs, the driver actually in use decides, and SDL_VIDEODRIVER is no longer
  // consulted.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return isHeadlessDriver(SDL_GetCurrentVideoDriver());
  if (isHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return true;
  return !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
}

void QC_APP::fShowMessageBox(const std::string& caption, const std::string& text, SDL_Window* owner) {
  // Falls back to stderr both when headless and when the box cannot be shown.
  if (!fIsHeadless() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), owner) == 0) {
    return;
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

void QC_APP::fShowMessage(const std::string& caption, const std::string& text) const {
  fShowMessageBox(caption, text, m_window);
}

void QC_APP::fMouseShow(bool show) {
  m_mouseShown = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// Inverts the letterbox: with the example box, window point (960, 540) maps to (720 / 1.40625, 540
// / 1.40625) = (512, 384). Values truncate toward zero, so points in the bars fall outside
// 0..logical size, such as -170 for x = 0.
QS_POINT QC_APP::fMapToLogical(QS_POINT windowPoint, const QS_LETTERBOX& letterbox) {
  const QS_VECTOR2 p =
      (QS_VECTOR2(static_cast<float>(windowPoint.x), static_cast<float>(windowPoint.y)) - letterbox.offset) /
      letterbox.scale;
  return QS_POINT(static_cast<int>(p.x), static_cast<int>(p.y));
}

void QC_APP::fGetLogicalPos(QS_POINT windowPoint, QS_POINT* result) const {
  *result = m_fullScreen && m_stretch ? fMapToLogical(windowPoint, m_letterbox) : windowPoint;
}

QS_POINT QC_APP::fGetLogicalPos(QS_POINT windowPoint) const {
  return m_fullScreen ? fMapToLogical(windowPoint, m_letterbox) : windowPoint;
}

void QC_APP::fFocusLost() {
  // Frees the cursor while another program has the focus.
  if (m_window) SDL_SetWindowMouseRect(m_window, nullptr);
}

void QC_APP::fFocusGain() {
  // Windowed mode holds an empty letterbox, so only full screen has a confinement to restore.
  if (m_fullScreen) applyCursorClip();
}

void QC_APP::fGetSystemResolution(QS_POINT& size) { size = QS_POINT(sm_screenWidth, sm_screenHeight); }

QS_POINT QC_APP::fGetSystemResolution() { return QS_POINT(sm_screenWidth, sm_screenHeight); }

void QC_APP::fGetSystemResolution(int* width, int* height) {
  *width = sm_screenWidth;
  *height = sm_screenHeight;
}

uint32_t QC_APP::fGetSystemTime() { return qSystemTimeMs(); }

void QC_APP::fGetSystemTime(uint32_t* time) { *time = fGetSystemTime(); }

// The seconds count from std::time is narrowed to int.
int QC_APP::fGetRealTime() { return static_cast<int>(std::time(nullptr)); }

void QC_APP::fSleep(unsigned long milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int QC_APP::fFreeRamMegabytes(uint64_t totalBytes, int loadPercent) {
  const int total = static_cast<int>(totalBytes / 1048576u);
  // Free equals total × (1 − load / 100): 15625 MB at 75 % load gives 15625 − 11718.75 = 3906.25,
  // truncated to 3906.
  return static_cast<int>(total + total * -0.01 * loadPercent);
}

int QC_APP::fGetCountFreeRam() {
  // The memory the kernel could hand out without swapping counts as free.
  uint64_t totalKb = 0, availableKb = 0;
  QS_FILE_BYTES bytes;
  // An unreadable file leaves the stream empty, so both totals stay 0 and the sysinfo fallback
  // runs.
  std::istringstream meminfo(fReadFile("/proc/meminfo", bytes) == READ_OK
                                 ? std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.size)
                                 : std::string());
  for (std::string line; std::getline(meminfo, line);) {
    std::istringstream fields(line);
    std::string key;
    uint64_t value = 0;
    // Lines look like "MemTotal: 16000000 kB"; a line without a number in its second field is
    // skipped.
    if (!(fields >> key >> value)) continue;
    if (key == "MemTotal:") totalKb = value;
    if (key == "MemAvailable:") availableKb = value;
  }
  // sysinfo counts only free and buffer memory as available, which is a narrower measure than
  // MemAvailable.
  if (totalKb == 0) {
    struct sysinfo info {};
    if (sysinfo(&info) != 0 || info.totalram == 0) return 0;
    totalKb = static_cast<uint64_t>(info.totalram) * info.mem_unit / 1024u;
    availableKb = static_cast<uint64_t>(info.freeram + info.bufferram) * info.mem_unit / 1024u;
  }
  // The clamp keeps the unsigned subtraction below from wrapping.
  availableKb = std::min(availableKb, totalKb);
  // totalKb is non-zero here, either from meminfo or from a checked sysinfo result. For example,
  // 16000000 kB total and 4000000 kB available give load 75.
  const int load = static_cast<int>((totalKb - availableKb) * 100u / totalKb);
  // The result comes from the rounded load, not from availableKb itself: the example yields 3906
  // MB, not 3906.25.
  return fFreeRamMegabytes(totalKb * 1024u, load);
}

int QC_APP::fGetKeyUnicode(int key, const int8_t* keyStates, wchar_t* buffer, int length) {
  // Only virtual keys 0..255 are looked up; a result of 0 from KEYMAP means the key types nothing.
  if (!buffer || length < 1 || key < 0 || key > 255) return -1;
  const wchar_t c = KEYMAP::fTypedChar(key, keyStates, KEYMAP::fLayoutChar(key));
  if (c == 0) return -1;
  buffer[0] = c;
  return 1;
}

bool QC_APP::fRunFile(const std::string& pathOrAddress) {
  if (pathOrAddress.empty()) return false;
  // A leading '-' would read as an option of the opener.
  const std::string target = pathOrAddress[0] == '-' ? "./" + pathOrAddress : pathOrAddress;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH for the opener; a failure to start returns false and leaves no
  // child.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // The opener may stay until the program it started ends; reap it without waiting here.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

// Both a quit event and the window's close button run _eCloseGame; the return value is always 0.
int QWndProccess(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    QS_EVENT::fRun(_eCloseGame, 0);
    return 0;
  }
  if (event.type != SDL_WINDOWEVENT) return 0;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      QS_EVENT::fRun(_eCloseGame, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      QS_EVENT::fRun(_eFocusGain, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      QS_EVENT::fRun(_eFocusLost, 0);
      break;
    default:
      break;
  }
  return 0;
}

namespace {
// Other buttons map to QVK_NONE and are dropped by QWndProc.
int buttonCode(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return QVK_LBUTTON;
    case SDL_BUTTON_RIGHT: return QVK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return QVK_MBUTTON;
    default: return QVK_NONE;
  }
}

int keyCode(const SDL_KeyboardEvent& key) {
  const int vk = KEYMAP::fVirtualKey(key.keysym.scancode, key.keysym.sym);
  // Unmapped keys and the events KEYMAP counts as system key combinations are dropped.
  if (vk == QVK_NONE || KEYMAP::fIsSystemKeyEvent(vk, key.keysym.mod)) return QVK_NONE;
  return vk;
}
}  // namespace

int QWndProc(QC_INPUT* input, QC_APP* app) {
  using KIND = QC_INPUT::QS_MESSAGE::KIND;
  SDL_Event event;
  // Everything SDL holds is queued; the input state then takes what this update may see.
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (const int vk = keyCode(event.key); vk != QVK_NONE && input)
          input->fQueue({event.type == SDL_KEYDOWN ? KIND::KEY_DOWN : KIND::KEY_UP, vk});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (const int code = buttonCode(event.button.button); code != QVK_NONE && input)
          input->fQueue({event.type == SDL_MOUSEBUTTONDOWN ? KIND::KEY_DOWN : KIND::KEY_UP, code});
        break;
      case SDL_TEXTINPUT:
        if (input) {
          // Each character of the UTF-8 text becomes its own TEXT message.
          for (const wchar_t c : TOOLS::STRINGS::fUtf8ToWString(event.text.text))
            input->fQueue({KIND::TEXT, static_cast<int>(c)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (input) {
          QS_POINT logical(event.motion.x, event.motion.y);
          // The pointer form maps only in stretched full screen; otherwise the window point passes
          // through unchanged.
          if (app) app->fGetLogicalPos(logical, &logical);
          input->fQueue({KIND::MOVE, logical.x, logical.y});
        }
        break;
      case SDL_QUIT:
        QWndProccess(event);
        break;
      case SDL_WINDOWEVENT:
        // Other windows' close and focus messages belong to their own owners.
        if (app && event.window.windowID == app->fGetWindowId()) QWndProccess(event);
        break;
      default:
        break;
    }
  }
  // Delivery runs every update, even when nothing was queued.
  if (input) input->fDeliver();
  return 0;
}

}  // namespace QEL
