#pragma once
// The game shell: owns the process, creates the engine services in a fixed order, runs the paced main
// loop and the sound thread, and reads and writes the engine settings file. The game reaches it through
// qcGAME; the shell reaches the game only through the event slots.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "_src/QCOLOR.h"
#include "_src/QTIMER.h"
#include "_src/VORTAN.h"
#include "platform/QRENDER_DEVICE.h"

namespace pugi {
class xml_document;
}

namespace QEL {

class QC_APP;
class QC_FILESYS;
class QC_GAME;
class QC_INPUT;
class QC_RENDER;
class QC_RESOURCE_LOADER;
class QC_SOUND;
class QC_SOUND_MIXER;
class QC_THREAD;
struct QS_TEXTURE;

// The engine's services; the shell creates them (qcFILESYS on construction, the rest in fInitialise).
// qcGAME is set by the game's entry handler.
extern QC_GAME* qcGAME;
extern QC_INPUT* qcINPUT;
extern QC_APP* qcAPP;
extern QC_RENDER* qcRENDER;
extern QC_TIMER* qcTIMER;
extern QC_RANDOM* qcRANDOM;
extern QC_SOUND_MIXER* qcSOUND;
extern QC_RESOURCE_LOADER* qcRESOUCES;
extern QC_FILESYS* qcFILESYS;

// The texts given to SET_ENTRY_POINT; nothing reads them.
extern const char* BUNDLE__ID;
extern const char* BUNDLE__VERSION;

struct QS_GLOBAL_PREF {
  uint8_t bytes[4];
};
// All zero bytes; nothing reads or writes it.
extern QS_GLOBAL_PREF qsGlobalPref;

// The default close handler: stops the sound thread and ends the process with EXIT_CLOSE_CODE.
EVENT_VALUE sCloseApp(EVENT_VALUE unused);

// Declared once at file level by the game: names the entry handler that _eStartGame runs and puts
// sCloseApp in _eCloseGame until the game replaces it.
class SET_ENTRY_POINT {
 public:
  SET_ENTRY_POINT(EVENT_CALLBACK entry, const char* bundleId, const char* version);
};

// The engine's main: fires _eStartGame with 0 and returns its result as the process exit code. The
// game's own main calls it and returns what it returns.
int qEngineMain();

// What the shell asks of the machine besides its services; tests put a clock they drive by hand,
// a sleep that moves that clock, a pump of their own and a recording render device here.
struct QS_SHELL_PLATFORM {
  // The millisecond clock of the pacing timer and of the engine's timer.
  CLOCK_FUNCTION clock = nullptr;  // null: QC_APP::fGetSystemTime
  std::function<void(unsigned long milliseconds)> sleep;              // empty: QC_APP::fSleep
  std::function<int(QC_INPUT*, QC_APP*)> pump;                        // empty: QWndProc
  std::function<std::unique_ptr<QC_RENDER_DEVICE>()> renderDevice;    // empty: OpenGL on the window
  // Every frame reaches the device, also one equal to the frame last shown (for tests that count
  // frames or read them back); otherwise such a frame is dropped.
  bool drawEveryFrame = false;
  // Hears the name of each service fInitialise creates, in creation order.
  std::function<void(const char* service)> created;
};

class QC_GAME : public QS_GAME_SERVICE {
 public:
  // The one shell of the process, built on the first call.
  static QC_GAME* fGetGame();
  // The shell constructed last, null once it is destroyed: what the static callbacks act on.
  static QC_GAME* _context;

  // Starts the pacing clock, clears the service pointers and takes the file system (which fixes the
  // game and resource directories and enters the latter). The engine makes its shell through fGetGame;
  // tests make their own.
  QC_GAME();
  explicit QC_GAME(QS_SHELL_PLATFORM platform);
  // Stops the sound thread if it still runs; releases no service.
  ~QC_GAME();
  QC_GAME(const QC_GAME&) = delete;
  QC_GAME& operator=(const QC_GAME&) = delete;

  // Creates the services in order, then fires _eInitit and returns its result.
  EVENT_VALUE fInitialise(const std::string& name);
  // Starts the sound thread and runs passes until the running flag is cleared; the sound thread is
  // stopped again before _eStopLoop. Returns at once without input, renderer or random generator.
  void fRun();
  void fExit() { running = false; }
  // Stops and joins the sound thread when it runs.
  void fStopSoundThread();

  // Nothing when all four equal the stored values; otherwise stores them and applies them to the window,
  // then the renderer.
  void fResolutionChange(int width, int height, bool fullScreen, bool stretch);
  // Set the limit and restart the counting second of that step.
  void fEngineUpsLimitSet(int limit);
  void fEngineFpsLimitSet(int limit);
  void fGameNameSet(const std::string& name) { gameName = name; }
  void fCompanyNameSet(const std::string& name) { companyName = name; }

  // "config.xml" in <application data>/<company name>/<game name>/. Loading a missing file writes it
  // first; loading applies nothing to the window or the renderer, and keeps the names in use where the
  // file's hold a path separator or "..".
  void fEngineConfigSave();
  void fEngineConfigLoad();
  // The folder of "config.xml"; empty when the environment names no application-data folder or a name
  // holds a path separator or "..".
  std::string fEngineConfigFolder();

  // The game directory followed by `subPath` becomes the file system's resource directory.
  void fSetResourceDirectory(const std::string& subPath);
  // Stops the sound thread, deletes every service but the file system, and the two events fInitialise
  // made. Returns 1. Nothing in the engine calls it: the services live until the process ends.
  int fOnRelease();

  void fXmlFileCreateDefault() {}
  void fRegrIntoScripr(const std::string&) {}

  // The resource loader's operations. fResOpen opens a pack or folder ("" the main repository).
  int fResOpen(const std::string& name);
  int fResOpen(const std::string& name, const std::string& password);
  QS_TEXTURE* fResGetImage(const std::string& name);
  bool fResFreeImage(QS_TEXTURE* texture);
  pugi::xml_document* fResGetXmlDocument(const std::string& name);
  bool fResFreeXmlDocument(pugi::xml_document* document);
  QC_SOUND* fResGetSound(const std::string& name, int number, bool whole);

  // 0 missing, 1 file, 2 folder.
  int fFileIsItemExist(const std::string& path);
  void fClearColorSet(QS_COLOR colour);
  void fSetWindowTitle(const std::string& utf8Title);
  void fCursorHide();
  void fCursorShow();
  QS_POINT fGetCurrentResolution() const { return resolution; }
  void fMousePosGetXY(int* x, int* y);

  // One pass of the main loop: update, then render; RES_STOP once the running flag is cleared, also
  // when it is cleared during the update (the pass then renders nothing), else 1.
  static EVENT_VALUE sGameFunction(EVENT_VALUE unused);
  // The handler of _eResourceRelease: its value is what a resource holds (a texture, a document or a
  // byte buffer), whose record then loses one holder. Sounds are left alone. Returns 0.
  static EVENT_VALUE ReleaseResource(EVENT_VALUE value);

  // The pacing state, for those who measure it.
  int fGetUpdatesThisSecond() const { return m_updates; }
  int fGetFramesThisSecond() const { return m_frames; }
  float fGetUpdateTimeGathered() const { return m_updateTime; }
  float fGetRenderTimeGathered() const { return m_renderTime; }
  QC_THREAD* fGetSoundThread() const { return m_soundThread; }

 private:
  bool timeForUpdate();
  bool timeForRender();
  int Update();
  int Render();
  int fPass();
  void fCreated(const char* service);

  QS_SHELL_PLATFORM m_platform;
  float m_renderTime = 0;  // seconds: the frame pacing timer's steps
  float m_updateTime = 0;  // seconds: the pacing timer's steps
  QC_TIMER m_pacing;       // counts from the shell's construction
  QC_TIMER m_framePacing;  // the same clock, read once a pass for the frames
  int32_t m_frames = 0;    // frames since the render time was last reset
  int32_t m_updates = 0;   // updates since the update time was last reset
  QC_THREAD* m_soundThread = nullptr;
};

}  // namespace QEL
