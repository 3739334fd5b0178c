/*
 * Drives a real SDL window on the offscreen video driver through the shell's event pump and checks
 * what the input object and the event slots report afterwards. The fixture builds one QC_APP per
 * test, drains the events left by window creation, and has helpers that queue SDL events addressed
 * to that window. Each test queues events and then runs the pump, sometimes once per input update.
 * It then compares key states, the last key, typed characters and mouse positions with the
 * expected values. Other tests check window sizing, stretch mapping, mouse confinement, focus,
 * close handling and behaviour without OpenGL.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "_src/VORTAN.h"
#include "platform/QAPP.h"
#include "platform/QINPUT.h"
#include "platform/event_recorder.h"
#include "support/keep_gl_loaded.h"
#include "support/test_support.h"

namespace {
using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;

// A namespace-scope initialiser runs during static initialisation, so this call completes once
// before any test body starts.
const bool g_glKept = qel_test::keepGlLoaded();

// A real SDL window on the offscreen driver: no display needed, OpenGL through Mesa.
class Window : public ::testing::Test {
 protected:
  // Members are built in declaration order and destroyed in reverse, so the driver variable is set
  // before the app exists and is still set while the app is torn down.
  qel_test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  // The input object outlives every pump call in a test, so states set by one update carry into
  // the next.
  QC_INPUT input;
  std::unique_ptr<QC_APP> app;

  // A fresh app per test means window state such as full screen or a mouse clip never leaks
  // between tests.
  void SetUp() override {
    app = std::make_unique<QC_APP>();
    // fInit reports success as 1; ASSERT stops the test before any helper dereferences a null
    // window.
    ASSERT_EQ(app->fInit("Mahjong"), 1);
    // Draining here means each test's first pump sees only the events that test pushed.
    pump();  // what the window's creation queued
  }

  SDL_Window* window() const { return app->fGetSdlWindow(); }
  // QWndProc answers 0 for a normal pump, including the close and quit cases tested below.
  void pump() { EXPECT_EQ(QWndProc(&input, app.get()), 0); }

  // SDL_PushEvent copies the event, so passing a local by value is enough.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

  // Every helper stamps the app's own window id, because the pump treats events for another id
  // differently (see the close and focus tests).
  void key(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = app->fGetWindowId();
    // The state is derived from the type, so a caller cannot build a release that claims to be
    // pressed.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keycode;
    e.key.keysym.mod = mod;
    push(e);
  }
  void button(Uint32 type, Uint8 which, int x = 10, int y = 10) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = app->fGetWindowId();
    e.button.button = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    // A double-click count is set, yet the burst test records a single key-down per press, so the
    // count does not multiply presses.
    e.button.clicks = 2;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = app->fGetWindowId();
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = app->fGetWindowId();
    // SDL_strlcpy truncates to the fixed text buffer and always terminates it.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    push(e);
  }
  void windowEvent(Uint8 what, Uint32 windowId) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = what;
    push(e);
  }
  // Only the position is compared; previous is read separately in the motion test.
  QS_POINT mouse() const { return input.fGetMouse().position; }
};

// The test makes its own context to query the version, then deletes it so the app's state is
// unchanged.
TEST_F(Window, TakesAnOpenGl33CoreContext) {
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_OPENGL);
  EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_SHOWN);
  EXPECT_STREQ(SDL_GetWindowTitle(window()), "Mahjong");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_AUTO_CAPTURE), "1");

  SDL_GLContext context = SDL_GL_CreateContext(window());
  ASSERT_NE(context, nullptr) << SDL_GetError();
  using GetIntegerv = void (*)(unsigned, int*);
  auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  ASSERT_NE(getIntegerv, nullptr);
  int major = 0, minor = 0, profile = 0;
  getIntegerv(0x821B, &major);  // GL_MAJOR_VERSION
  getIntegerv(0x821C, &minor);  // GL_MINOR_VERSION
  getIntegerv(0x9126, &profile);  // GL_CONTEXT_PROFILE_MASK
  // Folding the version into one number compares both parts at once: 3.3 gives 33 and 4.5 gives
  // 45.
  EXPECT_GE(major * 10 + minor, 33);
  EXPECT_TRUE(profile & 0x1) << "core profile";
  int depth = 0, stencil = 0;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
  EXPECT_GE(depth, 24);
  EXPECT_GE(stencil, 8);
  SDL_GL_DeleteContext(context);
}

// One update as the shell runs it: the states age, then the pump. What the game then sees.
struct Seen {
  int lastKey;
  wchar_t typed;
  std::vector<int> states;  // of A, the left, right and middle buttons, Enter
  // The defaulted equality lets EXPECT_EQ compare whole vectors of Seen.
  bool operator==(const Seen&) const = default;
};

// Found by googletest through argument-dependent lookup in this namespace; typed is printed as a
// number so wide characters stay readable in failure output.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{last " << s.lastKey << ", typed " << static_cast<int>(s.typed) << ", states";
  for (int v : s.states) *os << " " << v;
  *os << "}";
}

// The pump empties SDL's queue on every call, yet the game receives at most one key-down per
// update. Releases and other changes ride along with the next key-down. A held state counts the
// updates since its press, and -1 marks the update of its release.
TEST_F(Window, ABurstOfInputReachesTheGameOneChangeAnUpdateInOrder) {
  SlotRecorder recorder{&_eKeyDown, &_eKeyUp};
  key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
  text("a");
  key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1);  // no code of its own: never arrives
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
  // A repeat flag of 1 marks an auto-repeat; in the sixth update it raises Enter's count by one
  // extra step, from 1 to 3.
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 1);
  std::vector<Seen> seen;
  // Six updates match the six key-downs that arrive; the X1 press is never delivered.
  for (int i = 0; i < 6; ++i) {
    input.fUpdate();
    pump();
    seen.push_back({input.fGetLastKey(), input.fGetTypedText()[0],
                    {input.fKey('A'), input.fKey(1), input.fKey(2), input.fKey(4), input.fKey(13)}});
    // The pump moves SDL's whole queue into the input object's own queue, which releases it
    // gradually.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0) << "SDL's queue drained";
  }
  const std::vector<Seen> expected = {
      {65, L'a', {1, 0, 0, 0, 0}},  // the release of A waits for A's press to be seen
      {1, 0, {-1, 1, 0, 0, 0}},     // the tap of the left button: pressed ...
      {2, 0, {0, -1, 1, 0, 0}},     // ... then released; the right button goes down
      {4, 0, {0, 0, 2, 1, 0}},      // one key-down an update
      {13, 0, {0, 0, 3, 2, 1}},
      {13, 0, {0, 0, 4, 3, 3}},     // the auto-repeat: one more
  };
  // Row 4 shows both rules: the right button aged from 1 to 2, and middle went down while the X1
  // press before it was dropped.
  EXPECT_EQ(seen, expected);
  const std::vector<FiredEvent> fired = {{&_eKeyDown, 65}, {&_eKeyUp, 65}, {&_eKeyDown, 1}, {&_eKeyUp, 1},
                                         {&_eKeyDown, 2},  {&_eKeyDown, 4}, {&_eKeyDown, 13}, {&_eKeyDown, 13}};
  EXPECT_EQ(recorder.fired(), fired);

  // A button let go outside the window still arrives as released.
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, -40, 900);
  // Coordinates outside the window still release the button, so a press cannot stay stuck.
  input.fUpdate();
  pump();
  EXPECT_EQ(input.fKey(2), -1);
}

TEST_F(Window, TypedTextComesFromTextInputOneCharacterAnUpdate) {
  EXPECT_TRUE(SDL_IsTextInputActive());
  // The key of a French layout's 2 types an e acute; an input method may send several at once.
  key(SDL_KEYDOWN, SDL_SCANCODE_2, 0xE9);
  text("\xC3\xA9");
  key(SDL_KEYUP, SDL_SCANCODE_2, 0xE9);
  // This one text event holds two characters, and the expected values show them arriving in two
  // separate updates.
  text("\xD0\x96z");
  std::vector<std::pair<int, wchar_t>> seen;
  for (int i = 0; i < 4; ++i) {
    input.fUpdate();
    pump();
    seen.emplace_back(input.fGetLastKey(), input.fGetTypedText()[0]);
  }
  // The last key returns to 0 in every update without a key-down, and the typed character returns
  // to 0 once the characters run out.
  const std::vector<std::pair<int, wchar_t>> expected = {{'2', L'\u00e9'}, {0, L'\u0416'}, {0, L'z'}, {0, 0}};
  EXPECT_EQ(seen, expected);
}

// The pointer comes first, alone for one update, so that the controls under it take the press after it.
TEST_F(Window, AClickLandsWhereTheButtonWent) {
  // The first motion arrives alone; the press waits one update. The release arrives together with
  // the motion queued before it, at (310, 220).
  motion(300, 200);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  motion(310, 220);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  motion(600, 20);
  std::vector<std::pair<int, QS_POINT>> seen;
  for (int i = 0; i < 4; ++i) {
    input.fUpdate();
    pump();
    seen.emplace_back(input.fKey(1), mouse());
  }
  const std::vector<std::pair<int, QS_POINT>> expected = {
      {0, {300, 200}}, {1, {300, 200}}, {-1, {310, 220}}, {0, {600, 20}}};
  EXPECT_EQ(seen, expected);
}

TEST_F(Window, KeysTheDesktopTakesAsSystemKeysNeverArrive) {
  SlotRecorder recorder{&_eKeyDown, &_eKeyUp};
  key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
  key(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
  key(SDL_KEYUP, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
  key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT);
  key(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10);
  key(SDL_KEYUP, SDL_SCANCODE_F10, SDLK_F10);
  key(SDL_KEYDOWN, SDL_SCANCODE_MUTE, SDLK_MUTE);
  // A single pump is enough, because none of these events should reach any slot.
  pump();
  EXPECT_TRUE(recorder.fired().empty());
  // The three codes checked stay at 0 after the Alt, F4 and F10 events above.
  for (int code : {18, 115, 121}) EXPECT_EQ(input.fKey(code), 0) << code;
  EXPECT_EQ(input.fGetLastKey(), 0);
}

TEST_F(Window, MouseMovesArriveInLogicalPixels) {
  SlotRecorder recorder{&_eMove};
  motion(300, 200);
  motion(301, 205);
  // Motion is not rationed like key-downs: both moves arrive in one pump, with one move event
  // each.
  pump();
  EXPECT_EQ(mouse(), QS_POINT(301, 205));
  EXPECT_EQ(input.fGetMouse().previous, QS_POINT(300, 200));
  EXPECT_EQ(recorder.fired().size(), 2u);
}

TEST_F(Window, StretchedFullScreenLetterboxesTheMouse) {
  // With a 1024 x 768 display, a 512 x 600 logical size scales by 768 / 600 = 1.28. That gives a
  // drawn width of 655.36, and half of the remaining 368.64 becomes the offset 184.32.
  ASSERT_EQ(QC_APP::fGetSystemResolution(), QS_POINT(1024, 768)) << "the offscreen display counts as 1024 x 768";
  app->fResizeWindow(512, 600, true, true);
  EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_FLOAT_EQ(app->fGetStretchScale(), 1.28f);
  EXPECT_FLOAT_EQ(app->fGetStretchOffset().x, 184.32f);
  EXPECT_FLOAT_EQ(app->fGetStretchOffset().y, 0.0f);
  const SDL_Rect* clip = SDL_GetWindowMouseRect(window());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->x, 184);
  EXPECT_EQ(clip->y, 0);
  // The clip takes the whole-pixel parts of the offset and width: 184 and 655.
  EXPECT_EQ(clip->w, 655);
  EXPECT_EQ(clip->h, 768);

  // The top-left of the letterbox maps to the logical origin.
  motion(184, 0);
  pump();
  EXPECT_EQ(mouse(), QS_POINT(0, 0));
  motion(500, 767);
  pump();
  // (500 - 184.32) / 1.28 = 246.6 and 767 / 1.28 = 599.2; both are cut down to 246 and 599.
  EXPECT_EQ(mouse(), QS_POINT(246, 599));
  // (839 - 184.32) / 1.28 = 511.47 gives 511, and 384 / 1.28 = 300 exactly.
  EXPECT_EQ(app->fGetLogicalPos(QS_POINT(839, 384)), QS_POINT(511, 300));

  // Focus lost lets the cursor go; focus gained confines it again.
  app->fFocusLost();
  // A null rect from SDL means no clip is set.
  EXPECT_EQ(SDL_GetWindowMouseRect(window()), nullptr);
  app->fFocusGain();
  ASSERT_NE(SDL_GetWindowMouseRect(window()), nullptr);
  EXPECT_EQ(SDL_GetWindowMouseRect(window())->x, 184);

  // Back to a window: no clip, no mapping, centred at the logical size.
  app->fResizeWindow(512, 600, false, false);
  // The plain fullscreen flag also covers desktop full screen, so this checks that both forms are
  // gone.
  EXPECT_FALSE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(SDL_GetWindowMouseRect(window()), nullptr);
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window(), &w, &h);
  SDL_GetWindowPosition(window(), &x, &y);
  EXPECT_EQ(QS_POINT(w, h), QS_POINT(512, 600));
  // Centring on the 1024 x 768 display: (1024 - 512) / 2 = 256 and (768 - 600) / 2 = 84.
  EXPECT_EQ(QS_POINT(x, y), QS_POINT(256, 84));
  motion(500, 767);
  pump();
  EXPECT_EQ(mouse(), QS_POINT(500, 767));
}

TEST_F(Window, FullScreenAtTheScreenSizeOrWithoutStretchMapsNothing) {
  // At the display's own size the scale is 1, so no letterbox remains to clip.
  app->fResizeWindow(1024, 768, true, true);
  EXPECT_EQ(app->fGetStretchScale(), 1.0f);
  EXPECT_EQ(SDL_GetWindowMouseRect(window()), nullptr);
  EXPECT_EQ(app->fGetLogicalPos(QS_POINT(1000, 700)), QS_POINT(1000, 700));

  // Without stretch the display takes the logical size: both forms of the mapping are the identity.
  app->fResizeWindow(800, 600, true, false);
  // The exclusive fullscreen flag is expected here because stretch is off.
  EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(app->fGetStretchScale(), 1.0f);
  EXPECT_EQ(SDL_GetWindowMouseRect(window()), nullptr);
  QS_POINT p;
  app->fGetLogicalPos(QS_POINT(790, 590), &p);
  EXPECT_EQ(p, QS_POINT(790, 590));
  EXPECT_EQ(app->fGetLogicalPos(QS_POINT(790, 590)), QS_POINT(790, 590));
  motion(790, 590);
  pump();
  EXPECT_EQ(mouse(), QS_POINT(790, 590));
}

TEST_F(Window, CloseRequestsFireTheCloseEventAndKeepTheWindow) {
  SlotRecorder recorder{&_eCloseGame, &_eFocusGain, &_eFocusLost};
  const Uint32 id = app->fGetWindowId();
  windowEvent(SDL_WINDOWEVENT_CLOSE, id);
  // An id that is not the app's is ignored, so only one close event fires.
  windowEvent(SDL_WINDOWEVENT_CLOSE, id + 100);  // some other window's
  pump();
  EXPECT_EQ(recorder.fired(), (std::vector<FiredEvent>{{&_eCloseGame, 0}}));
  EXPECT_EQ(SDL_GetWindowFromID(id), window());
  EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_SHOWN);

  // The recorder is cleared so the quit check sees only its own event.
  recorder.clear();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // A quit from SDL is routed to the same close event as a window close.
  push(quit);
  pump();
  EXPECT_EQ(recorder.fired(), (std::vector<FiredEvent>{{&_eCloseGame, 0}}));
}

TEST_F(Window, FocusChangesFireFocusEvents) {
  SlotRecorder recorder{&_eFocusGain, &_eFocusLost, &_eCloseGame};
  const Uint32 id = app->fGetWindowId();
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id);
  // Minimising and the pointer entering the window fire no focus events; only the app's own focus
  // changes do.
  windowEvent(SDL_WINDOWEVENT_MINIMIZED, id);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id + 100);
  windowEvent(SDL_WINDOWEVENT_ENTER, id);
  pump();
  EXPECT_EQ(recorder.fired(), (std::vector<FiredEvent>{{&_eFocusLost, 0}, {&_eFocusGain, 0}}));
}

TEST_F(Window, CursorShowAndHideDoNotPileUp) {
  app->fMouseShow(false);
  app->fMouseShow(false);
  // Two hides followed by one show leave the cursor shown, so calls are not counted.
  EXPECT_FALSE(app->fGetMouseState());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  app->fMouseShow(true);
  EXPECT_TRUE(app->fGetMouseState());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// The frame itself belongs to the window manager (the offscreen driver has none); what shows here is
// that a windowed switch places the window again and that switches wait while in full screen.
TEST_F(Window, StyleSwitchesPlaceTheWindowAgainOnlyWhenWindowed) {
  SDL_SetWindowPosition(window(), 5, 7);
  // The default 1024 x 768 window centred on a 1024 x 768 display sits at (0, 0), so the switch
  // moves it away from (5, 7).
  app->fStyleResize(true);
  int x = -1, y = -1;
  SDL_GetWindowPosition(window(), &x, &y);
  EXPECT_EQ(QS_POINT(x, y), QS_POINT(0, 0));

  // In full screen the border switch below must leave the mode and the mouse clip in place.
  app->fResizeWindow(800, 600, true, true);
  app->fStyleBorder(false);
  EXPECT_TRUE(app->fIsFullScreen());
  EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_NE(SDL_GetWindowMouseRect(window()), nullptr);
}

TEST_F(Window, TitleIsUtf8) {
  // The bytes are passed through unchanged and read back as the same string.
  app->fSetWindowName("Mahjong \xE2\x80\x94 Level 2");
  EXPECT_STREQ(SDL_GetWindowTitle(window()), "Mahjong \xE2\x80\x94 Level 2");
}

TEST_F(Window, MessageBoxWithoutADisplayReturnsAtOnce) {
  ::testing::internal::CaptureStderr();
  // With no display, the title and message go to stderr joined by ": " and ending in a newline.
  app->fShowMessage("Warning", "No sound device has been detected. The game will continue without audio.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Warning: No sound device has been detected. The game will continue without audio.\n");
}

TEST(WindowLifetime, LogicalSizeIsTakenBeforeTheWindowIsMade) {
  qel_test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  QC_APP app;
  EXPECT_EQ(app.fGetLogicalWidth(), 1024);
  EXPECT_EQ(app.fGetLogicalHeight(), 768);
  EXPECT_EQ(app.fGetSdlWindow(), nullptr);
  // Must come before fInit, because the window takes its size from the logical size when it is
  // made.
  app.fSetLogicalSize(640, 480);
  ASSERT_EQ(app.fInit("Small"), 1);
  int w = 0, h = 0;
  SDL_GetWindowSize(app.fGetSdlWindow(), &w, &h);
  EXPECT_EQ(QS_POINT(w, h), QS_POINT(640, 480));

  SDL_Window* first = app.fGetSdlWindow();
  // A second fInit succeeds but keeps the first window and its title.
  EXPECT_EQ(app.fInit("Again"), 1);
  EXPECT_EQ(app.fGetSdlWindow(), first);
  EXPECT_STREQ(SDL_GetWindowTitle(first), "Small");
}

TEST(WindowLifetime, NoOpenGlMeansNoWindow) {
  qel_test::ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  QC_APP app;
  ::testing::internal::CaptureStderr();
  // The dummy driver offers no OpenGL, so fInit fails with -1 and leaves the window null.
  EXPECT_EQ(app.fInit("No GL"), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Window creation failed"), std::string::npos);
  EXPECT_EQ(app.fGetSdlWindow(), nullptr);

  // Everything else still answers without a window.
  app.fResizeWindow(800, 600, true, true);
  // Each call on the window-less app must return without touching a window.
  app.fSetWindowName("ignored");
  app.fHide();
  QC_INPUT input;
  EXPECT_EQ(QWndProc(&input, &app), 0);
  ASSERT_EQ(QC_APP::fGetSystemResolution(), QS_POINT(1024, 768));
  // The stretch values are computed from the display even without a window: 768 / 600 = 1.28, and
  // 800 x 1.28 = 1024 leaves an offset of 0.
  EXPECT_FLOAT_EQ(app.fGetStretchScale(), 1.28f);
  // 512 / 1.28 = 400 and 384 / 1.28 = 300.
  EXPECT_EQ(app.fGetLogicalPos(QS_POINT(512, 384)), QS_POINT(400, 300));
}

}  // namespace
