// The start-level and end-level panels. Filled by the level panels.
#include "game/MAHJONG_GAME_MANAGER.h"

void MAHJONG_GAME_MANAGER::LoadStartLevelScreen() {}
void MAHJONG_GAME_MANAGER::UpdateStartLevelScreen() {}
void MAHJONG_GAME_MANAGER::RenderStartLevelScreen() {}
void MAHJONG_GAME_MANAGER::LevelComplete() {}
void MAHJONG_GAME_MANAGER::UpdateEndLevelScreen() {}
void MAHJONG_GAME_MANAGER::RenderEndLevelScreen() {}
