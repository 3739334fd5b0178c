// The program entry: binds the game to the engine's event slots and hands control to the shell. From
// then on the game runs inside these handlers, on the main thread.
#include "game/MAHJONG_ENTRY.h"

#include <cstdlib>
#include <pugixml.hpp>
#include <string>

#include "framework/SERVICE/QGAME.h"
#include "game/DEAL_BUILDER.h"
#include "game/LOADING_SCREEN.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QFILESYS.h"
#include "qel_config.h"

using namespace QEL;

// A namespace-scope constant, so it is constructed during static initialisation, before any
// handler can run.
const SET_ENTRY_POINT _ep(EntryPointer, "", "");
// Set only in Update, once staged loading has passed 99 and the loading screen allows its end.
// Until then Update and Render show only the loading screen, and the focus handlers return 0.
bool _is_loaded = false;
// Handed by reference to the manager's Initialize, which moves it on at each update; Update ends
// loading once it exceeds 99.
int32_t _prcnt = 0;
// Owned here: made in Init, then deleted and nulled when loading ends, so the null checks in
// Update and Render cover the time after.
LOADING_SCREEN* _load_screen = nullptr;

namespace {

QS_EVENT* sEvent(EVENT_CALLBACK handler) { return QS_EVENT::fCreateEvent(handler, nullptr, 0); }

// Both are needed: Init makes _music only when the configuration's music flag is set, and _music
// is null before Init. Every music call therefore goes through this check.
bool sMusicOn() { return MAHJONG_CONSTS::GetInstance()->music && _music; }

// The language names a folder right under "data/localization/": nothing in "game.xml" may lead the
// resource loader anywhere else.
bool sPlainFolderName(const std::string& name) {
  // Any slash or backslash is refused, and so is the name "..": "de" passes, while "de/x" and ".."
  // do not.
  return name.find_first_of("/\\") == std::string::npos && name != "..";
}

}  // namespace

// The globals are nulled first so that the handlers' null checks hold until Init makes the
// objects. Every slot is filled before fInitialise and fRun.
EVENT_VALUE EntryPointer(EVENT_VALUE) {
  _music = nullptr;
  _sounds = nullptr;
  _ptr_manager = nullptr;
  qcGAME = QC_GAME::fGetGame();
  _eUpdate = sEvent(Update);
  _eRender = sEvent(Render);
  _eInitit = sEvent(Init);
  _eFocusGain = sEvent(FocusGet);
  _eFocusLost = sEvent(FocusLost);
  _eStopLoop = sEvent(Engine_Stop_Loop);
  delete _eCloseGame;  // the engine's default close handler, replaced by the game's
  _eCloseGame = sEvent(Engine_Close_Window);
  _eKeyDown = sEvent(Engine_Key_Down);
  _eKeyUp = sEvent(Engine_Key_Up);
  _eMove = sEvent(Engine_Mouse_Move);
  _eGesture = sEvent(Engine_Gesture);
  qcGAME->fInitialise("11");
  qcGAME->fRun();
  return static_cast<EVENT_VALUE>(EXIT_CLOSE_CODE);
}

void LoadResFolder() {
  static const char* const FOLDERS[] = {"XML/config",   "XML/levels", "data/tiles",     "data/trophies", "data/fonts",
                                        "data/btns",    "data/surface", "data/particles", "data/logos"};
  for (const char* folder : FOLDERS) qcGAME->fResOpen(folder, CONFIG::RESOURCE_PACK_PASSWORD);
}

bool InitLocalizationFolder() {
  const std::string root = "data/localization/";
  qcGAME->fResOpen(root);
  const pugi::xml_document* choice = qcGAME->fResGetXmlDocument("game.xml");
  if (!choice) return false;
  const pugi::xml_node lang = choice->first_child().child("lang");
  // The node and its value point into the document that is freed two lines below, so whether it
  // exists and its name are copied out before the free.
  const bool named = lang;
  const std::string name = lang.attribute("value").value();
  qcGAME->fResFreeXmlDocument(const_cast<pugi::xml_document*>(choice));
  if (!named || !sPlainFolderName(name)) return false;
  const std::string folder = root + name;
  // The folder must exist before it is opened: "fr" gives "data/localization/fr", and a missing
  // folder ends start-up through Init's exit.
  if (qcFILESYS->fIsItemExist(folder.c_str()) == 0) return false;
  qcGAME->fResOpen(folder, CONFIG::RESOURCE_PACK_PASSWORD);
  return true;
}

EVENT_VALUE Init(EVENT_VALUE) {
  // The face counters belong to the run: every deal of it shares them, and a run starts from zero
  // even when an earlier run in the same process left them counting.
  DEAL_BUILDER::fClearCounters();
  LoadResFolder();
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  qcGAME->fSetWindowTitle(config->window_header);
  qcGAME->fEngineUpsLimitSet(120);
  qcGAME->fEngineFpsLimitSet(60);
  qcGAME->fResOpen("");
  qcGAME->fResOpen("data");
  if (!InitLocalizationFolder()) std::exit(LOCALIZATION_MISSING_EXIT);
  _sounds = new MAHJONG_SOUNDS(config->sound);
  if (config->music) _music = new MAHJONG_MUSIC("music.xml");
  _ptr_manager = new MAHJONG_GAME_MANAGER();
  // The loading screen takes the manager's text table, so the manager must exist first; that table
  // is null when the strings file was missing.
  _load_screen = new LOADING_SCREEN(_ptr_manager->getLocManager());
  qcGAME->fClearColorSet(QS_COLOR(0xFF000000u));
  return 1;
}

EVENT_VALUE Update(EVENT_VALUE) {
  if (!_is_loaded) {
    _ptr_manager->Initialize(_prcnt);
    if (_load_screen) _load_screen->fUpdate();
    // Loading ends only when the stage has passed 99 (stage 100) and the loading screen either
    // allows the end or is already gone. The screen is then deleted.
    if ((!_load_screen || _load_screen->fMayEnd()) && _prcnt > 99) {
      _is_loaded = true;
      delete _load_screen;
      _load_screen = nullptr;
    }
    return 0;
  }
  if (sMusicOn()) _music->Update();
  // The title screen's confirmed quit closes the game through the same handler as the window's
  // close button.
  if (_ptr_manager->fUpdate() == QUIT_CONFIRMED) Engine_Close_Window(0);
  return 1;
}

EVENT_VALUE Render(EVENT_VALUE) {
  if (!_is_loaded) {
    if (_load_screen) _load_screen->fRender(_prcnt);
    return 0;
  }
  _ptr_manager->fRender();
  _ptr_manager->fPostRender();
  return 1;
}

EVENT_VALUE FocusGet(EVENT_VALUE) {
  if (!_is_loaded) return 0;
  const PLAYER_PROFILE* profile = _ptr_manager ? _ptr_manager->profile : nullptr;
  if (profile) {
    // On regaining focus, the profile's volumes are restored, undoing the zeroing done in
    // FocusLost.
    if (sMusicOn()) _music->SetVolume(profile->music_volume);
    if (_sounds) _sounds->SetVolume(profile->sound_volume);
  }
  if (_ptr_manager) _ptr_manager->fMahjongFocusGet();
  return 1;
}

EVENT_VALUE FocusLost(EVENT_VALUE) {
  if (!_is_loaded) return 0;
  // Sound and music go silent while the window lacks focus; the manager also pauses a level in
  // play.
  if (sMusicOn()) _music->SetVolume(0);
  if (_sounds) _sounds->SetVolume(0);
  if (_ptr_manager) _ptr_manager->fMahjongFocusLost();
  return 1;
}

EVENT_VALUE Engine_Stop_Loop(EVENT_VALUE) { return 1; }

EVENT_VALUE Engine_Close_Window(EVENT_VALUE) {
  if (qcGAME) qcGAME->fExit();
  return 1;
}

EVENT_VALUE Engine_Key_Down(EVENT_VALUE key) {
  if (_ptr_manager) _ptr_manager->fKeyDown(static_cast<uint32_t>(key));
  return 0;
}

EVENT_VALUE Engine_Key_Up(EVENT_VALUE key) {
  if (_ptr_manager) _ptr_manager->fKeyUp(static_cast<uint32_t>(key));
  return 0;
}

EVENT_VALUE Engine_Mouse_Move(EVENT_VALUE) {
  if (_ptr_manager) _ptr_manager->fMouseMove();
  return 0;
}

EVENT_VALUE Engine_Gesture(EVENT_VALUE) { return 0; }
