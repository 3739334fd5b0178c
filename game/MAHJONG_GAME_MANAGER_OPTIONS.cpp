// The options panel and its credits page. Filled by the options panel.
#include "game/MAHJONG_GAME_MANAGER.h"

void MAHJONG_GAME_MANAGER::LoadOptionsPanel() {}
void MAHJONG_GAME_MANAGER::UpdateOptions() {}
void MAHJONG_GAME_MANAGER::RenderOptions() {}
void MAHJONG_GAME_MANAGER::fOptions_SetCurrentTileset(int32_t) {}
