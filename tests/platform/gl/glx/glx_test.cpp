// Frames drawn in part on a real X window (an Xvfb of the test's own), where the GL device draws into
// the window's back buffer and copies only the changed rectangles to what the window shows.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/QAPP.h"
#include "platform/QFRAMECACHE.h"
#include "support/keep_gl_loaded.h"
#include "support/render_helpers.h"

// Last: Xlib's macros (None, Status, ...) reach nothing above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

extern char** environ;

// SDL's X11 video driver keeps a few allocations of its own, and of D-Bus, past SDL_Quit; the leak checker
// of the sanitizer build is told so. This program alone uses that driver.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\nleak:libdbus-1.so\n"; }

using namespace QEL;
using qel_test::drawQuad;
using qel_test::spriteState;

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

class GlxPart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    // A display number no other server holds, the lock file tells.
    for (int n = 300 + getpid() % 200; n < 600 && !s_server; ++n) {
      if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
      const std::string display = ":" + std::to_string(n);
      const char* argv[] = {"/usr/bin/Xvfb", display.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      pid_t server = 0;
      const bool spawned =
          posix_spawn(&server, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) == 0;
      posix_spawn_file_actions_destroy(&actions);
      if (!spawned) return;
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      for (int wait = 0; wait < 200 && access(socket.c_str(), F_OK) != 0; ++wait) {
        if (waitpid(server, nullptr, WNOHANG) == server) break;  // another server took the number
        usleep(50000);
      }
      if (access(socket.c_str(), F_OK) != 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        continue;
      }
      s_server = server;
      setenv("DISPLAY", display.c_str(), 1);
    }
    if (!s_server) return;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Mesa's GLX side and its software driver (where Debian puts it) stay loaded, so that what they keep
    // for the process stays reachable for the leak checker.
    for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(library, RTLD_NOW | RTLD_NODELETE);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_TRUE(qel_test::keepGlLoaded());
  }

  static void TearDownTestSuite() {
    if (!s_server) return;
    SDL_Quit();
    kill(s_server, SIGTERM);
    waitpid(s_server, nullptr, 0);
  }

  void SetUp() override {
    if (!s_server) GTEST_SKIP() << "no Xvfb";
    m_app = std::make_unique<QC_APP>();
    m_app->fSetLogicalSize(WIDTH, HEIGHT);
    ASSERT_EQ(m_app->fInit("part test"), 1);
    render = std::make_unique<QC_RENDER>();
    render->fSetSkipUnchanged(true);
    ASSERT_EQ(render->fInit(m_app->fGetSdlWindow(), 0.1f, 0), 1);
  }

  void TearDown() override {
    if (render) render->fOnRelease();
    render.reset();
    m_app.reset();
  }

  // What the X server shows in the window, as 0xRRGGBB values, rows from the top.
  std::vector<uint32_t> shown() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_app->fGetSdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11) {
      ADD_FAILURE() << "not an X window";
      return {};
    }
    XImage* image =
        XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
    if (!image) {
      ADD_FAILURE() << "no picture of the window";
      return {};
    }
    std::vector<uint32_t> rgb;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) rgb.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return rgb;
  }

  static inline pid_t s_server = 0;
  std::unique_ptr<QC_APP> m_app;
  std::unique_ptr<QC_RENDER> render;
};

int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return -1;
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// Blinking and moving quads and a point sprite far apart over translucent backdrops, and a quad early in
// the draw list that changes now and then: each frame that differs from the last in them alone is drawn
// in parts straight into the window (from the clear, or from a kept copy of the frame up to the first
// draw that changes), and the window then shows exactly what it shows when the same frame is drawn whole.
TEST_F(GlxPart, AFrameShownInPartsShowsTheWholeFrame) {
  QC_FRAME_CACHE* cache = render->fGetFrameCache();
  ASSERT_NE(cache, nullptr);
  QS_TEXTURE* t = render->fTextureCreate(2, 2);
  const uint32_t texels[] = {0xFFFF0000, 0x8000FF00, 0x400000FF, 0xFFFFFFFF};
  t->fWriteData(texels);
  QS_TEXTURE* plain = render->fTextureCreate(1, 1);
  const uint32_t green = 0xFF20A040;
  plain->fWriteData(&green);
  const auto frame = [&](int early, int blink) {
    EXPECT_EQ(render->fBeginScene(), 1);
    drawQuad(*render, plain, spriteState(1), 0, 0, WIDTH, HEIGHT, 0xFFFFFFFF);
    drawQuad(*render, t, spriteState(1), 30, 30, 50, 40, early ? 0xFF8080FF : 0xFFFFFFFF);
    drawQuad(*render, plain, spriteState(1), 10, 10, 600, 440, 0x80FFFFFF);
    for (int i = 0; i < 6; ++i) drawQuad(*render, t, spriteState(1), 40.0f + 60 * i, 300, 90, 90, 0xC0FFFFFF);
    drawQuad(*render, t, spriteState(1), 100.0f + blink, 320, 40, 30, blink ? 0x80FF80FF : 0xFFFFFFFF);
    drawQuad(*render, t, spriteState(1), 500.0f + blink, 40, 20, 20, blink ? 0x80FF80FF : 0xFFFFFFFF);
    QS_PARTICLE particle;
    particle.vertex.pos = {350, 200 + 3.0f * blink, 0};
    particle.vertex.fSetSize(20);
    particle.vertex.color = 0x80FFFFFF;
    particle.next = nullptr;
    QS_DRAWSET points = spriteState(1);
    points.primitive = 3;
    render->fDraw(&particle, t, &points, 1);
    EXPECT_EQ(render->fEndScene(), 0);
    GLint drawn = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    EXPECT_EQ(drawn, 0) << "drawn into the window's back buffer";
    return shown();
  };
  std::vector<uint32_t> whole[2][2];
  for (int early : {0, 1})
    for (int blink : {0, 1}) {
      cache->fInvalidate();
      whole[early][blink] = frame(early, blink);
    }
  EXPECT_GT(differingPixels(whole[0][0], whole[0][1]), 0);
  EXPECT_EQ(cache->fPartialFrames(), 0);
  const std::pair<int, int> frames[] = {{1, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0},
                                        {0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0, 0}};
  for (size_t n = 0; n < std::size(frames); ++n) {
    const auto [early, blink] = frames[n];
    EXPECT_EQ(differingPixels(whole[early][blink], frame(early, blink)), 0) << "frame " << n;
  }
  EXPECT_GE(cache->fPartialFrames(), 10);
}

}  // namespace
