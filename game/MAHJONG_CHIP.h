#pragma once
// One tile of a level: its place and layer, its face, its bonus/special/fixed marks, whether the free
// rule last found it free, and its removal flight. The board owns every tile.
#include <string>
#include <vector>

#include "_src/QVECTOR.h"
#include "game/MOTION_TRAIL.h"
#include "game/TWEEN_ROBOTS.h"

namespace QEL {
class QC_SPRITE;
}  // namespace QEL

// Tile types (faces): 0-8, 9-17, 18-26 the three suits, 27-29 dragons, 30-33 winds, 34-37 and 38-41 two
// groups of four whose members match each other. -1 is a tile that has no face yet.
enum CHIP_TYPE_RANGE {
  CHIP_NO_TYPE = -1,
  CHIP_TYPE_COUNT = 42,
  CHIP_EMPTY = 42,  // the level editor's empty tile: no face until the deal gives it one
  CHIP_SEASON_FIRST = 34,  // "flowers" in a level file enables 34-37
  CHIP_FLOWER_FIRST = 38,  // "seasons" enables 38-41
};

class MAHJONG_CHIP {
 public:
  MAHJONG_CHIP(QEL::QC_SPRITE* face, const QEL::QS_VECTOR2& position, int layer, bool bonus, bool special);
  ~MAHJONG_CHIP() = default;
  MAHJONG_CHIP(const MAHJONG_CHIP&) = delete;
  MAHJONG_CHIP& operator=(const MAHJONG_CHIP&) = delete;

  // The matching rule: never itself, never a tile at the same place and layer; then the same type, or
  // both of one group of four. Freedom is the caller's test.
  bool IsPairFor(const MAHJONG_CHIP* other) const;
  // Same x, same y (exact) and same layer.
  bool operator==(const MAHJONG_CHIP& other) const;

  // The mouse on the body rectangle (edges included); the body is one layer offset below the face.
  bool IsMouseOnChip() const;
  bool IsPointOnChip(const QEL::QS_VECTOR2& point) const;
  // Body and face centres: the body is shifted by its layer, the face one layer further.
  QEL::QS_VECTOR2 GetBodyPos() const;
  QEL::QS_VECTOR2 GetFacePos() const;

  // Starts the removal flight and its trail once; a second call changes nothing.
  void StartKillTile();
  // One update of the tile. Returns 0.
  int Update(float dt);
  // Moves the highlight alpha to `alpha` over `time` seconds.
  void StartHighLightRobot(int alpha, float time);
  bool IsHighLightRunning() const { return m_highlightRobot.active; }
  // "tile_collapse.ogg" through the sound bank.
  static void PlayRemoveTilesSound();
  // Draws the trail of a flying tile, body, face (frame = type), the additive highlight when asked or
  // while it fades, and an overlay.
  void fRender(QEL::QC_SPRITE* body, bool highlight, QEL::QC_SPRITE* overlay);
  // Tiles cast no separate shadow; the board still calls this once per tile and layer.
  void fRenderShadow(QEL::QC_SPRITE*) {}

  const QEL::QS_VECTOR2& GetPos() const { return m_position; }
  void SetPos(const QEL::QS_VECTOR2& position) { m_position = m_startPosition = position; }
  void SetPos(float x, float y) { SetPos(QEL::QS_VECTOR2(x, y)); }
  float* GetPosXPtr() { return &m_position.x; }  // the shake robots act on x
  const QEL::QS_VECTOR2& GetBoardPlace() const { return m_boardPlace; }
  int GetLevel() const { return m_layer; }
  void SetLevel(int layer) { m_layer = layer; }
  int GetType() const { return m_type; }
  void SetType(int type) { m_type = type; }
  bool GetIsBonus() const { return m_bonus; }
  bool GetIsSpecial() const { return m_special; }
  void SetSpecial(bool special) { m_special = special; }
  bool GetIsFixed() const { return m_fixed; }
  void SetFixed(bool fixed) { m_fixed = fixed; }
  bool GetIsDying() const { return m_dying; }
  void SetSprite(QEL::QC_SPRITE* face) { m_face = face; }
  QEL::QC_SPRITE* GetSprite() const { return m_face; }
  QEL::QC_SPRITE* GetBodySprite() const { return m_body; }
  void SetBodySprite(QEL::QC_SPRITE* body) { if (!m_body) m_body = body; }
  int GetHighLightAlpha() const { return m_highlightAlpha; }
  float GetFlightTime() const { return m_flightTime; }
  void SetFlightTime(float t) { m_flightTime = t; }
  // The free flag as the free rule last left it; IsFree also leaves out a tile in flight.
  bool GetFreeFlag() const { return m_free; }
  void SetFreeFlag(bool free) { m_free = free; }
  bool IsFree() const { return m_free && !m_dying; }
  bool IsSeason() const { return m_type >= CHIP_SEASON_FIRST && m_type < CHIP_SEASON_FIRST + 4; }
  bool IsFlower() const { return m_type >= CHIP_FLOWER_FIRST && m_type < CHIP_FLOWER_FIRST + 4; }
  // Colour of the shared face sprite (corner 0); shared, so each tile sets its own before drawing.
  uint32_t GetSpriteColor() const;
  void SetSpriteColor(int argb);

  int GetPoints() const { return m_points; }
  const std::string& GetPointsText() const { return m_pointsText; }
  void SetPoints(int points);
  // Points shown without their text (a single tile removed on its own).
  void SetPointsOnly(int points) { m_points = points; }
  float GetPointsTimer() const { return m_pointsTimer; }
  void SetPointsTimer(float t) { m_pointsTimer = t; }
  // Ends the flight where it stands (the flight state the board's path moves).
  bool* GetDyingPtr() { return &m_dying; }
  float* GetFlightTimePtr() { return &m_flightTime; }
  // Moves the tile during its flight without touching its board place.
  void SetFlightPos(const QEL::QS_VECTOR2& position) { m_position = position; }
  const MOTION_TRAIL& GetTrail() const { return m_trail; }

 private:
  QEL::QC_SPRITE* m_face;            // the board's shared face sprite, not owned
  QEL::QC_SPRITE* m_body = nullptr;  // body of the first draw, not owned
  QEL::QS_VECTOR2 m_position;
  QEL::QS_VECTOR2 m_startPosition;
  int m_layer;
  int m_type = CHIP_NO_TYPE;
  bool m_bonus;
  bool m_special;
  int m_highlightAlpha = 0;
  PTR_ROBOT<int> m_highlightRobot;
  bool m_dying = false;
  float m_flightTime = 0;
  QEL::QS_VECTOR2 m_boardPlace;
  int m_points = 0;
  std::string m_pointsText;
  float m_pointsTimer = 0;
  bool m_free = true;
  bool m_fixed = false;
  MOTION_TRAIL m_trail;
};

// How tile b stands to tile t under the free rule, given the tile cell size W x H.
enum class CHIP_HOLD { NONE, COVERS, HOLDS_LEFT, HOLDS_RIGHT };
CHIP_HOLD fChipHold(const MAHJONG_CHIP& t, const MAHJONG_CHIP& b, int width, int height);
// The free rule for t against a list (t itself and tiles in flight are skipped); changes no flag.
bool fChipFreeAmong(const MAHJONG_CHIP& t, const std::vector<MAHJONG_CHIP*>& list, int width, int height);
