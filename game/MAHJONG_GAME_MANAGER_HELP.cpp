// The help panel. Filled by the help panel.
#include "game/MAHJONG_GAME_MANAGER.h"

void MAHJONG_GAME_MANAGER::LoadHelpPanel() {}
void MAHJONG_GAME_MANAGER::UpdateHelpPanel() {}
void MAHJONG_GAME_MANAGER::RenderHelpPanel() {}
