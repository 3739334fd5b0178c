/*
 * Holds one tile's place, layer, face type and removal state, and decides matching and the free
 * rule. The board passes shared body and face sprites into fRender. Each tile therefore sets the
 * shared sprite's frame, position or colour before use, and restores the body's blend and colour
 * afterwards. StartKillTile records the board place and starts a motion trail fed by those
 * sprites. Update keeps the shared face at this tile while the trail runs. fChipFreeAmong applies
 * fChipHold over a list to say whether a tile may be taken.
 */
#include "game/MAHJONG_CHIP.h"

#include <cmath>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/MAHJONG_TILESET.h"
#include "platform/QINPUT.h"

using namespace QEL;

MAHJONG_CHIP::MAHJONG_CHIP(QC_SPRITE* face, const QS_VECTOR2& position, int layer, bool bonus, bool special)
    : m_face(face),
      m_position(position),
      m_startPosition(position),
      m_layer(layer),
      m_bonus(bonus),
      m_special(special),
      m_boardPlace(position) {}

bool MAHJONG_CHIP::IsPairFor(const MAHJONG_CHIP* other) const {
  // Equal place and layer means a second tile in the same cell, which never pairs. Two seasons
  // such as 34 and 36 pair even though their types differ.
  if (!other || other == this || *other == *this) return false;
  if (other->m_type == m_type) return true;
  if (IsFlower() && other->IsFlower()) return true;
  return IsSeason() && other->IsSeason();
}

bool MAHJONG_CHIP::operator==(const MAHJONG_CHIP& other) const {
  return m_position.x == other.m_position.x && m_position.y == other.m_position.y && m_layer == other.m_layer;
}

// With layer 2 and offsets 4 and 5, the body is drawn at (x + 8, y - 10) and the face at (x + 12,
// y - 15).
QS_VECTOR2 MAHJONG_CHIP::GetBodyPos() const {
  // The offsets are multiplied by the layer in integers before they meet the float position.
  return {m_position.x + m_layer * _chip_offset_x, m_position.y - m_layer * _chip_offset_y};
}

QS_VECTOR2 MAHJONG_CHIP::GetFacePos() const {
  return {m_position.x + (m_layer + 1) * _chip_offset_x, m_position.y - (m_layer + 1) * _chip_offset_y};
}

bool MAHJONG_CHIP::IsPointOnChip(const QS_VECTOR2& point) const {
  QS_VECTOR2 body = GetBodyPos();
  float left = body.x - _layout_chip_width / 2;
  float top = body.y - _layout_chip_height / 2;
  return point.x >= left && point.x <= left + _layout_chip_width && point.y >= top &&
         point.y <= top + _layout_chip_height;
}

bool MAHJONG_CHIP::IsMouseOnChip() const {
  if (!QC_INPUT::_context) return false;
  QS_VECTOR2 body = GetBodyPos();
  return QC_INPUT::_context->fIsMouseInFrame(body.x - _layout_chip_width / 2, body.y - _layout_chip_height / 2,
                                             _layout_chip_width, _layout_chip_height);
}

void MAHJONG_CHIP::StartKillTile() {
  if (m_dying) return;
  m_dying = true;
  m_flightTime = 0;
  // Taken before the flight moves m_position, so the cell the tile left stays known.
  m_boardPlace = m_position;
  const MAHJONG_CONSTS* consts = MAHJONG_CONSTS::GetInstance();
  // The body is known only after the first fRender, so a tile never drawn starts its trail with
  // the face alone.
  m_trail.Start(consts->remove_chip_bezier_durration, consts->chip_trail_frequency, int(consts->chip_trail_length));
  if (m_face) m_trail.AddSprite(m_face);
  if (m_body) m_trail.AddSprite(m_body);
}

int MAHJONG_CHIP::Update(float dt) {
  if (m_dying) {
    // The trail records the face's path: the shared face sprite stands where this tile's face is.
    if (m_face) m_face->fSetPos(GetFacePos().x, GetFacePos().y, 0);
    m_trail.Update(dt);
  }
  m_highlightRobot.Update(dt);
  return 0;
}

void MAHJONG_CHIP::StartHighLightRobot(int alpha, float time) { m_highlightRobot.Start(&m_highlightAlpha, alpha, time); }

void MAHJONG_CHIP::PlayRemoveTilesSound() {
  if (_sounds) _sounds->Play("tile_collapse.ogg");
}

void MAHJONG_CHIP::fRender(QC_SPRITE* body, bool highlight, QC_SPRITE* overlay) {
  // The first body passed is kept for the trail; a later call with another body does not replace
  // it.
  if (!m_body) m_body = body;
  if (m_dying) m_trail.Render();
  QS_VECTOR2 bodyPos = GetBodyPos();
  if (body) body->fRender(bodyPos, 0, 1, 1);
  if (m_face) {
    m_face->fSetFrame(TILE_SHEET_COLUMNS, TILE_SHEET_ROWS, m_type);
    m_face->fRender(GetFacePos(), 0, 1, 1);
  }
  if (body && (highlight || m_highlightRobot.active)) {
    body->fSetBlendMultiply();
    // Alpha goes in the top byte over white: a highlight alpha of 128 gives 0x80FFFFFF, multiplied
    // over the body just drawn.
    body->fSetColor(static_cast<uint32_t>(m_highlightAlpha) << 24 | 0xFFFFFFu);
    body->fRender(bodyPos, 0, 1, 1);
    // The body sprite is shared by every tile, so normal blend and opaque white are put back for
    // the next one.
    body->fSetBlendNormal();
    body->fSetColor(0xFFFFFFFFu);
  }
  if (overlay) overlay->fRender(bodyPos, 0, 1, 1);
}

uint32_t MAHJONG_CHIP::GetSpriteColor() const { return m_face ? m_face->fGetColor(0) : 0; }

void MAHJONG_CHIP::SetSpriteColor(int argb) {
  if (m_face) m_face->fSetColor(static_cast<uint32_t>(argb));
}

void MAHJONG_CHIP::SetPoints(int points) {
  m_points = points;
  // Text kept ready for display (150 gives "150"), and the display timer restarts.
  m_pointsText = std::to_string(points);
  m_pointsTimer = 0;
}

// With a 60 x 80 cell, a tile one layer up covers t when |dx| <= 30 and |dy| <= 40. A tile two or
// more layers up, or on any layer below, gives NONE.
CHIP_HOLD fChipHold(const MAHJONG_CHIP& t, const MAHJONG_CHIP& b, int width, int height) {
  // Squares are compared after truncation, as whole pixels; doubles keep far-away tiles from overflowing.
  const double dx = double(b.GetPos().x) - t.GetPos().x;
  const double dy = double(b.GetPos().y) - t.GetPos().y;
  const double halfH2 = std::trunc((height / 2.0) * (height / 2.0));
  if (b.GetLevel() == t.GetLevel() + 1) {
    const double halfW2 = std::trunc((width / 2.0) * (width / 2.0));
    return std::trunc(dx * dx) <= halfW2 && std::trunc(dy * dy) <= halfH2 ? CHIP_HOLD::COVERS : CHIP_HOLD::NONE;
  }
  if (b.GetLevel() != t.GetLevel() || !(std::trunc(dy * dy) <= halfH2)) return CHIP_HOLD::NONE;
  // Same-layer neighbours stand one grid step apart: twice the truncated half width, which is the width
  // itself only when the width is even. Anything from the grid step to the full width touches.
  const double step = 2 * (width / 2);
  if (dx >= step && dx <= width) return CHIP_HOLD::HOLDS_RIGHT;
  if (dx <= -step && dx >= -width) return CHIP_HOLD::HOLDS_LEFT;
  return CHIP_HOLD::NONE;
}

bool fChipFreeAmong(const MAHJONG_CHIP& t, const std::vector<MAHJONG_CHIP*>& list, int width, int height) {
  bool left = false, right = false;
  for (const MAHJONG_CHIP* b : list) {
    // A lower tile can neither cover nor hold t, so it is skipped.
    if (b == &t || b->GetIsDying() || b->GetLevel() < t.GetLevel()) continue;
    switch (fChipHold(t, *b, width, height)) {
      case CHIP_HOLD::COVERS: return false;
      case CHIP_HOLD::HOLDS_LEFT: left = true; break;
      case CHIP_HOLD::HOLDS_RIGHT: right = true; break;
      case CHIP_HOLD::NONE: break;
    }
    // One held side still leaves the tile free; both sides or any cover make it not free. An empty
    // list leaves it free.
    if (left && right) return false;
  }
  return true;
}
