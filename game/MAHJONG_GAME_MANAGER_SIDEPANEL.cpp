// The main-menu side panel with its money and experience count, and the rank check. Filled by the side
// panel and the rank display.
#include "game/MAHJONG_GAME_MANAGER.h"

void MAHJONG_GAME_MANAGER::LoadLeftPanel() {}
int32_t MAHJONG_GAME_MANAGER::UpdateLeftPanel() { return 0; }
void MAHJONG_GAME_MANAGER::RenderLeftPanel() {}
void MAHJONG_GAME_MANAGER::UnSelectBtns() {}
void MAHJONG_GAME_MANAGER::SelectBtn(QEL::QC_AUTOBUTTON5*) {}
void MAHJONG_GAME_MANAGER::CheckRankAndXP(bool) {}
void MAHJONG_GAME_MANAGER::GlowPack(int32_t) {}
void MAHJONG_GAME_MANAGER::GlowLevel(int32_t) {}
