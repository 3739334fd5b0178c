#pragma once
// The program entry: the handlers the game plugs into the engine's event slots, and the long-lived
// objects they keep. The program's main only runs the engine's main, which runs EntryPointer.
#include <cstdint>

#include "_src/VORTAN.h"

class LOADING_SCREEN;
namespace QEL {
class SET_ENTRY_POINT;
}

// Names EntryPointer as the entry function, before main runs.
extern const QEL::SET_ENTRY_POINT _ep;
extern bool _is_loaded;
extern int32_t _prcnt;  // the loading stage, which the loading screen shows as the percentage
extern LOADING_SCREEN* _load_screen;

// Fills the event slots, runs the shell and returns EXIT_CLOSE_CODE.
QEL::EVENT_VALUE EntryPointer(QEL::EVENT_VALUE);
QEL::EVENT_VALUE Update(QEL::EVENT_VALUE);
QEL::EVENT_VALUE Render(QEL::EVENT_VALUE);
// Start-up: opens the data and makes the sound bank, the music, the manager and the loading screen.
// Ends the process with LOCALIZATION_MISSING_EXIT when the language folder cannot be opened.
QEL::EVENT_VALUE Init(QEL::EVENT_VALUE);
QEL::EVENT_VALUE FocusGet(QEL::EVENT_VALUE);
QEL::EVENT_VALUE FocusLost(QEL::EVENT_VALUE);
QEL::EVENT_VALUE Engine_Stop_Loop(QEL::EVENT_VALUE);
QEL::EVENT_VALUE Engine_Close_Window(QEL::EVENT_VALUE);
QEL::EVENT_VALUE Engine_Key_Down(QEL::EVENT_VALUE);
QEL::EVENT_VALUE Engine_Key_Up(QEL::EVENT_VALUE);
QEL::EVENT_VALUE Engine_Mouse_Move(QEL::EVENT_VALUE);
QEL::EVENT_VALUE Engine_Gesture(QEL::EVENT_VALUE);

// The nine resource folders, with the resource-pack password.
void LoadResFolder();
// Opens "data/localization/" and the language folder that its "game.xml" names; false when either is
// missing or the name is not a plain folder name.
bool InitLocalizationFolder();

// Exit code of a start without the language folder.
constexpr int LOCALIZATION_MISSING_EXIT = -1;
