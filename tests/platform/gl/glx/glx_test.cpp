// Frames drawn in part on a real X window (an Xvfb of the test's own), where the GL device draws into
// the window's back buffer and copies only the changed rectangles to what the window shows. The server
// ends with the test however the test ends, and never holds the test's output open.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// Starts Xvfb on display `n` with no way to hold the test's output open: its standard streams go to
// /dev/null and it inherits no other descriptor, and it is killed when this process ends however it
// ends (an X error ends a test through Xlib's exit), so ctest never waits on it. Returns its process.
pid_t spawnXvfb(int n) {
  const std::string display = ":" + std::to_string(n);
  const char* argv[] = {"/usr/bin/Xvfb", display.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr};
  const pid_t parent = getpid();
  const pid_t server = fork();
  if (server != 0) return server < 0 ? 0 : server;
  // Only calls that are safe between fork and exec from here on.
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
  const int null = open("/dev/null", O_RDWR);
  if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0)
    _exit(127);
  if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
    for (int fd = 3; fd < 1024; ++fd) close(fd);
  execve(argv[0], const_cast<char**>(argv), environ);
  _exit(127);
}

// An Xvfb on a display no other server holds (no lock file, and no socket a killed one left, which
// would seem ready before the new one listens), ready for clients, as DISPLAY; its process, or 0 when
// there is none.
pid_t startXvfb() {
  if (access("/usr/bin/Xvfb", X_OK) != 0) return 0;
  for (int n = 300 + getpid() % 200; n < 600; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0)
      continue;
    const pid_t server = spawnXvfb(n);
    if (!server) return 0;
    for (int wait = 0; wait < 200 && access(socket.c_str(), F_OK) != 0; ++wait) {
      if (waitpid(server, nullptr, WNOHANG) == server) break;  // another server took the number
      usleep(50000);
    }
    if (access(socket.c_str(), F_OK) != 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
      continue;
    }
    setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
    return server;
  }
  return 0;
}

// Set in the copy of this program that the test below starts: it takes a server as the suite does,
// writes the server's process on its output and dies of an X error, as a test whose drawing goes wrong
// does (Xlib's handler ends the process with exit, and no tear-down runs).
constexpr const char* DIE_ON_X_ERROR = "QEL_GLX_TEST_DIE_ON_X_ERROR";

[[maybe_unused]] const bool g_diesOnXError = [] {
  if (!std::getenv(DIE_ON_X_ERROR)) return false;
  std::printf("%d\n", static_cast<int>(startXvfb()));
  std::fflush(stdout);
  Display* display = XOpenDisplay(nullptr);
  if (display) {
    XMapWindow(display, 0x7FFFFFF);  // no such window
    XSync(display, False);
  }
  std::fprintf(stderr, "no X error came\n");
  _exit(0);
}();

TEST(GlxServer, ATestThatDiesOnAnXErrorEndsAtOnceAndLeavesNoServerBehind) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  // The dead copy's server comes to this process, to be reaped here.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  std::vector<std::string> environment = {std::string(DIE_ON_X_ERROR) + "=1"};
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : environment) env.push_back(e.data());
  env.push_back(nullptr);
  const char* argv[] = {"/proc/self/exe", "--gtest_filter=-*", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  pid_t copy = 0;
  const int spawned = posix_spawn(&copy, argv[0], &actions, nullptr, const_cast<char**>(argv), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  ASSERT_EQ(spawned, 0);

  // What the copy wrote, up to the end of its output: the end comes only when no process holds it.
  std::string said;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    pollfd wait = {out[0], POLLIN, 0};
    if (poll(&wait, 1, 500) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) ended = got == 0;
    else said.append(buffer, static_cast<size_t>(got));
  }
  close(out[0]);
  int status = 0;
  EXPECT_EQ(waitpid(copy, &status, 0), copy);
  EXPECT_TRUE(ended) << "the output stayed open after the test died:\n" << said;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the test did not fail:\n" << said;
  EXPECT_NE(said.find("X Error"), std::string::npos) << "the test died of something else:\n" << said;

  const pid_t server = static_cast<pid_t>(std::atoi(said.c_str()));
  ASSERT_GT(server, 0) << said;
  bool gone = false;
  for (int n = 0; n < 200 && !gone; ++n) {
    gone = waitpid(server, nullptr, WNOHANG) == server;
    if (!gone) usleep(50000);
  }
  EXPECT_TRUE(gone) << "the test's Xvfb outlived it";
  if (!gone) {
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

class GlxPart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_server = startXvfb();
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
