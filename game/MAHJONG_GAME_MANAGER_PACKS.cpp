// The packs screen and the level buttons of a pack. Filled by the packs and level-button screens.
#include "game/MAHJONG_GAME_MANAGER.h"

MAHJONG_GAME_MANAGER::PACK_BTN::PACK_BTN() = default;
MAHJONG_GAME_MANAGER::PACK_BTN::~PACK_BTN() = default;
void MAHJONG_GAME_MANAGER::LoadPacks() {}
void MAHJONG_GAME_MANAGER::UpdatePacks() {}
void MAHJONG_GAME_MANAGER::RenderPacks() {}
void MAHJONG_GAME_MANAGER::LoadLevelBtnsBacks() {}
void MAHJONG_GAME_MANAGER::UpdatePack(int32_t) {}
void MAHJONG_GAME_MANAGER::RenderPack() {}
