// Trophies: the award checks, the trophy box and the trophies screen. Filled by the trophies screens.
#include "game/MAHJONG_GAME_MANAGER.h"

void MAHJONG_GAME_MANAGER::LoadTrophies() {}
bool MAHJONG_GAME_MANAGER::CheckTrophies(int32_t code) { return CheckTrophiesReal(code); }
bool MAHJONG_GAME_MANAGER::CheckTrophiesReal(int32_t) { return false; }
bool MAHJONG_GAME_MANAGER::HaveTrophy(int32_t) const { return false; }
void MAHJONG_GAME_MANAGER::ShowTrophyMSG(int32_t) {}
double MAHJONG_GAME_MANAGER::GetTrophyPercent(int32_t) const { return 0; }
void MAHJONG_GAME_MANAGER::UpdateTrophies() {}
void MAHJONG_GAME_MANAGER::RenderTrophies() {}
