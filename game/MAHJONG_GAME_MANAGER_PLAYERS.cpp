// Player selection. Filled by the player-selection screen.
#include "game/MAHJONG_GAME_MANAGER.h"

void MAHJONG_GAME_MANAGER::LoadSelectPlayerScreeen() {}
void MAHJONG_GAME_MANAGER::UpdateSelectPlayer() {}
void MAHJONG_GAME_MANAGER::RenderSelectPlayer() {}
