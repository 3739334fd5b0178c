/*
 * Runs the game shell inside tests with a clock that moves only when a step moves it. The game
 * directory is a per-process temporary folder, and its Resources folder links to the real data set
 * or starts empty. A harness is constructed, then start or startGame is called, then step or
 * runUntil drives frames. Frames call the shell's update and render events, which run the added
 * objects, read back pixels while capturing, and record sounds and drawn text through hooks.
 * g_current and the replaced event slots are shared process-wide. A harness restores them on
 * destruction and hands listening back to the one it replaced.
 */
#include "support/game/game_harness.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "game/LOADING_SCREEN.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/TROPHY.h"
#include "platform/QAPP.h"
#include "platform/QFILESYS.h"
#include "platform/QGLDEVICE.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "qel_config.h"
#include "support/keep_gl_loaded.h"
#include "support/render_helpers.h"
#include "support/scripted_keys.h"

using namespace QEL;
namespace fs = std::filesystem;

namespace game_test {

namespace {

// The clock of every harness: it moves only when a step moves it.
uint32_t g_now = 1000;
// Used as the shell's clock unless real time is requested; step adds stepMs and the replaced sleep
// adds whatever the game asks to sleep.
uint32_t clock() { return g_now; }

// The harness that the static event handlers and the sound and text hooks serve; sListen sets it.
GameHarness* g_current = nullptr;

// The game directory is fixed for the process when the file system is first made: one temporary folder,
// entered before that and removed at exit. Without a display and with OpenAL's silent backend.
std::unique_ptr<qel_test::TempDir> g_gameFolder;

// The first call prepares the process and later calls only return the same path. Environment
// variables are set and the folder entered before QC_FILESYS::fGet, so the file system sees them
// when it is made.
const fs::path& processGameDirectory() {
  std::unique_ptr<qel_test::TempDir>& folder = g_gameFolder;
  if (!folder) {
    qel_test::keepGlLoaded();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("QEL_HEADLESS", "1", 1);
    // An audio driver chosen by whoever runs the tests is kept; only a missing choice becomes the
    // null backend.
    if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
    folder = std::make_unique<qel_test::TempDir>();
    // Only by the process that made it: a child that ends through exit() leaves its parent's folder.
    static const pid_t owner = getpid();
    std::atexit([] {
      if (getpid() == owner) g_gameFolder.reset();
    });
    // Entering the folder before the file system is made makes it the working directory the file
    // system starts from.
    if (chdir(folder->path().c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder->path();
    QC_FILESYS::fGet();
  }
  return folder->path();
}

// Returns the first candidate that holds a data folder, or an empty path, which turns realData
// off.
fs::path realDataSet() {
  for (const fs::path& candidate : {fs::path(QEL_RESOURCES_DIR), fs::path(QEL_TEST_SOURCE_DIR) / "build/plain/Resources"})
    if (fs::is_directory(candidate / "data")) return candidate;
  return {};
}

fs::path writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::error_code ec;
  // A link is removed first so the write makes a new file instead of writing through to the linked
  // target.
  if (fs::is_symlink(path, ec)) fs::remove(path, ec);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

// Builds a Workbook/Worksheet/Table with one Row per pair, each Row holding two Data cells: the
// key, then the text.
std::string stringsTable(const std::vector<std::pair<std::string, std::string>>& rows) {
  pugi::xml_document document;
  pugi::xml_node table = document.append_child("Workbook").append_child("Worksheet").append_child("Table");
  for (const auto& [key, text] : rows) {
    pugi::xml_node row = table.append_child("Row");
    row.append_child("Cell").append_child("Data").text() = key.c_str();
    row.append_child("Cell").append_child("Data").text() = text.c_str();
  }
  std::ostringstream out;
  document.save(out);
  return out.str();
}

// Runs each object's update in the order they were added, skipping empty functions; with no
// current harness it does nothing.
EVENT_VALUE GameHarness::sOnUpdate(EVENT_VALUE) {
  if (g_current)
    for (auto& object : g_current->m_objects)
      if (object.first) object.first();
  return 0;
}

// Renders the objects; while capturing, it also reads back the frame.
EVENT_VALUE GameHarness::sOnRender(EVENT_VALUE) {
  if (!g_current) return 0;
  for (auto& object : g_current->m_objects)
    if (object.second) object.second();
  if (g_current->m_capturing) {
    // Everything drawn so far reaches the back buffer, which is read before the frame is shown.
    qcRENDER->Render();
    PICTURE& picture = g_current->m_picture;
    SDL_GL_GetDrawableSize(qcAPP->fGetSdlWindow(), &picture.width, &picture.height);
    std::vector<uint8_t> rgba(static_cast<size_t>(picture.width) * picture.height * 4);
    // OpenGL returns rows bottom-up, so output row y is read from row height - 1 - y: in a 2-row
    // frame, row 0 comes from row 1.
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(picture.height - 1 - y) * picture.width + x) * 4];
        // Repacks the bytes as alpha, red, green, blue from high byte to low.
        picture.pixels[static_cast<size_t>(y) * picture.width + x] =
            uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      }
  }
  return 0;
}

// m_picture is overwritten only when the render handler runs during this step; otherwise the
// earlier picture is returned.
PICTURE GameHarness::capture(const fs::path& png) {
  m_capturing = true;
  step();
  m_capturing = false;
  // No file is written if nothing was captured, since the width is then still 0.
  if (!png.empty() && m_picture.width > 0) {
    std::vector<uint8_t> rgba(m_picture.pixels.size() * 4);
    for (size_t i = 0; i < m_picture.pixels.size(); ++i) {
      const uint32_t c = m_picture.pixels[i];
      rgba[i * 4] = static_cast<uint8_t>(c >> 16);
      rgba[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
      rgba[i * 4 + 2] = static_cast<uint8_t>(c);
      // Alpha is forced to opaque because the alpha channel read back is not what appears on
      // screen.
      rgba[i * 4 + 3] = 0xFF;  // the frame as shown
    }
    writeFile(png, qel_test::imageBytes(m_picture.width, m_picture.height, rgba.data()));
  }
  return m_picture;
}

// m_previous is kept so destruction can give listening back to the harness this one replaced.
GameHarness::GameHarness(HARNESS_OPTIONS options) : m_options(options), m_previous(g_current) {
  // The shell's services are process-wide: a started harness cannot run beside another.
  if (m_previous && m_previous->m_game) ADD_FAILURE() << "a game harness is already running";
  // Creates the process game directory on first use, before HOME and resources are pointed into
  // it.
  processGameDirectory();
  m_home = std::make_unique<qel_test::ScopedEnv>("HOME", appData().string());
  m_xdg = std::make_unique<qel_test::ScopedEnv>("XDG_DATA_HOME", (appData() / "data").string());
  sFillResources();
  sListen();
}

// The hooks capture this, so the destructor must clear them or hand them back before the harness
// is gone.
void GameHarness::sListen() {
  g_current = this;
  MAHJONG_SOUNDS::OnPlay = [this](const std::string& name) { m_sounds.push_back(name); };
  QC_FONT::_textDrawn = [this](const QC_FONT& font, float x, float y, const std::string& text) {
    m_drawing.push_back({text, x, y, font.fGetColor(), static_cast<int>(font.fGetHotSpot()), &font});
  };
}

GameHarness::~GameHarness() {
  // Cleared first so no later frame can call into a test's objects.
  m_objects.clear();
  if (m_gameStarted) {
    // The game never destroys its manager; parked, what it holds stays reachable. The list itself is
    // never destroyed either: the leak checker looks after static destructors have run.
    static auto* parked = new std::vector<MAHJONG_GAME_MANAGER*>();
    // The game never destroys its manager; parked here, what it holds stays reachable.
    if (_ptr_manager) parked->push_back(_ptr_manager);
    _ptr_manager = nullptr;
    delete _load_screen;
    _load_screen = nullptr;
    delete _music;
    _music = nullptr;
    _is_loaded = false;
    _prcnt = 0;
    TROPHY::localmngr = nullptr;
  }
  m_font.reset();
  // The font page is released through the renderer, so this must happen before the game is
  // released.
  if (m_fontPage) qcRENDER->fTextureRelease(m_fontPage);
  delete _sounds;
  _sounds = nullptr;
  m_strings.reset();
  if (m_game) {
    m_game->fOnRelease();
    m_game.reset();
  }
  qcGAME = nullptr;
  // Each event created in start is deleted and the slot's earlier event put back; when start never
  // ran the list is empty.
  for (auto& [slot, saved] : m_slots) {
    delete *slot;
    *slot = saved;
  }
  MAHJONG_SOUNDS::OnPlay = nullptr;
  QC_FONT::_textDrawn = nullptr;
  g_current = nullptr;
  // A harness that outlived this one takes the hooks and g_current back.
  if (m_previous) m_previous->sListen();
}

fs::path GameHarness::gameDirectory() const { return processGameDirectory(); }

fs::path GameHarness::resources() const { return processGameDirectory() / "Resources"; }

void GameHarness::sFillResources() {
  const fs::path folder = resources();
  std::error_code ec;
  // Removes the previous harness's Resources so each harness starts from a clean folder.
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const fs::path data = m_options.realData ? realDataSet() : fs::path();
  m_realData = !data.empty();
  // Each top-level entry of the data set is linked rather than copied, so the real data is read in
  // place.
  if (m_realData)
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
      fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
  // Game code that opens relative paths resolves them inside Resources.
  if (chdir(folder.c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder;
}

fs::path GameHarness::write(const std::string& relative, const std::string& bytes) const {
  // A folder linked from the data set becomes a folder of its own whose entries link back, so that
  // nothing is written into the data set.
  fs::path folder = resources();
  // Walks the parent folders one level at a time, so a linked folder deeper down is split only
  // after its parent has become a real folder.
  for (const fs::path& part : fs::path(relative).parent_path()) {
    folder /= part;
    if (!fs::is_symlink(folder)) continue;
    const fs::path target = fs::read_symlink(folder);
    fs::remove(folder);
    fs::create_directory(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(target))
      fs::create_symlink(entry.path(), folder / entry.path().filename());
  }
  // writeFile then replaces a linked file of the same name rather than overwriting the data set.
  return writeFile(resources() / relative, bytes);
}

fs::path GameHarness::writeInGameDirectory(const std::string& relative, const std::string& bytes) const {
  return writeFile(gameDirectory() / relative, bytes);
}

// Fills every pixel with one colour given as 0xRRGGBBAA: 0xFF000080 gives red 0xFF, green 0, blue
// 0, alpha 0x80.
std::string GameHarness::png(int width, int height, uint32_t rgba) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<uint8_t>(rgba >> 24);
    pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
    pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
    pixels[i + 3] = static_cast<uint8_t>(rgba);
  }
  return qel_test::imageBytes(width, height, pixels.data());
}

void GameHarness::start() {
  if (m_options.openGl) {
    // SDL keeps OpenGL loaded while it holds video open: unloading Mesa with the last window would
    // leave its allocations to the leak checker as leaks of an unknown module.
    static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    if (!held) ADD_FAILURE() << "no OpenGL: " << SDL_GetError();
  }
  QS_SHELL_PLATFORM platform;
  // Without real time both the clock and the sleep are replaced, so waiting never blocks and only
  // moves g_now.
  if (!m_options.realTime) {
    platform.clock = clock;
    platform.sleep = [](unsigned long milliseconds) { g_now += static_cast<uint32_t>(milliseconds); };
  }
  // Input queued by the harness is delivered instead of SDL's event queue being read.
  platform.pump = [](QC_INPUT* input, QC_APP*) {
    input->fDeliver();
    return 0;
  };
  platform.drawEveryFrame = !m_options.skipUnchanged;
  if (!m_options.openGl) {
    // The game owns the recording device, and m_device only observes it for the calls of the last
    // frame.
    platform.renderDevice = [this] {
      auto device = std::make_unique<QC_REC_DEVICE>();
      m_device = device.get();
      return std::unique_ptr<QC_RENDER_DEVICE>(std::move(device));
    };
  } else if (m_options.wrapDevice) {
    platform.renderDevice = [this] { return m_options.wrapDevice(fCreateGlDevice(qcAPP->fGetSdlWindow())); };
  }
  // Saves the three slots so the destructor can restore them; the start-up slot gets no handler.
  for (QS_EVENT** slot : {&_eInitit, &_eUpdate, &_eRender}) m_slots.emplace_back(slot, *slot);
  _eInitit = QS_EVENT::fCreateEvent(nullptr, nullptr, 0);
  _eUpdate = QS_EVENT::fCreateEvent(sOnUpdate, nullptr, 0);
  _eRender = QS_EVENT::fCreateEvent(sOnRender, nullptr, 0);

  m_game = std::make_unique<QC_GAME>(platform);
  qcGAME = m_game.get();
  m_game->fInitialise("Game test");
  // The limits are set after fInitialise, which would otherwise be the last to set them.
  m_game->upsLimit = 0;
  m_game->fpsLimit = 0;
  m_game->running = true;
  // The trailing slash is added to the directory string passed to the file system.
  qcFILESYS->fSetResourceDirectory((resources().string() + "/").c_str());
  qcFILESYS->fSetCurrentDirectory(resources().c_str());
  m_game->fResOpen("");
  // Only the plain start makes this sound bank; startGame deletes it again.
  _sounds = new MAHJONG_SOUNDS(m_options.sound);
}

void GameHarness::startGame() {
  start();
  // The start-up handler makes the game's own sound bank.
  delete _sounds;
  // Nulled because the game's start-up handler makes its own bank into the same global.
  _sounds = nullptr;
  _is_loaded = false;
  _prcnt = 0;
  // Tells the destructor to clean up the globals the game set up.
  m_gameStarted = true;
  Init(0);
  // Set again after Init(0), so the game's start-up leaves neither limit in force.
  m_game->upsLimit = 0;
  m_game->fpsLimit = 0;
  // From here on, each step runs the game's own update and render.
  add([] { Update(0); }, [] { Render(0); });
}

MAHJONG_GAME_MANAGER* GameHarness::manager() const { return _ptr_manager; }

bool GameHarness::runUntilLoaded(int limit) {
  return runUntil([] { return _is_loaded; }, limit);
}

// The listed packs and the language pack are opened with the pack password; the plain data and
// localization folders are opened without it.
void GameHarness::openGamePacks(const std::string& language) {
  for (const char* pack : {"XML/config", "XML/levels", "data/tiles", "data/trophies", "data/fonts", "data/btns",
                           "data/surface", "data/particles", "data/logos"})
    m_game->fResOpen(pack, CONFIG::RESOURCE_PACK_PASSWORD);
  m_game->fResOpen("data");
  m_game->fResOpen("data/localization/");
  m_game->fResOpen("data/localization/" + language, CONFIG::RESOURCE_PACK_PASSWORD);
}

QC_LOCALIZATION_MANAGER* GameHarness::loadStrings() {
  pugi::xml_document* document = m_game->fResGetXmlDocument("strings.xml");
  // Null when no strings.xml can be found in the open resources.
  if (!document) return nullptr;
  m_strings = std::make_unique<QC_LOCALIZATION_MANAGER>();
  m_strings->fInit(document, 1, 2);
  // The document is freed right after fInit; the harness owns the manager, and a second call
  // replaces it.
  m_game->fResFreeXmlDocument(document);
  return m_strings.get();
}

QC_FONT* GameHarness::testFont() {
  // Built once per harness and reused.
  if (m_font) return m_font.get();
  std::string description = "<font><common lineHeight=\"8\"/><chars count=\"95\">";
  // Lays the 95 printable codes 32 to 126 out in 16 columns of 8 x 8 cells: 'A' (65) is cell 33,
  // at x = 33 % 16 * 8 = 8 and y = 33 / 16 * 8 = 16.
  for (int code = 32; code < 127; ++code) {
    const int cell = code - 32;
    description += "<char id=\"" + std::to_string(code) + "\" x=\"" + std::to_string(cell % 16 * 8) + "\" y=\"" +
                   std::to_string(cell / 16 * 8) + "\" width=\"8\" height=\"8\" xoffset=\"0\" yoffset=\"0\"/>";
  }
  description += "</chars></font>";
  pugi::xml_document document;
  document.load_string(description.c_str());
  // 16 columns of 8 pixels give 128, and 95 cells fill 6 rows of 8 pixels, giving 48.
  m_fontPage = qcRENDER->fTextureCreate(128, 48);
  m_font = std::make_unique<QC_FONT>(document.child("font"), m_fontPage, 600);
  return m_font.get();
}

void GameHarness::add(std::function<void()> update, std::function<void()> render) {
  m_objects.emplace_back(std::move(update), std::move(render));
}

void GameHarness::step(int count) {
  for (int i = 0; i < count; ++i) {
    // The clock moves before the frame, so the game measures every step as stepMs long.
    g_now += m_options.stepMs;
    // Both lists are cleared so that after the frame they hold only that frame's calls and texts.
    if (m_device) m_device->calls.clear();
    m_drawing.clear();
    QC_GAME::sGameFunction(0);
    // m_texts is replaced each step, so pointers from findText last only until the next step.
    m_texts = m_drawing;
    ++m_passes;
  }
}

bool GameHarness::runUntil(const std::function<bool()>& condition, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (condition()) return true;
    step();
  }
  // Checked once more after the last step; a limit of 0 only checks the condition.
  return condition();
}

void GameHarness::moveTo(int x, int y) { qcINPUT->fEventMouseMove(x, y); }
void GameHarness::keyDown(int code) { qel_test::pressKey(*qcINPUT, code); }
void GameHarness::keyUp(int code) { qcINPUT->fEventKeyUp(code); }

// Press and release land in separate frames, so the game sees the key held for one frame.
void GameHarness::pressKey(int code) {
  keyDown(code);
  step();
  keyUp(code);
  step();
}

void GameHarness::click(int x, int y, int button) {
  moveTo(x, y);
  pressKey(button);
}

// Only queues the move, press and release; they reach the game when later steps run the pump,
// which calls fDeliver.
void GameHarness::tap(int x, int y, int button) {
  using KIND = QC_INPUT::QS_MESSAGE::KIND;
  qcINPUT->fQueue({KIND::MOVE, x, y});
  qcINPUT->fQueue({KIND::KEY_DOWN, button});
  qcINPUT->fQueue({KIND::KEY_UP, button});
}

// Searches the texts of the last completed step and returns the first match, or null.
const DRAWN_TEXT* GameHarness::findText(const std::string& text) const {
  for (const DRAWN_TEXT& drawn : m_texts)
    if (drawn.text == text) return &drawn;
  return nullptr;
}

// Empty when running on OpenGL, where no recording device exists.
std::vector<const QS_DEVICE_CALL*> GameHarness::lastFrameDraws() const {
  return m_device ? m_device->fCalls(QE_CALL::DRAW) : std::vector<const QS_DEVICE_CALL*>{};
}

// Empty when the game has no profile folder yet.
std::string GameHarness::readPlayerXml() const {
  const std::string folder = MAHJONG_CONSTS::GetInstance()->GetProfileFolder();
  return folder.empty() ? std::string() : qel_test::readFile(fs::path(folder) / "player.xml");
}

int GameHarness::inChildProcess(const std::function<void()>& body) {
  // The child's temporary folders go into this one, removed once the child has ended, however it ended
  // (_exit and a game's exit skip the child's own removals).
  const qel_test::TempDir childTemp;
  // Buffered output is flushed before fork so it is not written by both processes.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The child's temporary folders go under childTemp, which the parent removes.
    setenv("TMPDIR", childTemp.path().c_str(), 1);
    body();
    std::fflush(nullptr);
    // _exit: the parent's state, copied into the child, must not be torn down twice.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  // -1 when fork or waitpid fails.
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  // A child ended by a signal reports 128 plus its number: signal 6 gives 134.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace game_test
