// The tutorial over the first level and the hint frame. Filled by the tutorial.
#include "game/MAHJONG_GAME_MANAGER.h"

void MAHJONG_GAME_MANAGER::LoadTutorial() {}
void MAHJONG_GAME_MANAGER::NextTutMessage() {}
void MAHJONG_GAME_MANAGER::HideTut() {}
void MAHJONG_GAME_MANAGER::UpdateTutorial(bool) {}
void MAHJONG_GAME_MANAGER::RenderTutorial() {}
void MAHJONG_GAME_MANAGER::UpdateTip() {}
void MAHJONG_GAME_MANAGER::RenderTip() {}
