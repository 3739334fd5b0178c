#include <cstdio>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "platform/QRENDER.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_TILESET.h"

using namespace QEL;

namespace {

// A centre-anchored sprite on `texture` showing one frame of the 9 x 6 sheet at the given size.
QC_SPRITE* fSheetSprite(QS_TEXTURE* texture, int frame, int width, int height) {
  auto* sprite = new QC_SPRITE(texture);
  if (frame >= 0) sprite->fSetFrame(TILE_SHEET_COLUMNS, TILE_SHEET_ROWS, frame);
  sprite->fSetSize(float(width), float(height));
  sprite->fCalculateHotSpot(4, 0, 0);
  return sprite;
}

void fReplace(QC_SPRITE*& slot, QC_SPRITE* sprite) {
  delete slot;
  slot = sprite;
}

}  // namespace

QS_TEXTURE* MAHJONG_LAYOUT::fLoadChipSet(const std::string& name, int, int) {
  QC_GAME* game = QC_GAME::_context;
  if (!game) return nullptr;  // no shell, no resources: the board keeps the geometry it has
  pugi::xml_document* document = game->fResGetXmlDocument("tiles.xml");
  if (!document) {
    std::fprintf(stderr, "Tile set: tiles.xml is missing; the board keeps its geometry\n");
    return nullptr;
  }
  TILE_SET_FILE file = fReadTileSetFile(*document);
  game->fResFreeXmlDocument(document);
  if (!file.error.empty()) std::fprintf(stderr, "Tile set: %s\n", file.error.c_str());
  file.fApplyGeometry();

  const TILE_SET_ENTRY* set = file.fFind(name);
  const std::string pic = set ? set->pic : std::string();  // no set: the loader's default texture
  const int w = file.fBodyWidth(), h = file.fBodyHeight();
  fReplace(m_body, fSheetSprite(game->fResGetImage(pic), TILE_FRAME_BODY, w, h));
  fReplace(m_bonusBody, fSheetSprite(game->fResGetImage(pic), TILE_FRAME_BONUS_BODY, w, h));
  fReplace(m_specialBody, fSheetSprite(game->fResGetImage(pic), TILE_FRAME_SPECIAL_BODY, w, h));
  fReplace(m_shadow, fSheetSprite(game->fResGetImage(pic), TILE_FRAME_SHADE, w, h));
  fReplace(m_editorEmptyCell, fSheetSprite(game->fResGetImage("data/editor/ empty-chip.png"), -1, file.sizeX, file.sizeY));
  fReplace(m_editorFreeCell, fSheetSprite(game->fResGetImage("data/editor/ free-chip.png"), -1, file.sizeX, file.sizeY));

  QS_TEXTURE* sheet = game->fResGetImage(pic);
  if (m_face) {
    // Tiles hold the face sprite: only its picture changes, and it keeps the first sheet's frame size.
    m_face->fSetTexture(sheet);
  } else if (sheet) {
    m_face = fSheetSprite(sheet, 0, fTileSheetFrameWidth(sheet->fGetWidth()), fTileSheetFrameHeight(sheet->fGetHeight()));
  }
  return sheet;
}
