// The start and end comics. Filled by the comics.
#include "game/MAHJONG_GAME_MANAGER.h"

void MAHJONG_GAME_MANAGER::LoadStartComics() {}
void MAHJONG_GAME_MANAGER::UpdateStartComics() {}
void MAHJONG_GAME_MANAGER::RenderStartComics() {}
void MAHJONG_GAME_MANAGER::LoadEndComics() {}
void MAHJONG_GAME_MANAGER::UpdateEndComics() {}
void MAHJONG_GAME_MANAGER::RenderEndComics() {}
void MAHJONG_GAME_MANAGER::fComicsScreen_Load_Particles() {}
void MAHJONG_GAME_MANAGER::fComicsScreen_Update_Particles() {}
void MAHJONG_GAME_MANAGER::fComicsScreen_Render_Particles() {}
