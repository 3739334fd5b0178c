/*
 * Holds the engine's global service pointers and the single game object that creates, drives and
 * destroys them. SET_ENTRY_POINT records the start and close events, and qEngineMain runs the
 * start event. fInitialise creates the services in a fixed order and runs the init event. Then
 * either fRun loops fPass or an outside driver calls sGameFunction once per pass, and each pass is
 * Update followed by Render. Update and Render pace themselves against separate clocks: a waiting
 * update sleeps, while a waiting frame is simply skipped. fOnRelease deletes the services and
 * nulls their globals.
 */
#include "framework/SERVICE/QGAME.h"

#include <cstdlib>
#include <pugixml.hpp>

#include "framework/SERVICE/QRESOURCES.h"
#include "platform/QAPP.h"
#include "platform/QFILEREAD.h"
#include "platform/QFILESYS.h"
#include "platform/QINPUT.h"
#include "platform/QRENDER.h"
#include "platform/QSOUND.h"
#include "platform/QTHREAD.h"

namespace QEL {

// These are null until fInitialise creates the services, and null again after fOnRelease.
QC_GAME* qcGAME = nullptr;
QC_INPUT* qcINPUT = nullptr;
QC_APP* qcAPP = nullptr;
QC_RENDER* qcRENDER = nullptr;
QC_TIMER* qcTIMER = nullptr;
QC_RANDOM* qcRANDOM = nullptr;
QC_SOUND_MIXER* qcSOUND = nullptr;
QC_RESOURCE_LOADER* qcRESOUCES = nullptr;
QC_FILESYS* qcFILESYS = nullptr;

const char* BUNDLE__ID = nullptr;
const char* BUNDLE__VERSION = nullptr;
QS_GLOBAL_PREF qsGlobalPref{};

// Set by each constructor to the newest game; the destructor clears it only if it still points at
// that game.
QC_GAME* QC_GAME::_context = nullptr;

namespace {

const char* const CONFIG_FILE = "config.xml";

// Only missing hooks are filled, so a caller that supplies one hook keeps the defaults for the
// rest.
QS_SHELL_PLATFORM withDefaults(QS_SHELL_PLATFORM platform) {
  if (!platform.clock) platform.clock = QC_APP::fGetSystemTime;
  if (!platform.sleep) platform.sleep = QC_APP::fSleep;
  if (!platform.pump) platform.pump = QWndProc;
  return platform;
}

// Takes the pointer by reference so that the global itself reads null afterwards. A second release
// then deletes null, which does nothing.
template <class T>
void deleteService(T*& service) {
  delete service;
  service = nullptr;
}

}  // namespace

EVENT_VALUE sCloseApp(EVENT_VALUE) {
  // Static objects die during exit; the sound thread must not be inside the mixer by then.
  if (QC_GAME::_context) QC_GAME::_context->fStopSoundThread();
  std::exit(EXIT_CLOSE_CODE);
}

// Only the pointers of the identity strings are kept, so those strings must live as long as the
// program.
SET_ENTRY_POINT::SET_ENTRY_POINT(EVENT_CALLBACK entry, const char* bundleId, const char* version) {
  _eStartGame = QS_EVENT::fCreateEvent(entry, nullptr, 0);
  _eCloseGame = QS_EVENT::fCreateEvent(sCloseApp, nullptr, 0);
  BUNDLE__ID = bundleId;
  BUNDLE__VERSION = version;
}

int qEngineMain() { return static_cast<int>(fEventCode(QS_EVENT::fRun(_eStartGame, 0))); }

QC_GAME* QC_GAME::fGetGame() {
  // A function-local static is built on the first call and destroyed during exit. That is why
  // sCloseApp and the destructor both stop the sound thread.
  static QC_GAME game;
  return &game;
}

QC_GAME::QC_GAME() : QC_GAME(QS_SHELL_PLATFORM{}) {}

// m_pacing and m_framePacing read m_platform.clock, so they depend on m_platform being initialised
// first. Members initialise in declaration order.
QC_GAME::QC_GAME(QS_SHELL_PLATFORM platform)
    : m_platform(withDefaults(std::move(platform))), m_pacing(m_platform.clock), m_framePacing(m_platform.clock) {
  // All service globals are reset, although qcGAME is not. The file system comes from
  // QC_FILESYS::fGet rather than new, and fOnRelease does not delete it.
  qcINPUT = nullptr;
  qcAPP = nullptr;
  qcRENDER = nullptr;
  qcTIMER = nullptr;
  qcRANDOM = nullptr;
  qcFILESYS = nullptr;
  qcSOUND = nullptr;
  qcRESOUCES = nullptr;
  _context = this;
  qcFILESYS = QC_FILESYS::fGet();
}

QC_GAME::~QC_GAME() {
  fStopSoundThread();
  if (_context == this) _context = nullptr;
}

void QC_GAME::fCreated(const char* service) {
  if (m_platform.created) m_platform.created(service);
}

EVENT_VALUE QC_GAME::fInitialise(const std::string& name) {
  gameName = name;

  qcINPUT = new QC_INPUT();
  fCreated("QC_INPUT");

  qcAPP = new QC_APP();
  fCreated("QC_APP");
  // The logical size has to be set before fInit.
  qcAPP->fSetLogicalSize(resolution.x, resolution.y);
  qcAPP->fInit(gameName);
  systemResolution = QC_APP::fGetSystemResolution();

  qcRENDER = new QC_RENDER();
  fCreated("QC_RENDER");
  qcRENDER->fSetSkipUnchanged(!m_platform.drawEveryFrame);
  // A platform renderDevice hook replaces the application window as the render target. The
  // resolution is applied only when fInit returns 1.
  const int rendering = m_platform.renderDevice ? qcRENDER->fInit(m_platform.renderDevice(), 0.1f, 0)
                                                : qcRENDER->fInit(qcAPP->fGetSdlWindow(), 0.1f, 0);
  if (rendering == 1) qcRENDER->fResolutionChange(resolution.x, resolution.y, fullScreen, stretch);

  qcTIMER = new QC_TIMER(m_platform.clock);
  fCreated("QC_TIMER");
  // The timer writes each step's length into sfDt.
  qcTIMER->fSetGlobalDt(&sfDt);

  qcRANDOM = new QC_RANDOM(0);
  fCreated("QC_RANDOM");

  qcSOUND = new QC_SOUND_MIXER();
  fCreated("QC_SOUND_MIXER");
  // A missing sound device only shows a warning; start-up goes on.
  if (qcSOUND->fInitialise() != 1) {
    qcAPP->fShowMessage("Warning", "No sound device has been detected. The game will continue without audio.");
  }

  qcRESOUCES = new QC_RESOURCE_LOADER();
  fCreated("QC_RESOURCE_LOADER");

  // These events are deleted and nulled in fOnRelease.
  _eResourceRelease = QS_EVENT::fCreateEvent(ReleaseResource, nullptr, 0);
  _eGameFunction = QS_EVENT::fCreateEvent(sGameFunction, nullptr, 0);

  return QS_EVENT::fRun(_eInitit, 0);
}

void QC_GAME::fRun() {
  // Without these services nothing runs. The sound thread is started here and stopped after the
  // loop, before the stop-loop event runs.
  if (!qcINPUT || !qcRENDER || !qcRANDOM) return;
  m_soundThread = QC_THREAD::createThread(updateSnd, nullptr);
  running = true;
  QS_EVENT::fRun(_eStartLoop, 0);
  // The loop ends only when fPass returns RES_STOP, which happens once running is false.
  while (fPass() == 1) {
  }
  fStopSoundThread();
  QS_EVENT::fRun(_eStopLoop, 0);
}

EVENT_VALUE QC_GAME::sGameFunction(EVENT_VALUE) {
  // Each call makes one pass; with no game context it reports RES_STOP.
  const int result = _context ? _context->fPass() : RES_STOP;
  return static_cast<EVENT_VALUE>(static_cast<intptr_t>(result));
}

int QC_GAME::fPass() {
  // running is checked again after Update because the update event can clear it, and Render is
  // then skipped.
  if (!running) return RES_STOP;
  Update();
  if (!running) return RES_STOP;
  Render();
  return 1;
}

bool QC_GAME::timeForUpdate() {
  m_updateTime += m_pacing.fUpdate();
  if (upsLimit == 0) return true;
  // Example: upsLimit 60 and 2 updates so far give moment 3/60 = 0.05 s. At 0.042 s it sleeps
  // (0.05 - 0.042) * 1000 = 8 ms and returns false. A gap under 1 ms truncates to 0 and sleeps 1
  // ms.
  const float moment = (1.0f / static_cast<float>(upsLimit)) * static_cast<float>(m_updates + 1);
  if (!(moment > m_updateTime)) return true;
  // The pacing clock ticks in whole milliseconds, so a wait under one millisecond still lasts until the
  // next tick: sleeping through it keeps a waiting game off the processor.
  const auto milliseconds = static_cast<unsigned long>((moment - m_updateTime) * 1000.0f);
  m_platform.sleep(milliseconds > 0 ? milliseconds : 1);
  return false;
}

int QC_GAME::Update() {
  if (!timeForUpdate()) return 0;
  ++m_updates;
  // Once a second has accumulated, ups becomes that second's update count and both counters
  // restart, so moments are measured from zero again.
  if (m_updateTime >= 1.0f) {
    ups = m_updates;
    m_updateTime = 0;
    m_updates = 0;
  }
  // The update event runs before input is updated and the platform pumps messages, so it sees
  // input gathered by the previous pass.
  qcTIMER->fUpdate();
  qcRANDOM->fUpdate();
  QS_EVENT::fRun(_eUpdate, 0);
  qcINPUT->fUpdate();
  m_platform.pump(qcINPUT, qcAPP);
  return 0;
}

// Frames count real time, as updates do: the update's step added on every pass would count a step
// several times over while passes only wait, and let frames run faster than the limit.
bool QC_GAME::timeForRender() {
  m_renderTime += m_framePacing.fUpdate();
  if (fpsLimit == 0) return true;
  // Example: fpsLimit 30 and 4 frames give moment 5/30, about 0.167 s. No sleep happens here; the
  // wait comes from the update's sleep.
  const float moment = (1.0f / static_cast<float>(fpsLimit)) * static_cast<float>(m_frames + 1);
  return !(moment > m_renderTime);
}

int QC_GAME::Render() {
  if (!timeForRender()) return 0;
  // A scene that cannot begin is not counted as a frame.
  if (qcRENDER->fBeginScene() != 1) return 0;
  ++m_frames;
  if (m_renderTime >= 1.0f) {
    fps = m_frames;
    m_renderTime = 0;
    m_frames = 0;
  }
  QS_EVENT::fRun(_eRender, 0);
  qcRENDER->fEndScene();
  return 0;
}

void QC_GAME::fStopSoundThread() {
  // The pointer is nulled after deletion, so a later call does nothing.
  if (!m_soundThread) return;
  m_soundThread->fStop();
  delete m_soundThread;
  m_soundThread = nullptr;
}

void QC_GAME::fResolutionChange(int width, int height, bool full, bool stretched) {
  // Unchanged settings touch neither the window nor the renderer.
  if (resolution == QS_POINT(width, height) && fullScreen == full && stretch == stretched) return;
  resolution = QS_POINT(width, height);
  fullScreen = full;
  stretch = stretched;
  qcAPP->fResizeWindow(width, height, full, stretched);
  qcRENDER->fResolutionChange(width, height, full, stretched);
}

void QC_GAME::fEngineUpsLimitSet(int limit) {
  upsLimit = limit;
  // Counters restart so the new limit's moments count from now; fEngineFpsLimitSet does the same
  // for frames.
  m_updateTime = 0;
  m_updates = 0;
}

void QC_GAME::fEngineFpsLimitSet(int limit) {
  fpsLimit = limit;
  m_renderTime = 0;
  m_frames = 0;
}

namespace {

// The names become folders under the application-data folder: a separator or ".." in one would move
// the settings elsewhere.
bool IsFolderName(const std::string& name) {
  return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

std::string QC_GAME::fEngineConfigFolder() {
  const char* data = qcFILESYS->fGetSafeDirectory();
  // Gives an empty path when there is no data folder or either name is refused, and both save and
  // load then do nothing.
  if (!data || !IsFolderName(companyName) || !IsFolderName(gameName)) return {};
  return std::string(data) + "/" + companyName + "/" + gameName;
}

void QC_GAME::fEngineConfigSave() {
  const std::string folder = fEngineConfigFolder();
  if (folder.empty()) return;
  if (qcFILESYS->fIsItemExist(folder.c_str()) == ITEM_MISSING) qcFILESYS->fCreateDirectoryAtPath(folder.c_str());
  pugi::xml_document document;
  pugi::xml_node settings = document.append_child("velmora_settings");
  settings.append_attribute("game_name") = gameName.c_str();
  settings.append_attribute("company_name") = companyName.c_str();
  settings.append_attribute("resolution") = resolution.c_str();
  // Written unindented, as UTF-8 with a byte-order mark.
  document.save_file((folder + "/" + CONFIG_FILE).c_str(), "", pugi::format_raw | pugi::format_write_bom,
                     pugi::encoding_utf8);
}

void QC_GAME::fEngineConfigLoad() {
  const std::string folder = fEngineConfigFolder();
  if (folder.empty()) return;
  const std::string file = folder + "/" + CONFIG_FILE;
  // A missing file is first written from the current values, so the load below reads those back.
  if (qcFILESYS->fIsItemExist(file.c_str()) == ITEM_MISSING) fEngineConfigSave();
  pugi::xml_document document;
  QS_FILE_BYTES bytes;
  // A failed read leaves the document empty, and the attribute lookups below then find nothing.
  if (fReadFile(file.c_str(), bytes) == READ_OK) document.load_buffer(bytes.data.get(), bytes.size);
  const pugi::xml_node settings = document.first_child();
  // A name that is no plain folder name is refused: the one in use stays.
  const std::string game = settings.attribute("game_name").value();
  const std::string company = settings.attribute("company_name").value();
  if (IsFolderName(game)) gameName = game;
  if (IsFolderName(company)) companyName = company;
  resolution.by_str(settings.attribute("resolution").value());
}

void QC_GAME::fSetResourceDirectory(const std::string& subPath) {
  // subPath is appended directly, with no separator added.
  qcFILESYS->fSetResourceDirectory((qcFILESYS->fGetGameDirectory() + subPath).c_str());
}

int QC_GAME::fOnRelease() {
  // The sound thread goes first, before the mixer it runs in is deleted.
  fStopSoundThread();
  deleteService(qcINPUT);
  deleteService(qcRENDER);
  deleteService(qcAPP);
  deleteService(qcTIMER);
  deleteService(qcRANDOM);
  deleteService(qcSOUND);
  deleteService(qcRESOUCES);
  deleteService(_eResourceRelease);
  deleteService(_eGameFunction);
  return 1;
}

EVENT_VALUE QC_GAME::ReleaseResource(EVENT_VALUE value) {
  // The value carries the resource pointer, and the resource's kind picks the matching
  // unsubscribe. Buffers are released by name; an unknown value or kind does nothing.
  void* held = reinterpret_cast<void*>(value);
  QS_RESOURCE* resource = qcRESOUCES->FindResourceByValue(held);
  if (!resource) return 0;
  switch (resource->kind) {
    case RES_KIND_TEXTURE: qcRESOUCES->fUnscribeImage(static_cast<QS_TEXTURE*>(held)); break;
    case RES_KIND_XML: qcRESOUCES->fUnscribeXmlDocument(static_cast<pugi::xml_document*>(held)); break;
    case RES_KIND_BUFFER: qcRESOUCES->fUnscribeByteBuffer(resource->name.c_str()); break;
    default: break;
  }
  return 0;
}

// No password is passed as an empty string.
int QC_GAME::fResOpen(const std::string& name) { return fResOpen(name, ""); }

int QC_GAME::fResOpen(const std::string& name, const std::string& password) {
  return qcRESOUCES->fOpenRepository(name.c_str(), password.c_str());
}

QS_TEXTURE* QC_GAME::fResGetImage(const std::string& name) { return qcRESOUCES->fSubscribeImage(name.c_str()); }

bool QC_GAME::fResFreeImage(QS_TEXTURE* texture) { return qcRESOUCES->fUnscribeImage(texture); }

pugi::xml_document* QC_GAME::fResGetXmlDocument(const std::string& name) {
  return qcRESOUCES->fSubscribeXmlDocument(name.c_str());
}

bool QC_GAME::fResFreeXmlDocument(pugi::xml_document* document) {
  return qcRESOUCES->fUnscribeXmlDocument(document);
}

QC_SOUND* QC_GAME::fResGetSound(const std::string& name, int number, bool whole) {
  return qcRESOUCES->fSubscribeSound(name.c_str(), number, whole);
}

int QC_GAME::fFileIsItemExist(const std::string& path) { return qcFILESYS->fIsItemExist(path.c_str()); }

void QC_GAME::fClearColorSet(QS_COLOR colour) {
  // Goes through the renderer's context pointer rather than qcRENDER.
  QC_RENDER::_context->fSetClearColor(colour);
}

void QC_GAME::fSetWindowTitle(const std::string& utf8Title) { qcAPP->fSetWindowName(utf8Title); }

void QC_GAME::fCursorHide() { qcAPP->fMouseShow(false); }

void QC_GAME::fCursorShow() { qcAPP->fMouseShow(true); }

void QC_GAME::fMousePosGetXY(int* x, int* y) { qcINPUT->fGetMousePos(x, y); }

}  // namespace QEL
