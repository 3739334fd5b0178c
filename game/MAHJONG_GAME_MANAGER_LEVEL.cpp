// Level play: the update of state 0 and the drawing of the board. Filled by the level-play screens.
#include "game/MAHJONG_GAME_MANAGER.h"

void MAHJONG_GAME_MANAGER::UpdateGame() {}
void MAHJONG_GAME_MANAGER::RenderLevel(bool, bool) {}
void MAHJONG_GAME_MANAGER::PauseLevel(bool) {}
float MAHJONG_GAME_MANAGER::GetHudOffset() const { return 300; }
float MAHJONG_GAME_MANAGER::BoardHintInterval() const { return 0; }
void MAHJONG_GAME_MANAGER::AddLevelScore(int32_t) {}
