// The title screen and the new-player name box. Filled by the title screen.
#include "game/MAHJONG_GAME_MANAGER.h"

MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::SELECT_PLAYER_MSG_BOX() = default;
MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::~SELECT_PLAYER_MSG_BOX() = default;
void MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::SetPos(float x, float y) { BASE_MESSAGE_BOX::SetPos(x, y); }
void MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::fUpdate() {}
bool MAHJONG_GAME_MANAGER::SELECT_PLAYER_MSG_BOX::Render(QEL::QC_FONT* font, const std::wstring&) {
  return BASE_MESSAGE_BOX::Render(font);
}

void MAHJONG_GAME_MANAGER::LoadTitleScreen() {}
void MAHJONG_GAME_MANAGER::fTitleScreen_Load_Particles() {}
void MAHJONG_GAME_MANAGER::fTitleScreen_Update_Particles() {}
void MAHJONG_GAME_MANAGER::fTitleScreen_Render_Particles() {}
int32_t MAHJONG_GAME_MANAGER::UpdateTitleScreen() { return 0; }
void MAHJONG_GAME_MANAGER::RenderTitleScreen() {}
