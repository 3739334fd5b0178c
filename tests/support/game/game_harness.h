#pragma once
// The game test harness: the real game objects run headless inside the real shell, on the recording
// render device, with a clock that moves a fixed step per update.
//
// How to use it (tests/game/harness/example_test.cpp shows it whole):
//   game_test::GameHarness game;                    // a fresh, empty resource folder and application data
//   game.write("consts.xml", "<mahjong_consts .../>");  // resources the test needs, before start()
//   game.start();                                    // services, main repository, `_sounds`; qcGAME set
//   BASE_MESSAGE_BOX box;                            // any game object, made after start()
//   game.add([&] { result = box.Update(); }, [&] { box.Render(font); });  // polled once per update/frame
//   game.step(10);  game.pressKey(VK_RETURN);  game.click(512, 515);
//   EXPECT_TRUE(game.runUntil([&] { return !box.fIsShowYN(); }, 500));
//   game.sounds()  -> effects asked for, in order;  game.texts() -> texts drawn in the last frame
// game.startGame() runs the program itself instead: the entry's start-up handler on the harness's shell
// (data folders, sound bank, music, `_ptr_manager`, loading screen), then on every step the entry's update
// and render handlers, so loading runs one stage per step and then the manager owns every frame; manager()
// reaches it. Managers are never destroyed: a harness parks its manager when it ends.
// GameHarness({.realData = true}) runs on the plain build's data set (build/plain/Resources) when it
// exists; usesRealData() tells, so a test can skip without it. GameHarness({.appData = folder}) keeps
// HOME and the application data in a folder the test owns instead of a fresh one, so that a later
// harness on the same folder is the program started again in the same home. One harness runs at a time. openGamePacks() opens the packs the
// game opens at start-up. A later game manager is added like any other object. A test whose object
// ends the process or builds a once-per-process singleton runs it in inChildProcess().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "platform/QRECDEVICE.h"
#include "support/test_support.h"

class MAHJONG_GAME_MANAGER;

namespace game_test {

// One text a font drew: its pen position (relative to the transform when drawn inside one), the
// font's colour and alignment then, and the font.
struct DRAWN_TEXT {
  std::string text;
  float x = 0;
  float y = 0;
  uint32_t colour = 0;
  int hotSpot = 0;
  const QEL::QC_FONT* font = nullptr;
};

struct HARNESS_OPTIONS {
  // The plain build's data set instead of an empty folder, when it exists.
  bool realData = false;
  // Milliseconds the clock moves before each update: sfDt is this over 1000.
  uint32_t stepMs = 10;
  // `_sounds` is made with sound on (the audio pack is opened; missing effects play nothing).
  bool sound = true;
  // Draw through OpenGL on the offscreen window instead of the recording device; capture() reads
  // the frames back.
  bool openGl = false;
  // The system's clock and sleep instead of the stepped one: passes take the time they take, and the
  // shell's pacing, once its limits are set again, really waits (for measurements, not for tests).
  bool realTime = false;
  // With OpenGL: what the renderer gets in place of the OpenGL device made on the window, given that
  // device (a wrapper that times the calls reaching the driver, say).
  std::function<std::unique_ptr<QEL::QC_RENDER_DEVICE>(std::unique_ptr<QEL::QC_RENDER_DEVICE>)> wrapDevice = {};
  // Frames whose draw list equals the one last shown are dropped, as in the program; off, every frame
  // reaches the device, as tests that count frames, read their draws or capture them need.
  bool skipUnchanged = false;
  // HOME (and XDG_DATA_HOME under it, "data") in this folder, which outlives the harness; empty: a
  // fresh temporary folder of the harness's own.
  std::filesystem::path appData = {};
};

// A frame read back from OpenGL: 0xAARRGGBB pixels, rows from the top.
struct PICTURE {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Pixels in the rectangle whose red, green and blue add up to less than `sum`.
  int darkerThan(int sum, int left, int top, int w, int h) const {
    int count = 0;
    for (int y = top; y < top + h; ++y)
      for (int x = left; x < left + w; ++x) {
        const uint32_t c = at(x, y);
        count += static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) < sum;
      }
    return count;
  }
};

// A "strings.xml" spreadsheet holding these keys and texts.
std::string stringsTable(const std::vector<std::pair<std::string, std::string>>& rows);

class GameHarness {
 public:
  explicit GameHarness(HARNESS_OPTIONS options = {});
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Folders. The game directory is the process's own and holds "Resources"; with real data the
  // resource folder's entries link to the data set's, so files a test adds never reach the data set.
  std::filesystem::path gameDirectory() const;
  std::filesystem::path resources() const;
  std::filesystem::path appData() const { return m_options.appData.empty() ? m_appData.path() : m_options.appData; }
  bool usesRealData() const { return m_realData; }

  // Files for the test, before start(): under the resource folder, and under the game directory.
  std::filesystem::path write(const std::string& relative, const std::string& bytes) const;
  std::filesystem::path writeInGameDirectory(const std::string& relative, const std::string& bytes) const;
  // A PNG of one colour (RGBA bytes 0xRRGGBBAA as written).
  static std::string png(int width, int height, uint32_t rgba = 0xFFFFFFFF);

  // Creates the services (recording device, silent sound), opens the main repository, sets qcGAME and
  // makes `_sounds`.
  void start();
  // The packs the game opens at start-up, with the resource-pack password, and the localisation folder
  // of `language`.
  void openGamePacks(const std::string& language = "en");
  // The program's own start: start(), then the entry's Init, then its Update and Render on every step
  // (after objects added before). The shell's pacing limits stay off.
  void startGame();
  MAHJONG_GAME_MANAGER* manager() const;
  // Steps until loading has ended; false when `limit` steps did not do it.
  bool runUntilLoaded(int limit = 100);
  // Loads "strings.xml" into a table the harness owns; null when it is missing.
  QEL::QC_LOCALIZATION_MANAGER* loadStrings();

  // A font the harness owns: every printable ASCII letter 8 x 8 pixels on a blank page, line height 8.
  QEL::QC_FONT* testFont();

  // Objects polled once per update and drawn once per frame, in the order added.
  void add(std::function<void()> update, std::function<void()> render = {});

  // One update and one frame each, the clock moved by the step first.
  void step(int passes = 1);
  // Steps until the condition holds (checked before each step); false when `limit` steps did not do it.
  bool runUntil(const std::function<bool()>& condition, int limit);
  void setStep(uint32_t milliseconds) { m_options.stepMs = milliseconds; }
  int passes() const { return m_passes; }

  // Input, seen by the next update: a key or button (1 left, 2 right, 4 middle) that goes down is in
  // state 1 there, one that goes up in state -1.
  void moveTo(int x, int y);
  void keyDown(int code);
  void keyUp(int code);
  // Down, one step, up, one step: the release is seen in the second step.
  void pressKey(int code);
  // Moves there, then a press and a release of the button as pressKey does.
  void click(int x, int y, int button = 1);
  // The move there, the press and the release of the button arriving in one pump, as a touchpad's tap
  // brings them: the input queue hands them to the next updates as it hands the platform's messages.
  void tap(int x, int y, int button = 1);

  // Effects asked of `_sounds`, in order, since the harness was made (or cleared).
  const std::vector<std::string>& sounds() const { return m_sounds; }
  // Texts drawn in the last frame, in drawing order; the first whose text equals `text`, or null.
  const std::vector<DRAWN_TEXT>& texts() const { return m_texts; }
  const DRAWN_TEXT* findText(const std::string& text) const;
  void clearSounds() { m_sounds.clear(); }

  // With OpenGL: one step whose frame is read back before it is shown, and saved as a PNG at `png`
  // when that is not empty.
  PICTURE capture(const std::filesystem::path& png = {});

  // The calls the device received in the last frame.
  QEL::QC_REC_DEVICE* device() const { return m_device; }
  std::vector<const QEL::QS_DEVICE_CALL*> lastFrameDraws() const;
  QEL::QC_GAME* game() const { return m_game.get(); }

  // The profile file in the configuration's profile folder; empty when there is none.
  std::string readPlayerXml() const;

  // Runs `body` in a child process and returns its exit code: 0 when it returns without a failed
  // expectation, 1 when one failed, or the code it exits with; 128 + n when signal n ends it.
  static int inChildProcess(const std::function<void()>& body);

 private:
  static QEL::EVENT_VALUE sOnUpdate(QEL::EVENT_VALUE);
  static QEL::EVENT_VALUE sOnRender(QEL::EVENT_VALUE);
  void sFillResources();
  // Makes this harness the one the engine's slots and listeners report to.
  void sListen();

  HARNESS_OPTIONS m_options;
  GameHarness* m_previous = nullptr;
  bool m_realData = false;
  qel_test::TempDir m_appData;
  std::unique_ptr<qel_test::ScopedEnv> m_home, m_xdg;
  std::unique_ptr<QEL::QC_GAME> m_game;
  QEL::QC_REC_DEVICE* m_device = nullptr;
  std::vector<std::pair<std::function<void()>, std::function<void()>>> m_objects;
  std::vector<std::string> m_sounds;
  std::vector<DRAWN_TEXT> m_texts;
  std::vector<DRAWN_TEXT> m_drawing;
  std::vector<std::pair<QEL::QS_EVENT**, QEL::QS_EVENT*>> m_slots;
  std::unique_ptr<QEL::QC_LOCALIZATION_MANAGER> m_strings;
  std::unique_ptr<QEL::QC_FONT> m_font;
  QEL::QS_TEXTURE* m_fontPage = nullptr;
  int m_passes = 0;
  bool m_gameStarted = false;
  bool m_capturing = false;
  PICTURE m_picture;
};

}  // namespace game_test
