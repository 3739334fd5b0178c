// The game's figures against its goals, all from one run so that they compare: start-up, level start,
// frame time of a full board on Mesa's software renderer split into the game's own CPU time and the
// driver's, deal time, peak memory over a level's play-through, CPU while idle on a board, and CPU and
// frames on each animated screen.
//
// Every group runs in a fresh process of this program, so that start-up starts from nothing and the peak
// memory is that of one start and one play. The groups run the real game (entry handlers, manager,
// board, data set of the plain build) through the game test harness, drawing through OpenGL on SDL's
// offscreen window (the screens group: on an X window of its own Xvfb) with the system's clock.
//   bench_game          every group, then the table
//   bench_game GROUP    one group (startup, services, board, deal, screens); its figures as "FIGURE name value"
//                       lines
// The table also has the program itself, started under Xvfb with a probe preloaded (frame_probe.c).
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_TILESET.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QAPP.h"
#include "platform/QRENDER.h"
#include "platform/QRENDER_DEVICE.h"
#include "platform/QVKEYS.h"
#include "support/game/game_harness.h"
#include "support/test_support.h"

extern char** environ;

using namespace QEL;
using game_test::GameHarness;
using CLOCK = std::chrono::steady_clock;

namespace {

double msBetween(CLOCK::time_point from, CLOCK::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void figure(const std::string& name, double value) {
  std::printf("FIGURE %s %.6f\n", name.c_str(), value);
  std::fflush(stdout);
}

void note(const std::string& text) {
  std::printf("NOTE %s\n", text.c_str());
  std::fflush(stdout);
}

// Every temporary folder of a group (the harness's game and data folders) lies in this one, which goes
// however the group ends.
std::filesystem::path g_scratch;
// The X server a group started, ended with it.
pid_t g_xserver = 0;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "bench_game: %s\n", why.c_str());
  std::fflush(nullptr);
  std::error_code ignored;
  if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ignored);
  if (g_xserver) kill(g_xserver, SIGTERM);
  std::_Exit(2);
}

double seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A "VmHWM"-style line of /proc/self/status, in bytes.
double statusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) * 1024.0;
  return -1;
}

// Forwards every call to the OpenGL device and adds up the time spent in it: what the driver costs.
class TIMED_DEVICE final : public QC_RENDER_DEVICE {
 public:
  explicit TIMED_DEVICE(std::unique_ptr<QC_RENDER_DEVICE> device) : m_device(std::move(device)) {}

  std::chrono::duration<double, std::milli> spent{};
  int draws = 0;  // batches and point draws handed over
  // Bytes of the textures and targets alive, now and at most.
  double textureBytes = 0, texturePeak = 0;

  // Runs one call of the device, its time added to `spent` (declared first: the calls below deduce from it).
  template <class CALL>
  decltype(auto) timed(CALL&& call) {
    struct STOPWATCH {
      TIMED_DEVICE& device;
      CLOCK::time_point start = CLOCK::now();
      ~STOPWATCH() { device.spent += CLOCK::now() - start; }
    } watch{*this};
    return call();
  }

  bool fCreate(const QS_PRESENT& present) override {
    return timed([&] { return m_device->fCreate(present); });
  }
  bool fReset(const QS_PRESENT& present) override {
    return timed([&] { return m_device->fReset(present); });
  }
  QE_DEVICE_STATUS fTestCooperativeLevel() override {
    return timed([&] { return m_device->fTestCooperativeLevel(); });
  }
  QS_DEVICE_CAPS fGetCaps() const override { return m_device->fGetCaps(); }
  QS_POINT fGetDesktopSize() override { return m_device->fGetDesktopSize(); }
  std::vector<QS_DISPLAY_MODE> fGetDisplayModes() override { return m_device->fGetDisplayModes(); }
  bool fBeginScene() override {
    return timed([&] { return m_device->fBeginScene(); });
  }
  void fEndScene() override {
    timed([&] { m_device->fEndScene(); });
  }
  // A window's swap waits for the picture; the offscreen one does not, and frames would pile up in the
  // driver unmeasured.
  void fPresent() override {
    timed([&] {
      m_device->fPresent();
      glFinish();
    });
  }
  void fPresentAreas(const std::vector<QS_SCISSOR>& areas) override {
    timed([&] {
      m_device->fPresentAreas(areas);
      glFinish();
    });
  }
  bool fClear(uint32_t flags, QS_COLOR colour, float depth, uint8_t stencil) override {
    return timed([&] { return m_device->fClear(flags, colour, depth, stencil); });
  }
  void fApplyState(QE_STATE state, int32_t value) override {
    timed([&] { m_device->fApplyState(state, value); });
  }
  void fSetTransform(QE_TRANSFORM kind, const QS_MATRIX4& matrix) override {
    timed([&] { m_device->fSetTransform(kind, matrix); });
  }
  void fSetMaterial(const QS_MATERIAL& material) override {
    timed([&] { m_device->fSetMaterial(material); });
  }
  void fEnableLight(int index, bool on) override {
    timed([&] { m_device->fEnableLight(index, on); });
  }
  QH_TEXTURE fCreateTexture(int width, int height, QE_FORMAT format, const void* pixels) override {
    const QH_TEXTURE texture = timed([&] { return m_device->fCreateTexture(width, height, format, pixels); });
    if (texture) held(texture, 4.0 * width * height);
    return texture;
  }
  void fReleaseTexture(QH_TEXTURE texture) override {
    held(texture, 0);
    timed([&] { m_device->fReleaseTexture(texture); });
  }
  void* fLockTexture(QH_TEXTURE texture) override {
    return timed([&] { return m_device->fLockTexture(texture); });
  }
  bool fUnlockTexture(QH_TEXTURE texture) override {
    return timed([&] { return m_device->fUnlockTexture(texture); });
  }
  void fSetTexture(QH_TEXTURE texture) override {
    timed([&] { m_device->fSetTexture(texture); });
  }
  bool fCreateTarget(int width, int height, QH_TEXTURE* texture, QH_SURFACE* surface) override {
    const bool made = timed([&] { return m_device->fCreateTarget(width, height, texture, surface); });
    if (made) held(*texture, 8.0 * width * height);  // colour and depth-stencil
    return made;
  }
  void fReleaseSurface(QH_SURFACE surface) override {
    timed([&] { m_device->fReleaseSurface(surface); });
  }
  QH_SURFACE fGetBackBuffer() override {
    return timed([&] { return m_device->fGetBackBuffer(); });
  }
  void fSetRenderTarget(QH_SURFACE surface) override {
    timed([&] { m_device->fSetRenderTarget(surface); });
  }
  QS_POINT fGetBackBufferSize() override { return m_device->fGetBackBufferSize(); }
  void fKeepFrame(bool on) override {
    timed([&] { m_device->fKeepFrame(on); });
  }
  void fSetScissor(const QS_SCISSOR* area) override {
    timed([&] { m_device->fSetScissor(area); });
  }
  bool fKeepPrefix() override {
    return timed([&] { return m_device->fKeepPrefix(); });
  }
  void fRestorePrefix() override {
    timed([&] { m_device->fRestorePrefix(); });
  }
  void fDrawBatch(QE_PRIMITIVE primitive, const QS_VERTEX3* vertices, int vertexCount, const uint16_t* indices,
                  int indexCount, int primitiveCount) override {
    ++draws;
    timed([&] { m_device->fDrawBatch(primitive, vertices, vertexCount, indices, indexCount, primitiveCount); });
  }
  void fDrawPoints(const QS_POINT_VERTEX* points, int first, int count) override {
    ++draws;
    timed([&] { m_device->fDrawPoints(points, first, count); });
  }

 private:
  void held(QH_TEXTURE texture, double bytes) {
    double& entry = m_bytes[texture];
    textureBytes += bytes - entry;
    entry = bytes;
    if (bytes == 0) m_bytes.erase(texture);
    texturePeak = std::max(texturePeak, textureBytes);
  }

  std::unique_ptr<QC_RENDER_DEVICE> m_device;
  std::map<QH_TEXTURE, double> m_bytes;
};

TIMED_DEVICE* g_device = nullptr;
// When main began: the start of a start-up measured without the time of the spawn.
CLOCK::time_point g_mainStart;

// The real data set, OpenGL through the timed device, the system's clock.
game_test::HARNESS_OPTIONS openGlOptions() {
  game_test::HARNESS_OPTIONS options;
  options.realData = true;
  options.openGl = true;
  options.realTime = true;
  options.skipUnchanged = true;  // as the program runs
  options.wrapDevice = [](std::unique_ptr<QC_RENDER_DEVICE> device) -> std::unique_ptr<QC_RENDER_DEVICE> {
    auto timed = std::make_unique<TIMED_DEVICE>(std::move(device));
    g_device = timed.get();
    return timed;
  };
  return options;
}

// The data set's loading screen with its splash shown for no time.
void noSplashTime(const GameHarness& game) {
  const std::string name = "XML/config/loading_screen.xml";
  const std::string text = qel_test::readFile(game.resources() / name);
  const std::regex splash("time_per_splash=\"[^\"]*\"");
  if (!std::regex_search(text, splash)) fail("the data set's loading screen names no splash time");
  game.write(name, std::regex_replace(text, splash, "time_per_splash=\"0\""));
}

// The data set's profile template with one player who has opened every pack and finished levels 1 to 19
// of each, so that the last level of the last pack (the largest layout) is open, and who has seen the
// comics and the tutorial.
void benchPlayer(const GameHarness& game) {
  const std::string name = "XML/config/default_player.xml";
  std::string text = qel_test::readFile(game.resources() / name);
  const std::regex last("<lastplayer[^>]*/>");
  if (!std::regex_search(text, last)) fail("the data set's profile template has no lastplayer");
  text = std::regex_replace(text, last, "<lastplayer lpname=\"Bench\"/>");
  std::string levels;
  for (int p = 1; p <= PLAYER_PROFILE::PACKS; ++p)
    for (int l = 1; l < PLAYER_PROFILE::LEVELS_PER_PACK; ++l)
      levels += " lvl" + std::to_string(p) + std::to_string(l) + "=\"3\"";
  text +=
      "<player name=\"Bench\" totalscore=\"0\" tileset=\"1\" money=\"0\" XP=\"360\" rank=\"5\" ability_slots=\"1\""
      " bonus_slots=\"1\" totaltilesremoved=\"0\" totalbonusused=\"0\" custom_cursor=\"false\""
      " full_screen=\"false\" sound_volume=\"0.5\" music_volume=\"0.5\" seen_start_comics=\"true\""
      " DoTilesShadowing=\"false\" seen_end_comics=\"false\" tutorial_show=\"false\" show_shop_msg=\"false\""
      " lastlevel=\"20\" lastpack=\"6\" sessionscount=\"1\">\n"
      "\t<bonuses slot1=\"2\" slot2=\"0\" slot3=\"0\">\n"
      "\t\t<bonus name=\"allclickable\" id=\"1\" recover=\"10\" impr=\"0\" set=\"0\" />\n"
      "\t\t<bonus name=\"tosschips\" id=\"2\" recover=\"10\" impr=\"0\" set=\"0\" />\n"
      "\t</bonuses>\n\t<abilities slot1=\"0\" slot2=\"0\" slot3=\"0\" />\n\t<trophies />\n\t<packs id1=\"\" id2=\"\" "
      "id3=\"\" id4=\"\" id5=\"\" id6=\"\" />\n"
      "\t<levels" +
      levels + " />\n</player>\n";
  game.write(name, text);
}

// The shell's pacing as the program sets it (120 updates, 60 frames a second), or none.
void pacing(const GameHarness& game, bool on) {
  game.game()->fEngineUpsLimitSet(on ? 120 : 0);
  game.game()->fEngineFpsLimitSet(on ? 60 : 0);
}

// Frame times are those of frames drawn: while they are measured no frame is dropped as unchanged.
void drawEveryFrame(bool on) { qcRENDER->fSetSkipUnchanged(!on); }

int shownFrames() { return qcRENDER->fGetFrameCache() ? qcRENDER->fGetFrameCache()->fShownFrames() : -1; }
int partialFrames() { return qcRENDER->fGetFrameCache() ? qcRENDER->fGetFrameCache()->fPartialFrames() : -1; }

// Per-frame times in milliseconds.
struct FRAMES {
  std::vector<double> game, driver;
  std::vector<int> draws;
};

// One unpaced pass (update and frame) whose picture the driver finishes before the clock stops: the
// pass's time less what the device's calls took is the game's own; those calls, the swap and the finish
// are the driver's.
void timedPass(GameHarness& game, FRAMES& frames) {
  g_device->spent = {};
  g_device->draws = 0;
  const CLOCK::time_point start = CLOCK::now();
  game.step();
  const CLOCK::time_point passed = CLOCK::now();
  glFinish();
  const CLOCK::time_point finished = CLOCK::now();
  const double device = g_device->spent.count();
  frames.game.push_back(msBetween(start, passed) - device);
  frames.driver.push_back(device + msBetween(passed, finished));
  frames.draws.push_back(g_device->draws);
}

double mean(const std::vector<double>& values) {
  return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// Timed passes until the condition holds (checked before each); false when `limit` passes did not do it.
bool timedUntil(GameHarness& game, FRAMES& frames, const std::function<bool()>& condition, int limit) {
  for (int n = 0; n < limit; ++n) {
    if (condition()) return true;
    timedPass(game, frames);
  }
  return condition();
}

// A span of passes from an input to the frame it leads to: the whole, and the game's and the driver's.
void reportSpan(const std::string& name, const FRAMES& frames) {
  const double game = std::accumulate(frames.game.begin(), frames.game.end(), 0.0);
  const double driver = std::accumulate(frames.driver.begin(), frames.driver.end(), 0.0);
  figure(name + ".ms", game + driver);
  figure(name + ".game", game);
  figure(name + ".driver", driver);
  figure(name + ".passes", static_cast<double>(frames.game.size()));
  figure(name + ".worst_game", frames.game.empty() ? 0 : *std::max_element(frames.game.begin(), frames.game.end()));
}

void reportFrames(const std::string& name, const FRAMES& frames) {
  figure(name + ".frames", static_cast<double>(frames.game.size()));
  figure(name + ".game.mean", mean(frames.game));
  figure(name + ".game.p95", percentile(frames.game, 0.95));
  figure(name + ".driver.mean", mean(frames.driver));
  figure(name + ".driver.p95", percentile(frames.driver, 0.95));
  double draws = 0;
  for (int d : frames.draws) draws += d;
  figure(name + ".draws", frames.draws.empty() ? 0 : draws / static_cast<double>(frames.draws.size()));
}

// `spawnedAt`: the steady clock's count when the process was asked for; null counts from main.
CLOCK::time_point startOrigin(const char* spawnedAt) {
  return spawnedAt ? CLOCK::time_point(CLOCK::duration(std::strtoll(spawnedAt, nullptr, 10))) : g_mainStart;
}

// ---- group "services": the floor under the start-up, the shell's services (window, OpenGL, audio, resource
// loader) and one empty frame, no game.
int runServices(const char* spawnedAt) {
  const CLOCK::time_point origin = startOrigin(spawnedAt);
  game_test::HARNESS_OPTIONS options = openGlOptions();
  options.realData = false;
  GameHarness game(options);
  game.start();
  game.step();
  glFinish();
  figure("services.first_frame_ms", msBetween(origin, CLOCK::now()));
  return 0;
}

// ---- group "startup": start to the first frame and to the title screen, then the title's frames.
int runStartup(const char* spawnedAt) {
  const CLOCK::time_point origin = startOrigin(spawnedAt);
  GameHarness game(openGlOptions());
  noSplashTime(game);
  figure("startup.harness_ms", msBetween(origin, CLOCK::now()));
  game.startGame();
  // The services (window, OpenGL, audio) and the game's start-up handler have run.
  figure("startup.started_ms", msBetween(origin, CLOCK::now()));
  pacing(game, true);
  bool drawn = false;
  game.add({}, [&] { drawn = true; });
  double first = -1, title = -1;
  for (int passes = 0; title < 0; ++passes) {
    if (passes > 100000) fail("no title screen");
    drawn = false;
    game.step();
    if (!drawn) continue;
    glFinish();
    const double at = msBetween(origin, CLOCK::now());
    if (first < 0) {
      first = at;
      // The main thread's own processor time so far, from the process's start: what a busy machine does
      // not stretch.
      figure("startup.first_frame_cpu_ms", seconds(CLOCK_THREAD_CPUTIME_ID) * 1000);
    }
    if (_is_loaded && game.manager() && game.manager()->game_state == GAME_STATE_TITLE) title = at;
  }
  figure("startup.first_frame_ms", first);
  figure("startup.title_ms", title);
  note(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  // The title screen with its particle emitters, unpaced.
  pacing(game, false);
  drawEveryFrame(true);
  FRAMES frames;
  for (int i = 0; i < 30; ++i) game.step();
  for (int i = 0; i < 300; ++i) timedPass(game, frames);
  reportFrames("title", frames);
  return 0;
}

// ---- group "board": level start, frames of the full board, idle CPU, then the rest of the level played
// and the peak memory of the whole process.

// Clicks a tile at a point of its body where the board's own hover walk finds it; false when none does.
bool clickTile(GameHarness& game, MAHJONG_LAYOUT* board, MAHJONG_CHIP* tile) {
  const QS_VECTOR2 centre = tile->GetBodyPos();
  const int dx = _layout_chip_width / 3, dy = _layout_chip_height / 3;
  const std::pair<int, int> offsets[] = {{0, 0}, {-dx, 0}, {dx, 0}, {0, -dy}, {0, dy}, {-dx, -dy}, {dx, dy}};
  for (const auto& [ox, oy] : offsets) {
    const int x = static_cast<int>(centre.x) + ox, y = static_cast<int>(centre.y) + oy;
    game.moveTo(x, y);
    game.step();
    if (board->GetHoveredTile() != tile) continue;
    game.click(x, y);
    return true;
  }
  return false;
}

// The next pair of the deal's clearing order still on the board and free; else any free pair.
std::vector<MAHJONG_CHIP*> nextPair(const MAHJONG_LAYOUT* board) {
  std::unordered_set<const MAHJONG_CHIP*> live;
  for (const MAHJONG_CHIP* t : board->GetTiles())
    if (!t->GetIsDying()) live.insert(t);
  const std::vector<MAHJONG_CHIP*>& order = board->GetLastDealOrder();
  for (size_t i = 0; i + 1 < order.size(); i += 2)
    if (live.count(order[i]) && live.count(order[i + 1]) && order[i]->IsFree() && order[i + 1]->IsFree())
      return {order[i], order[i + 1]};
  for (MAHJONG_CHIP* a : board->GetTiles())
    for (MAHJONG_CHIP* b : board->GetTiles())
      if (a != b && a->IsFree() && b->IsFree() && a->IsPairFor(b)) return {a, b};
  return {};
}

bool anyInFlight(const MAHJONG_LAYOUT* board) {
  for (const MAHJONG_CHIP* t : board->GetTiles())
    if (t->GetIsDying()) return true;
  return false;
}

// Takes the next pair; false when there is none or a tile cannot be clicked.
bool takePair(GameHarness& game, MAHJONG_GAME_MANAGER* m) {
  const std::vector<MAHJONG_CHIP*> pair = nextPair(m->board);
  if (pair.empty()) return false;
  for (MAHJONG_CHIP* tile : pair)
    if (!clickTile(game, m->board, tile)) return false;
  return true;
}

// Steps until the condition holds, for at most `limit` seconds: slides and fades run on the system's
// clock, so a count of passes would run out sooner the faster the machine.
bool stepUntil(GameHarness& game, const std::function<bool()>& condition, double limit) {
  const CLOCK::time_point start = CLOCK::now();
  while (!condition()) {
    if (msBetween(start, CLOCK::now()) > limit * 1000) return false;
    game.step();
  }
  return true;
}

// Steps until the screen is `state` and nothing on it slides or fades.
bool settle(GameHarness& game, const MAHJONG_GAME_MANAGER* m, int32_t state) {
  const bool settled = stepUntil(
      game,
      [&] {
        return m->game_state == state && m->next_state == state && !m->page_slide.isActive() &&
               !m->panel_slide.isActive() && !m->screen_fade.active;
      },
      30);
  if (!settled)
    std::fprintf(stderr, "bench_game: state %d, next %d, slides %d %d, fade %d\n", m->game_state, m->next_state,
                 m->page_slide.isActive(), m->panel_slide.isActive(), m->screen_fade.active);
  return settled;
}

// Points at a button, then clicks it.
void clickButton(GameHarness& game, const QC_AUTOBUTTON5* button) {
  const QS_VECTOR2 at = button->fGetPos();
  game.moveTo(static_cast<int>(at.x), static_cast<int>(at.y));
  game.step();
  game.click(static_cast<int>(at.x), static_cast<int>(at.y));
}

// Points at a button, then presses and releases it in passes of their own.
void pressButton(GameHarness& game, const QC_AUTOBUTTON5* button) {
  const QS_VECTOR2 at = button->fGetPos();
  game.moveTo(static_cast<int>(at.x), static_cast<int>(at.y));
  game.step();
  game.keyDown(QVK_LBUTTON);
  game.step();
  game.keyUp(QVK_LBUTTON);
}

// Milliseconds to copy a whole frame from an offscreen target onto the window, finished, median of 50.
double compositeMs() {
  GLint viewport[4] = {}, drawn = 0, read = 0, bound = 0;
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  const GLint w = viewport[2], h = viewport[3];
  GLuint texture = 0, target = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &target);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
  std::vector<double> times;
  for (int n = 0; n < 50; ++n) {
    const CLOCK::time_point start = CLOCK::now();
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFinish();
    times.push_back(msBetween(start, CLOCK::now()));
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  glDeleteFramebuffers(1, &target);
  glDeleteTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  return percentile(times, 0.5);
}

// Process CPU in cores (the renderer's threads too), frames shown and frames drawn in part per second
// over five seconds of passes paced as the program paces them; `each` runs before every pass.
struct SPAN_LOAD {
  double cpu = 0, shown = 0, partial = 0;
};

SPAN_LOAD paced(GameHarness& game, const std::function<void()>& each = [] {}) {
  pacing(game, true);
  const int shown = shownFrames(), partial = partialFrames();
  const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
  const CLOCK::time_point start = CLOCK::now();
  while (msBetween(start, CLOCK::now()) < 5000) {
    each();
    game.step();
  }
  const double wall = msBetween(start, CLOCK::now()) / 1000;
  pacing(game, false);  // input sent after it meets an update at once
  return {(seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / wall, (shownFrames() - shown) / wall,
          (partialFrames() - partial) / wall};
}

int runBoard() {
  GameHarness game(openGlOptions());
  noSplashTime(game);
  benchPlayer(game);
  game.startGame();
  if (!game.runUntilLoaded(1000)) fail("loading did not end");
  MAHJONG_GAME_MANAGER* m = game.manager();
  if (!m->profile) fail("no player");

  // Play on the title screen, then the last pack's button: its level buttons.
  if (!settle(game, m, GAME_STATE_TITLE)) fail("the title screen did not settle");
  clickButton(game, m->title_play_button);
  if (!settle(game, m, GAME_STATE_PACKS)) fail("the packs screen did not settle");
  clickButton(game, m->pack_buttons.at(PLAYER_PROFILE::PACKS - 1)->button);
  if (!settle(game, m, GAME_STATE_LEVEL_BUTTONS)) fail("the level buttons did not settle");
  QC_AUTOBUTTON5* button = m->level_buttons[PLAYER_PROFILE::LEVELS_PER_PACK - 1];
  if (!button || button->fGetState() == QETEC::BTNSTATE_INACTIVE) fail("the last level is not open");

  // Level start, with the screens' slides and fades taking no time: the work from the click's release
  // to the first frame that shows the board, and from the start panel's confirmation to the first frame
  // in play.
  const float fadeTime = _fade_in_out_time;
  _fade_in_out_time = 0;
  pressButton(game, button);
  FRAMES opening;
  if (!timedUntil(
          game, opening, [&] { return m->game_state == GAME_STATE_START_LEVEL; }, 1000) ||
      !m->board)
    fail("the level did not open");
  reportSpan("level.click", opening);
  figure("board.tiles", static_cast<double>(m->board->GetTiles().size()));
  note("level: pk6lv20.xml, " + std::to_string(m->board->GetTiles().size()) + " tiles; the data set's fade time " +
       std::to_string(fadeTime) + " s comes on top of both level-start figures");

  if (!stepUntil(game, [&] { return m->start_panel_shown && !m->panel_slide.isActive(); }, 30))
    fail("the start panel did not settle");
  game.keyDown(QVK_RETURN);
  game.step();
  game.keyUp(QVK_RETURN);
  FRAMES confirming;
  if (!timedUntil(
          game, confirming, [&] { return m->game_state == GAME_STATE_LEVEL; }, 1000))
    fail("the level did not start");
  reportSpan("level.confirm", confirming);
  // The confirmation saves the profile, atomically (written, synced, renamed, the folder synced): alone.
  std::vector<double> saves;
  for (int n = 0; n < 5; ++n) {
    const CLOCK::time_point start = CLOCK::now();
    m->profile->SaveToXML(m->profile_path.c_str());
    saves.push_back(msBetween(start, CLOCK::now()));
  }
  figure("level.profile_save_ms", percentile(saves, 0.5));
  _fade_in_out_time = fadeTime;

  // The full board with its HUD, a free tile under the mouse.
  for (MAHJONG_CHIP* t : m->board->GetTiles())
    if (t->IsFree()) {
      const QS_VECTOR2 body = t->GetBodyPos();
      game.moveTo(static_cast<int>(body.x), static_cast<int>(body.y));
      break;
    }
  FRAMES full;
  drawEveryFrame(true);
  for (int i = 0; i < 30; ++i) game.step();
  for (int i = 0; i < 300; ++i) timedPass(game, full);
  reportFrames("board", full);
  drawEveryFrame(false);

  // CPU while idle on the board, paced as the program is: the main thread's own and the process's (the
  // software renderer's threads included).
  pacing(game, true);
  int updates = 0, frames = 0;
  game.add([&] { ++updates; }, [&] { ++frames; });
  game.step(60);
  updates = frames = 0;
  const int shownBefore = shownFrames(), partialBefore = partialFrames();
  const double process = seconds(CLOCK_PROCESS_CPUTIME_ID), thread = seconds(CLOCK_THREAD_CPUTIME_ID);
  const CLOCK::time_point idleStart = CLOCK::now();
  int idlePasses = 0;
  while (msBetween(idleStart, CLOCK::now()) < 5000) {
    game.step();
    ++idlePasses;
  }
  const double wall = msBetween(idleStart, CLOCK::now()) / 1000;
  figure("idle.main_cpu", (seconds(CLOCK_THREAD_CPUTIME_ID) - thread) / wall);
  figure("idle.process_cpu", (seconds(CLOCK_PROCESS_CPUTIME_ID) - process) / wall);
  figure("idle.passes", idlePasses / wall);
  figure("idle.updates", updates / wall);
  figure("idle.frames", frames / wall);
  figure("idle.shown", (shownFrames() - shownBefore) / wall);
  figure("idle.partial", (partialFrames() - partialBefore) / wall);

  // The same with the multiplier's ring blinking in the HUD, started again whenever it ends: only its
  // rectangle changes from frame to frame.
  GAME_MENU* hud = m->board->GetHud();
  if (!hud) fail("no HUD on the board");
  const SPAN_LOAD glow = paced(game, [&] {
    if (!hud->IsBlurRunning()) hud->StartMultiplierBlur();
  });
  figure("idle.glow_process_cpu", glow.cpu);
  figure("idle.glow_shown", glow.shown);
  figure("idle.glow_partial", glow.partial);
  pacing(game, false);

  // Pairs taken one after the other, each frame of their flights (trails and points) timed.
  FRAMES flying;
  drawEveryFrame(true);
  for (int n = 0; n < 8; ++n) {
    if (!takePair(game, m)) fail("no pair to take on the full board");
    while (anyInFlight(m->board)) timedPass(game, flying);
  }
  reportFrames("flight", flying);
  drawEveryFrame(false);

  // The rest of the level, to the end-level panel.
  for (int n = 0; n < 200 && m->game_state == GAME_STATE_LEVEL; ++n) {
    if (takePair(game, m)) continue;
    if (!stepUntil(game, [&] { return m->game_state != GAME_STATE_LEVEL || !nextPair(m->board).empty(); }, 10))
      fail("stuck with " + std::to_string(m->board->GetTiles().size()) + " tiles");
  }
  if (!stepUntil(game, [&] { return m->game_state == GAME_STATE_END_LEVEL; }, 30)) fail("the level did not end");
  figure("memory.peak_bytes", statusBytes("VmHWM"));
  figure("memory.anon_bytes", statusBytes("RssAnon"));
  figure("memory.file_bytes", statusBytes("RssFile"));
  figure("memory.heap_bytes", static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd));
  figure("memory.texture_peak_bytes", g_device->texturePeak);

  // Whether redrawing only what changed would pay on this renderer (measured after the memory, which
  // its target would add to): frames of the end-level screen whole, the same frames clipped to one
  // 96 x 96 square (a glow, the multiplier ring), and the copy of a whole frame kept in an offscreen
  // target onto the window. Process CPU per frame counts the renderer's threads.
  drawEveryFrame(true);
  const auto cpuPerFrame = [&](const std::string& name, FRAMES& frames) {
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < 100; ++i) timedPass(game, frames);
    figure(name + ".process_cpu_ms", (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 10);
    reportFrames(name, frames);
  };
  FRAMES whole, clipped;
  cpuPerFrame("whole", whole);
  glEnable(GL_SCISSOR_TEST);
  glScissor(480, 336, 96, 96);
  cpuPerFrame("clipped", clipped);
  glDisable(GL_SCISSOR_TEST);
  const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
  figure("composite.ms", compositeMs());
  figure("composite.process_cpu_ms", (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000 / 50);
  drawEveryFrame(false);
  return 0;
}

// ---- group "deal": the deal builder on the largest layout the data set ships, as a level start runs it.
int runDeal() {
  game_test::HARNESS_OPTIONS options;
  options.realData = true;
  GameHarness game(options);
  game.start();
  game.openGamePacks();
  PLAYER_PROFILE profile((game.appData() / "player.xml").string(), L"Bench");
  MAHJONG_LAYOUT board(profile.tileset, &profile, true, nullptr, nullptr);
  std::string largest;
  size_t most = 0;
  for (int p = 1; p <= PLAYER_PROFILE::PACKS; ++p)
    for (int l = 1; l <= PLAYER_PROFILE::LEVELS_PER_PACK; ++l) {
      const std::string name = "pk" + std::to_string(p) + "lv" + std::to_string(l) + ".xml";
      if (board.LoadFromXML(name) && board.GetTiles().size() > most) {
        most = board.GetTiles().size();
        largest = name;
      }
    }
  if (largest.empty()) fail("no level in the data set");
  std::vector<double> times;
  int searched = 0, failed = 0;
  for (int n = 0; n < 1000; ++n) {
    board.LoadFromXML(largest);  // the level's own faces and special marks again
    const CLOCK::time_point start = CLOCK::now();
    const DEAL_STATUS status = board.BuildPath(false);
    times.push_back(msBetween(start, CLOCK::now()));
    searched += board.GetLastDealUsedSearch();
    failed += status != DEAL_STATUS::DEALT;
  }
  figure("deal.tiles", static_cast<double>(most));
  figure("deal.median_ms", percentile(times, 0.5));
  figure("deal.p99_ms", percentile(times, 0.99));
  figure("deal.worst_ms", *std::max_element(times.begin(), times.end()));
  figure("deal.searched", searched);
  figure("deal.failed", failed);
  note("deal: " + largest + ", 1000 deals");
  return 0;
}

struct GROUP_RESULT {
  std::map<std::string, double> figures;
  std::vector<std::string> notes;
  bool ok = false;
};

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

// ---- the program itself under Xvfb, its frames told by the preloaded probe: start to the first frame
// (three starts) and, in the last start, CPU, frames and peak memory on the title screen.

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Spawns `args` in `folder` with `environment`; standard output goes nowhere, standard error to `errorFd`
// (nowhere when -1). 0 when it could not start.
pid_t spawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                   const std::string& folder, int errorFd) {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errorFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = 0;
  const int error = posix_spawn(&child, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : 0;
}

// The next line from `fd` within `timeoutMs`; false at the end or when the time is up.
bool readLine(int fd, std::string& pending, std::string& line, int timeoutMs) {
  const CLOCK::time_point until = CLOCK::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const size_t end = pending.find('\n');
    if (end != std::string::npos) {
      line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return true;
    }
    const int left =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - CLOCK::now()).count());
    pollfd waiting{fd, POLLIN, 0};
    if (left <= 0 || poll(&waiting, 1, left) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<size_t>(got));
  }
}

// User plus system ticks of a /proc stat file.
double cpuTicks(const std::string& stat) {
  std::ifstream file(stat);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> fields;
  std::istringstream rest(text.substr(close + 2));
  for (std::string f; rest >> f;) fields.push_back(f);
  // After the name: state is field 3, utime 14 and stime 15 of the whole line.
  return fields.size() > 12 ? std::atof(fields[11].c_str()) + std::atof(fields[12].c_str()) : -1;
}

// A virtual X server with a screen of `size` ("1024x768") on a free display, ready for clients: its
// process (0 when there is none) and its display number. `options` go to it as well.
pid_t startXvfb(const std::string& size, int& display, const std::vector<std::string>& options = {}) {
  const std::string xvfb = findProgram("Xvfb");
  if (xvfb.empty()) return 0;
  display = 95;
  while (display < 140 && access(("/tmp/.X11-unix/X" + std::to_string(display)).c_str(), F_OK) == 0) ++display;
  std::vector<std::string> plain;
  for (char** e = environ; *e; ++e) plain.emplace_back(*e);
  std::vector<std::string> args = {xvfb, ":" + std::to_string(display), "-screen", "0", size + "x24", "-nolisten", "tcp"};
  args.insert(args.end(), options.begin(), options.end());
  const pid_t server = spawnProgram(args, plain, "", -1);
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
  for (int n = 0; server && n < 100 && access(socket.c_str(), F_OK) != 0; ++n) usleep(50000);
  return server;
}

GROUP_RESULT runProgram() {
  GROUP_RESULT result;
  int display = 0;
  const pid_t server = startXvfb("1024x768", display);
  if (!server) {
    result.notes.push_back("the program's figures need Xvfb, which is not installed");
    return result;
  }
  std::vector<std::string> plain;
  for (char** e = environ; *e; ++e) plain.emplace_back(*e);

  qel_test::TempDir home;
  std::vector<std::string> environment;
  for (const std::string& e : plain)
    if (e.rfind("DISPLAY=", 0) && e.rfind("HOME=", 0) && e.rfind("XDG_DATA_HOME=", 0) && e.rfind("LD_PRELOAD=", 0) &&
        e.rfind("ALSOFT_DRIVERS=", 0) && e.rfind("SDL_VIDEODRIVER=", 0))
      environment.push_back(e);
  environment.push_back("DISPLAY=:" + std::to_string(display));
  environment.push_back("HOME=" + home.path().string());
  environment.push_back("XDG_DATA_HOME=" + (home.path() / "data").string());
  environment.push_back("ALSOFT_DRIVERS=null");
  environment.push_back(std::string("LD_PRELOAD=") + QEL_FRAME_PROBE);
  const std::string program = QEL_GAME_PROGRAM;
  const std::string folder = program.substr(0, program.rfind('/'));

  std::vector<double> firsts, firstCpu;
  for (int run = 0; run < 3; ++run) {
    int errors[2];
    if (pipe(errors) != 0) break;
    const CLOCK::time_point spawned = CLOCK::now();
    const pid_t game = spawnProgram({program}, environment, folder, errors[1]);
    close(errors[1]);
    if (!game) {
      close(errors[0]);
      break;
    }
    std::string pending, line;
    double first = -1;
    while (first < 0 && readLine(errors[0], pending, line, 20000)) {
      double at = 0;
      if (std::sscanf(line.c_str(), "PROBE first_frame %lf", &at) == 1) {
        first = at - std::chrono::duration<double, std::milli>(spawned.time_since_epoch()).count();
        const std::string thread = "/proc/" + std::to_string(game) + "/task/" + std::to_string(game) + "/stat";
        firstCpu.push_back(cpuTicks(thread) * 1000 / static_cast<double>(sysconf(_SC_CLK_TCK)));
      }
    }
    if (first >= 0) firsts.push_back(first);
    if (run == 2 && first >= 0) {
      // The splash has gone and the title screen runs on its own.
      const CLOCK::time_point settled = CLOCK::now() + std::chrono::seconds(4);
      while (CLOCK::now() < settled) readLine(errors[0], pending, line, 100);
      const std::string stat = "/proc/" + std::to_string(game);
      const double main0 = cpuTicks(stat + "/task/" + std::to_string(game) + "/stat"), all0 = cpuTicks(stat + "/stat");
      const CLOCK::time_point from = CLOCK::now();
      std::vector<double> fps;
      while (msBetween(from, CLOCK::now()) < 5000) {
        double rate = 0;
        if (readLine(errors[0], pending, line, 100) && std::sscanf(line.c_str(), "PROBE fps %lf", &rate) == 1)
          fps.push_back(rate);
      }
      const double wall = msBetween(from, CLOCK::now()) / 1000, ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
      result.figures["program.title_main_cpu"] =
          (cpuTicks(stat + "/task/" + std::to_string(game) + "/stat") - main0) / ticks / wall;
      result.figures["program.title_process_cpu"] = (cpuTicks(stat + "/stat") - all0) / ticks / wall;
      if (!fps.empty()) result.figures["program.title_fps"] = mean(fps);
      std::ifstream status(stat + "/status");
      for (std::string l; std::getline(status, l);)
        if (l.rfind("VmHWM:", 0) == 0) result.figures["program.title_peak_bytes"] = std::atof(l.c_str() + 6) * 1024.0;
    }
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    close(errors[0]);
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  if (!firsts.empty()) result.figures["program.first_frame_ms"] = percentile(firsts, 0.5);
  if (!firstCpu.empty()) result.figures["program.first_frame_cpu_ms"] = percentile(firstCpu, 0.5);
  std::string all;
  for (double f : firsts) all += (all.empty() ? "" : ", ") + format("%.0f", f);
  result.notes.push_back("the program under Xvfb, start to first frame: " + all + " ms");
  result.ok = firsts.size() == 3;
  return result;
}

// ---- group "screens": the animated screens as the program shows them, nothing touched, on an X server of
// the group's own at the program's full-screen size (where a frame drawn in part is shown in part): per
// screen "screen.NAME.cpu" (process CPU in cores), ".shown" and ".partial" (frames per second).

void screenFigures(const std::string& name, const SPAN_LOAD& load) {
  figure("screen." + name + ".cpu", load.cpu);
  figure("screen." + name + ".shown", load.shown);
  figure("screen." + name + ".partial", load.partial);
}

// The free pair of matching tiles farthest apart.
std::vector<MAHJONG_CHIP*> farthestPair(const MAHJONG_LAYOUT* board) {
  std::vector<MAHJONG_CHIP*> pair;
  float most = -1;
  for (MAHJONG_CHIP* a : board->GetTiles())
    for (MAHJONG_CHIP* b : board->GetTiles()) {
      if (a == b || !a->IsFree() || !b->IsFree() || !a->IsPairFor(b)) continue;
      const QS_VECTOR2 d = a->GetBodyPos() - b->GetBodyPos();
      if (d.x * d.x + d.y * d.y > most) most = d.x * d.x + d.y * d.y, pair = {a, b};
    }
  return pair;
}

int runScreens() {
  int display = 0;
  // The server ends when the group's connection closes, with the group.
  g_xserver = startXvfb("1280x1024", display, {"-terminate"});
  if (!g_xserver) fail("the screens need Xvfb, which is not installed");
  GameHarness game(openGlOptions());
  // The harness chose SDL's offscreen window; the program's is an X one.
  setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  noSplashTime(game);
  benchPlayer(game);
  const std::string profile = "XML/config/default_player.xml";
  game.write(profile, std::regex_replace(qel_test::readFile(game.resources() / profile),
                                         std::regex("full_screen=\"false\""), "full_screen=\"true\""));
  game.startGame();
  if (!game.runUntilLoaded(1000)) fail("loading did not end");
  MAHJONG_GAME_MANAGER* m = game.manager();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(qcAPP->fGetSdlWindow(), &width, &height);
  note("screens: the window's back buffer " + std::to_string(width) + " x " + std::to_string(height));
  const auto rest = [&] { game.moveTo(512, 20); };

  if (!settle(game, m, GAME_STATE_TITLE)) fail("the title screen did not settle");
  rest();
  screenFigures("title", paced(game));
  clickButton(game, m->title_play_button);
  if (!settle(game, m, GAME_STATE_PACKS)) fail("the packs screen did not settle");
  rest();
  screenFigures("packs", paced(game));
  clickButton(game, m->pack_buttons.at(PLAYER_PROFILE::PACKS - 1)->button);
  if (!settle(game, m, GAME_STATE_LEVEL_BUTTONS)) fail("the level buttons did not settle");
  rest();
  screenFigures("levels", paced(game));

  pressButton(game, m->level_buttons[PLAYER_PROFILE::LEVELS_PER_PACK - 1]);
  if (!stepUntil(game, [&] { return m->start_panel_shown && !m->panel_slide.isActive(); }, 30))
    fail("the start panel did not settle");
  game.keyDown(QVK_RETURN);
  game.step();
  game.keyUp(QVK_RETURN);
  if (!stepUntil(game, [&] { return m->game_state == GAME_STATE_LEVEL; }, 30)) fail("the level did not start");
  rest();
  MAHJONG_LAYOUT* board = m->board;
  const float hintDelay = board->GetHintDelay();
  stepUntil(game, [] { return false; }, 2);  // the tiles have landed
  screenFigures("board_still", paced(game));
  board->SetHintDelay(0.1f);
  if (!stepUntil(game, [&] { return board->GetHintTile(0) != nullptr; }, 10)) fail("no automatic hint");
  board->SetHintDelay(hintDelay);
  screenFigures("board_hint", paced(game));
  const std::vector<MAHJONG_CHIP*> far = farthestPair(board);
  if (far.empty()) fail("no free pair on the board");
  board->SetHintTiles(far[0], far[1]);
  screenFigures("board_hint_far", paced(game));
  board->SetHintTiles(nullptr, nullptr);
  board->SetHintDelay(0);
  GAME_MENU* hud = board->GetHud();
  screenFigures("board_ring", paced(game, [&] {
                  if (!hud->IsBlurRunning()) hud->StartMultiplierBlur();
                }));
  return 0;
}

// ---- the run of every group and the table.

GROUP_RESULT runGroup(const std::string& self, const std::string& group) {
  GROUP_RESULT result;
  int out[2];
  if (pipe(out) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  const CLOCK::time_point spawned = CLOCK::now();
  const std::string at = std::to_string(spawned.time_since_epoch().count());
  char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(group.c_str()), const_cast<char*>(at.c_str()),
                  nullptr};
  pid_t child = 0;
  const int spawnError = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawnError != 0) {
    close(out[0]);
    return result;
  }
  FILE* lines = fdopen(out[0], "r");
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, lines)) {
    const std::string line = buffer;
    char name[256];
    double value = 0;
    if (std::sscanf(buffer, "FIGURE %255s %lf", name, &value) == 2)
      result.figures[name] = value;
    else if (line.rfind("NOTE ", 0) == 0)
      result.notes.push_back(line.substr(5, line.size() - 6));
    else
      std::fputs(buffer, stderr);
  }
  std::fclose(lines);
  int status = 0;
  waitpid(child, &status, 0);
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!result.ok) std::fprintf(stderr, "bench_game: group %s failed (status %d)\n", group.c_str(), status);
  return result;
}

// `goal` and `verdict` are the game's older goals; `limit` and `held` the frame, idle, memory and
// start-up goals.
struct ROW {
  std::string figure, value, goal, verdict, limit = "-", held = "-";
};

std::string verdict(bool known, bool met) { return !known ? "no figure" : met ? "met" : "MISSED"; }

// The machine's load averages over 1, 5 and 15 minutes: the figures are wall times.
std::string loadAverage() {
  std::ifstream file("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  file >> one >> five >> fifteen;
  return format("%.1f, %.1f, %.1f", one, five, fifteen) + format(" on %.0f processors", sysconf(_SC_NPROCESSORS_ONLN));
}

int runAll(const std::string& self) {
  const std::string loadBefore = loadAverage();
  // Start-up three times, the median counts: the first start after a build meets cold caches.
  std::vector<GROUP_RESULT> starts;
  std::vector<GROUP_RESULT> floors;
  for (int n = 0; n < 3; ++n) {
    starts.push_back(runGroup(self, "startup"));
    floors.push_back(runGroup(self, "services"));
  }
  const GROUP_RESULT board = runGroup(self, "board");
  const GROUP_RESULT deal = runGroup(self, "deal");
  const GROUP_RESULT screens = runGroup(self, "screens");
  const GROUP_RESULT program = runProgram();

  const auto median = [&](const std::string& key) {
    std::vector<double> values;
    for (const GROUP_RESULT& s : starts)
      if (s.figures.count(key)) values.push_back(s.figures.at(key));
    for (const GROUP_RESULT& s : floors)
      if (s.figures.count(key)) values.push_back(s.figures.at(key));
    return values.empty() ? -1.0 : percentile(values, 0.5);
  };
  const auto spread = [&](const std::string& key) {
    std::string text;
    for (const GROUP_RESULT& s : floors)
      if (s.figures.count(key)) text += (text.empty() ? "" : ", ") + format("%.0f", s.figures.at(key));
    for (const GROUP_RESULT& s : starts)
      if (s.figures.count(key)) text += (text.empty() ? "" : ", ") + format("%.0f", s.figures.at(key));
    return text;
  };
  const auto get = [](const GROUP_RESULT& g, const std::string& key) {
    return g.figures.count(key) ? g.figures.at(key) : -1.0;
  };
  const auto has = [](const GROUP_RESULT& g, const std::string& key) { return g.figures.count(key) > 0; };

  std::vector<ROW> rows;
  const double first = median("startup.first_frame_ms"), title = median("startup.title_ms");
  const double floor = median("services.first_frame_ms");
  const std::string firstLimit = format("<= %.0f ms (floor + 60)", floor + 60);
  rows.push_back({"the game in the harness: start to first frame (median of 3 starts)",
                  format("%.0f ms", first) + " (" + spread("startup.first_frame_ms") + ")", "< 200 ms",
                  verdict(first >= 0, first < 200), firstLimit, verdict(first >= 0 && floor >= 0, first <= floor + 60)});
  const double programFirst = get(program, "program.first_frame_ms");
  rows.push_back({"the program under Xvfb: start to first frame (median of 3)", format("%.0f ms", programFirst),
                  "< 200 ms", verdict(has(program, "program.first_frame_ms"), programFirst < 200)});
  rows.push_back({"  the program's main thread CPU until its first frame (median; 10 ms ticks)",
                  format("%.0f ms", get(program, "program.first_frame_cpu_ms")), "-", "-"});
  rows.push_back(
      {"  the harness's main thread CPU until the first frame (median of 3)",
       format("%.0f ms", median("startup.first_frame_cpu_ms")) + " (" + spread("startup.first_frame_cpu_ms") + ")", "-",
       "-"});
  rows.push_back({"  the floor: services alone (window, OpenGL, audio) to one empty frame, no game (median of 3)",
                  format("%.0f ms", median("services.first_frame_ms")) + " (" + spread("services.first_frame_ms") + ")",
                  "-", "-"});
  rows.push_back({"  of the harness's start to first frame: services (window, OpenGL, audio) and start-up handler",
                  format("%.0f ms", median("startup.started_ms")) + " (" + spread("startup.started_ms") + ")", "-",
                  "-"});
  rows.push_back({"the game in the harness: start to title screen, splash time 0 (median of 3)",
                  format("%.0f ms", title) + " (" + spread("startup.title_ms") + ")", "-", "-",
                  format("<= %.0f ms (floor + 300)", floor + 300),
                  verdict(title >= 0 && floor >= 0, title <= floor + 300)});
  const GROUP_RESULT& s = starts[starts.size() / 2];
  rows.push_back({"title screen frame with particles: game CPU, mean / p95",
                  format("%.2f / %.2f ms", get(s, "title.game.mean"), get(s, "title.game.p95")), "-", "-"});
  rows.push_back({"title screen frame: driver (GL calls, swap, finish), mean / p95",
                  format("%.2f / %.2f ms", get(s, "title.driver.mean"), get(s, "title.driver.p95")), "-", "-"});
  for (const auto& [key, label] : {std::pair<std::string, std::string>{"level.click",
                                                                       "level start: level button click"
                                                                       " to first board frame (fades 0)"},
                                   {"level.confirm",
                                    "level start: start panel confirmation to first frame in "
                                    "play (fades 0)"}}) {
    const double ms = get(board, key + ".ms"), game = get(board, key + ".game");
    rows.push_back({label, format("%.1f ms over %.0f passes", ms, get(board, key + ".passes")), "< 50 ms",
                    verdict(has(board, key + ".ms"), ms < 50)});
    rows.push_back({"  of it: the game's own CPU / the driver's (frames on the software renderer)",
                    format("%.1f / %.1f ms", game, get(board, key + ".driver")), "< 50 ms (game)",
                    verdict(has(board, key + ".game"), game < 50)});
  }
  rows.push_back({"  the profile save the confirmation makes (atomic, synced), alone, median of 5",
                  format("%.1f ms", get(board, "level.profile_save_ms")), "-", "-"});
  const double boardGame = get(board, "board.game.mean");
  rows.push_back({format("full %.0f-tile board + HUD: game CPU per frame, mean / p95", get(board, "board.tiles")),
                  format("%.2f / %.2f ms", boardGame, get(board, "board.game.p95")), "<= 2 ms",
                  verdict(has(board, "board.game.mean"), boardGame <= 2)});
  rows.push_back({"full board + HUD: driver per frame, mean / p95",
                  format("%.2f / %.2f ms", get(board, "board.driver.mean"), get(board, "board.driver.p95")) +
                      format(", %.0f draws", get(board, "board.draws")),
                  "-", "-"});
  const double flightGame = get(board, "flight.game.mean");
  rows.push_back({"board with pairs in flight (trails, points): game CPU, mean / p95",
                  format("%.2f / %.2f ms", flightGame, get(board, "flight.game.p95")) +
                      format(" (%.0f frames)", get(board, "flight.frames")),
                  "<= 2 ms", verdict(has(board, "flight.game.mean"), flightGame <= 2)});
  rows.push_back({"board with pairs in flight: driver, mean / p95",
                  format("%.2f / %.2f ms", get(board, "flight.driver.mean"), get(board, "flight.driver.p95")) +
                      format(", %.0f draws", get(board, "flight.draws")),
                  "-", "-"});
  rows.push_back({"end-level screen, whole frame: driver mean / process CPU per frame",
                  format("%.2f / %.2f ms", get(board, "whole.driver.mean"), get(board, "whole.process_cpu_ms")), "-",
                  "-"});
  rows.push_back({"  the same frames clipped to a 96 x 96 square: driver mean / process CPU per frame",
                  format("%.2f / %.2f ms", get(board, "clipped.driver.mean"), get(board, "clipped.process_cpu_ms")),
                  "-", "-"});
  rows.push_back({"  a whole frame copied from an offscreen target onto the window: wall / process CPU",
                  format("%.2f / %.2f ms", get(board, "composite.ms"), get(board, "composite.process_cpu_ms")), "-",
                  "-"});
  const double partCpu = get(board, "clipped.process_cpu_ms") + get(board, "composite.process_cpu_ms");
  rows.push_back({"  so one small rectangle redrawn and the kept frame shown: process CPU, share of a whole frame",
                  format("%.2f ms, %.0f %%", partCpu, 100 * partCpu / get(board, "whole.process_cpu_ms")), "-", "-"});
  const double dealMedian = get(deal, "deal.median_ms");
  rows.push_back(
      {format("deal of the largest layout (%.0f tiles), median / p99 / worst of 1000", get(deal, "deal.tiles")),
       format("%.3f / %.3f / %.3f ms", dealMedian, get(deal, "deal.p99_ms"), get(deal, "deal.worst_ms")) +
           format(", search %.0f, not dealt %.0f", get(deal, "deal.searched"), get(deal, "deal.failed")),
       "< 1 ms", verdict(has(deal, "deal.median_ms"), dealMedian < 1)});
  const double peak = get(board, "memory.peak_bytes") / 1e6;
  rows.push_back({"peak RSS: start and a whole play-through of that level",
                  format("%.1f MB (%.1f MiB)", peak, get(board, "memory.peak_bytes") / 1048576.0), "<= 97 MB",
                  verdict(has(board, "memory.peak_bytes"), peak <= 97), "<= 120 MB",
                  verdict(has(board, "memory.peak_bytes"), peak <= 120)});
  rows.push_back({"  at the end: file-backed (libraries) / anonymous / heap in use",
                  format("%.1f / %.1f / %.1f MB", get(board, "memory.file_bytes") / 1e6,
                         get(board, "memory.anon_bytes") / 1e6, get(board, "memory.heap_bytes") / 1e6),
                  "-", "-"});
  rows.push_back({"  textures and targets alive at most (in the driver's heap)",
                  format("%.1f MB", get(board, "memory.texture_peak_bytes") / 1e6), "-", "-"});
  const double idleMain = get(board, "idle.main_cpu");
  rows.push_back({"idle on the board, paced: main thread CPU s per wall s",
                  format("%.3f (%.0f passes/s: ", idleMain, get(board, "idle.passes")) +
                      format("%.0f updates, %.0f frames)", get(board, "idle.updates"), get(board, "idle.frames")),
                  "no busy wait (< 0.5)", verdict(has(board, "idle.main_cpu"), idleMain < 0.5),
                  "<= 60 frames/s", verdict(has(board, "idle.frames"), get(board, "idle.frames") <= 60)});
  const double idleProcess = get(board, "idle.process_cpu");
  rows.push_back({"idle on the board: whole process CPU s per wall s (renderer threads too)",
                  format("%.3f", idleProcess), "-", "-", "<= 0.100", verdict(has(board, "idle.process_cpu"), idleProcess <= 0.1)});
  rows.push_back({"idle on the board: frames shown per second (equal frames are dropped)",
                  format("%.1f", get(board, "idle.shown")), "-", "-"});
  rows.push_back({"idle on the board: of them drawn again only where they changed",
                  format("%.1f", get(board, "idle.partial")), "-", "-"});
  rows.push_back({"idle on the board, the multiplier ring blinking: process CPU s per wall s",
                  format("%.3f (%.0f frames/s shown, ", get(board, "idle.glow_process_cpu"), get(board, "idle.glow_shown")) +
                      format("%.0f of them drawn in part)", get(board, "idle.glow_partial")),
                  "-", "-"});

  const struct {
    const char* name;
    const char* label;
    double goal;
  } animated[] = {
      {"board_still", "a still board", 0.03},
      {"board_hint", "the board, the automatic hint pulsing", 0.25},
      {"board_hint_far", "  the same, the hinted pair far apart", 0.25},
      {"levels", "a pack's level buttons, the next level's card pulsing", 0.25},
      {"board_ring", "the board, the multiplier ring running", 0.25},
      {"title", "the title, petals falling", 1.5},
      {"packs", "the packs, petals falling", 1.5},
  };
  for (const auto& a : animated) {
    const std::string key = std::string("screen.") + a.name;
    const double cpu = get(screens, key + ".cpu");
    rows.push_back({std::string(a.label) + ": process CPU in cores, frames shown / drawn in part per s",
                    format("%.3f, %.0f / %.0f", cpu, get(screens, key + ".shown"), get(screens, key + ".partial")), "-",
                    "-", format("<= %.2f", a.goal), verdict(has(screens, key + ".cpu"), cpu <= a.goal)});
  }

  rows.push_back(
      {"the program on its title screen (particles): main thread / process CPU s per wall s",
       format("%.3f / %.3f", get(program, "program.title_main_cpu"), get(program, "program.title_process_cpu")) +
           format(", %.0f frames/s", get(program, "program.title_fps")),
       "no busy wait", verdict(has(program, "program.title_main_cpu"), get(program, "program.title_main_cpu") < 0.5),
       "<= 60 frames/s", verdict(has(program, "program.title_fps"), get(program, "program.title_fps") <= 60)});
  rows.push_back({"the program on its title screen: peak RSS",
                  format("%.1f MB", get(program, "program.title_peak_bytes") / 1e6), "-", "-", "<= 120 MB",
                  verdict(has(program, "program.title_peak_bytes"), get(program, "program.title_peak_bytes") / 1e6 <= 120)});

  size_t width = 0;
  for (const ROW& r : rows) width = std::max(width, r.figure.size());
  std::printf("\n%-*s | %-44s | %-20s | %-9s | %-24s | %s\n", static_cast<int>(width), "figure", "value", "goal", "",
              "frame, idle, memory, start goal", "");
  std::printf("%s\n", std::string(width + 120, '-').c_str());
  for (const ROW& r : rows)
    std::printf("%-*s | %-44s | %-20s | %-9s | %-24s | %s\n", static_cast<int>(width), r.figure.c_str(),
                r.value.c_str(), r.goal.c_str(), r.verdict.c_str(), r.limit.c_str(), r.held.c_str());
  std::printf("note: load average before the run %s, after it %s\n", loadBefore.c_str(), loadAverage().c_str());
  std::printf("note: the animated screens run in the harness on an Xvfb of 1280x1024, full screen, paced as the "
              "program is, mouse at rest, five seconds each\n");
  for (const GROUP_RESULT* g : {&s, &board, &deal, &program})
    for (const std::string& n : g->notes) std::printf("note: %s\n", n.c_str());
  bool ok = board.ok && deal.ok && screens.ok;
  for (const GROUP_RESULT& r : starts) ok = ok && r.ok;
  for (const GROUP_RESULT& r : floors) ok = ok && r.ok;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  g_mainStart = CLOCK::now();
  // Mesa's software renderer, whatever the machine has.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  if (argc < 2) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    self[length] = '\0';
    return runAll(self);
  }
  const qel_test::TempDir scratch;
  g_scratch = scratch.path();
  setenv("TMPDIR", g_scratch.c_str(), 1);
  const std::string group = argv[1];
  if (group == "startup") return runStartup(argc > 2 ? argv[2] : nullptr);
  if (group == "services") return runServices(argc > 2 ? argv[2] : nullptr);
  if (group == "board") return runBoard();
  if (group == "deal") return runDeal();
  if (group == "screens") return runScreens();
  std::fprintf(stderr, "usage: bench_game [startup|services|board|deal|screens]\n");
  return 1;
}
