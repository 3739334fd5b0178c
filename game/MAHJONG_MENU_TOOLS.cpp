#include "game/MAHJONG_MENU_TOOLS.h"

#include <cstdio>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "platform/QRENDER.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "game/SAFE_FILE.h"

namespace menus {

void Play(const char* name) {
  if (_sounds) _sounds->Play(name);
}

void DrawText(QEL::QC_FONT* font, float x, float y, const std::wstring& text) {
  if (!font) return;
  font->Render(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)), text.c_str());
}

void GiveBackPicture(QEL::QC_SPRITE* sprite) {
  if (!sprite || !QEL::qcGAME || !QEL::qcRENDER) return;
  QEL::QS_TEXTURE* standIn = QEL::qcRENDER->fGetDefaultTexture();
  if (sprite->fGetTexture() == standIn) return;
  QEL::qcGAME->fResFreeImage(sprite->fGetTexture());
  sprite->fSetTexture(standIn);
}

void TakeBackPicture(QEL::QC_SPRITE* sprite, const char* picture) {
  if (!sprite || !QEL::qcGAME || !QEL::qcRENDER || sprite->fGetTexture() != QEL::qcRENDER->fGetDefaultTexture()) return;
  sprite->fSetTexture(QEL::qcGAME->fResGetImage(picture));
}

bool ReadProfile(const std::string& path, pugi::xml_document* doc) {
  return !path.empty() && PLAYER_PROFILE::fReadFile(path, doc) == PLAYER_PROFILE::FILE_READ;
}

bool WriteProfile(const std::string& path, const pugi::xml_document& doc) {
  std::string error;
  if (SAFE_FILE::fWrite(path, PLAYER_PROFILE::fDocumentText(doc), &error)) return true;
  std::fprintf(stderr, "Player profile \"%s\" not written: %s\n", path.c_str(), error.c_str());
  PLAYER_PROFILE::fNotify(PLAYER_PROFILE::NOTICE_NOT_SAVED, path);
  return false;
}

}  // namespace menus
