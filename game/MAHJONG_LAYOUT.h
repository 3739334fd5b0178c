#pragma once
// The board of one level: its tiles and layers, the free rule, the draw order, the level file, the tile
// set, the deal, and the life cycle from construction to a restart. Play (update, scoring, hints,
// shuffle), the presentation, the HUD and the show/hide animations build on this class in files of
// their own; where this part needs them before they exist, the call is a marked stub.
#include <array>
#include <string>
#include <vector>

#include "_src/QVECTOR.h"
#include "game/DEAL_BUILDER.h"

class MAHJONG_CHIP;
class PLAYER_PROFILE;
namespace QEL {
class QC_SPRITE;
class QC_BASE;
struct QS_TEXTURE;
}  // namespace QEL
namespace pugi {
class xml_document;
}

// Type of an extra task as the board stores it.
enum TASK_TYPE { TASK_NONE = 0, TASK_TIME = 1, TASK_MOVES = 2, TASK_MONEY = 3 };

// What the board reports from its update (the play loop returns these).
enum LAYOUT_EVENT {
  LAYOUT_EVENT_PAIR_REMOVED = 100501,
  LAYOUT_EVENT_SHUFFLE_USED = 100502,
  LAYOUT_EVENT_DARKEN_TOGGLED = 100503,
  LAYOUT_EVENT_LEVEL_WON = 100504,
  LAYOUT_EVENT_NO_MOVES = 100505,
  LAYOUT_EVENT_NO_MOVES_SHUFFLE_LEFT = 100506,
  LAYOUT_EVENT_BOARD_EMPTY = 100507,
};

class MAHJONG_LAYOUT {
 public:
  // Builds an empty board with the tile set of that name. `unused` is kept for the callers' sake; the
  // pause overlay takes the texture of `pause` (either may be null).
  MAHJONG_LAYOUT(const std::string& tileSetName, PLAYER_PROFILE* profile, bool editor, QEL::QC_SPRITE* unused,
                 QEL::QC_SPRITE* pause);
  ~MAHJONG_LAYOUT();
  MAHJONG_LAYOUT(const MAHJONG_LAYOUT&) = delete;
  MAHJONG_LAYOUT& operator=(const MAHJONG_LAYOUT&) = delete;

  // --- tile set ("tiles.xml")
  // Loads the tile set of that name: geometry, body/shadow sprites and the shared face sprite. Returns the
  // sheet texture, or null when "tiles.xml" cannot be read (the board then keeps what it had).
  QEL::QS_TEXTURE* fLoadChipSet(const std::string& name, int unused1 = 9, int unused2 = 5);

  // --- level file
  // Reads a level through the resource loader. False, with one line in the log and `GetLoadError`, when
  // the file is missing or not a level the board can play; the board then stays as it was.
  bool LoadFromXML(const std::string& name);
  // The same from a parsed document; `name` gives the pack number.
  bool LoadFromDocument(const pugi::xml_document& document, const std::string& name);
  const std::string& GetLoadError() const { return m_loadError; }
  // Writes the board as a level file (atomic: a temporary file renamed over the old one).
  bool SaveToXML(const std::string& path) const;

  // --- free rule and order
  bool fCheckIsFree(MAHJONG_CHIP* tile, const std::vector<MAHJONG_CHIP*>& list);
  void fCheckIsFreeForAll();
  void UpdatebFreeStatus(const std::vector<MAHJONG_CHIP*>& list);
  // Mode 1 layers ascending, -1 descending; with `byDistance`, within a layer the tiles farthest from the
  // lower-left point come first. Stable. A null list means the board's tile list.
  void fSortChips(int mode, bool byDistance, std::vector<MAHJONG_CHIP*>* list = nullptr);

  // --- level life cycle
  void StartGame(int pack, int level);
  void RestartGame(const std::string& name);
  // Deals the faces (a new level, or the tiles left on the board when `reshuffle`).
  DEAL_STATUS BuildPath(bool reshuffle);
  DEAL_STATUS GetDealStatus() const { return m_dealStatus; }
  // The clearing order of the last deal, two tiles to a pair (the deal re-sorts the tile list).
  const std::vector<MAHJONG_CHIP*>& GetLastDealOrder() const { return m_lastDealOrder; }
  bool GetLastDealUsedSearch() const { return m_lastDealBySearch; }

  // --- robots
  void fUpdateBots();
  void fTwitchUnfreeTile(MAHJONG_CHIP* tile);
  size_t GetRobotCount() const { return m_robots.size(); }
  void fColorTile(MAHJONG_CHIP* tile);

  // --- state the other parts of the board and the game read
  const std::vector<MAHJONG_CHIP*>& GetTiles() const { return m_tiles; }
  const std::vector<MAHJONG_CHIP*>& GetSpecialCandidates() const { return m_specialCandidates; }
  const QEL::QS_VECTOR2& GetOrigin() const { return m_origin; }
  int GetPack() const { return m_pack; }
  int GetLevel() const { return m_level; }
  int GetHighestLayer() const { return m_highestLayer; }
  int GetPlannedMoves() const { return m_plannedMoves; }
  int GetSpecialCount() const { return m_specialCount; }
  const SUIT_FLAGS& GetSuits() const { return m_suits; }
  TASK_TYPE GetTaskType(int n) const { return m_taskType[n & 1]; }
  int GetTaskValue(int n) const { return m_taskValue[n & 1]; }
  bool GetIsGameRunning() const { return m_gameRunning; }
  bool GetIsEditor() const { return m_editor; }
  MAHJONG_CHIP* GetHoveredTile() const { return m_hovered; }
  MAHJONG_CHIP* GetSelectedTile() const { return m_selected; }
  void SetHoveredTile(MAHJONG_CHIP* tile) { m_hovered = tile; }
  void SetSelectedTile(MAHJONG_CHIP* tile) { m_selected = tile; }
  void SetHintTiles(MAHJONG_CHIP* a, MAHJONG_CHIP* b) { m_hint[0] = a, m_hint[1] = b; }
  MAHJONG_CHIP* GetHintTile(int n) const { return m_hint[n & 1]; }
  void AddRobot(QEL::QC_BASE* robot);
  QEL::QC_SPRITE* GetFaceSprite() const { return m_face; }
  QEL::QC_SPRITE* GetBodySprite() const { return m_body; }
  QEL::QC_SPRITE* GetBonusBodySprite() const { return m_bonusBody; }
  QEL::QC_SPRITE* GetSpecialBodySprite() const { return m_specialBody; }
  QEL::QC_SPRITE* GetShadowSprite() const { return m_shadow; }

  // Minimum distance in pixels between the two tiles of a dealt pair, from the level file.
  static int build_path_tiles_distance;

 private:
  void InitPointers();
  // Lets go of every tile: robots first (shakes hold a tile's x), then every pointer into the list.
  void DeleteTiles();
  static QEL::QS_VECTOR2 fScreenSize();

  bool m_editor = false;
  int m_highestLayer = 0;
  int m_editorLayer = 0;
  std::vector<MAHJONG_CHIP*> m_specialCandidates;
  PLAYER_PROFILE* m_profile = nullptr;
  // Sprites built from the tile set (owned).
  QEL::QC_SPRITE* m_shadow = nullptr;
  QEL::QC_SPRITE* m_pauseOverlay = nullptr;
  QEL::QC_SPRITE* m_selectionFrame = nullptr;
  QEL::QC_SPRITE* m_body = nullptr;
  QEL::QC_SPRITE* m_bonusBody = nullptr;
  QEL::QC_SPRITE* m_specialBody = nullptr;
  QEL::QC_SPRITE* m_face = nullptr;
  QEL::QC_SPRITE* m_blockedShade = nullptr;
  QEL::QC_SPRITE* m_editorFreeCell = nullptr;
  QEL::QC_SPRITE* m_editorEmptyCell = nullptr;
  int m_targetMoves = 10;
  int m_plannedMoves = 0;
  SUIT_FLAGS m_suits{};
  float m_decayTimer = 0;
  MAHJONG_CHIP* m_hovered = nullptr;
  MAHJONG_CHIP* m_selected = nullptr;
  MAHJONG_CHIP* m_hint[2] = {nullptr, nullptr};
  bool m_gameRunning = true;
  std::vector<QEL::QC_BASE*> m_robots;
  std::vector<MAHJONG_CHIP*> m_tiles;
  QEL::QS_VECTOR2 m_origin;
  float m_elapsed = 0;
  std::string m_timeText = "00:00";
  int m_movesMade = 0;
  int m_bestMultiplier = 0;
  TASK_TYPE m_taskType[2] = {TASK_NONE, TASK_NONE};
  int m_taskValue[2] = {0, 0};
  int m_pack = 0;
  int m_level = 0;
  int m_multiplierProgress = 0;
  int m_availableMoves = 0;
  bool m_shuffleUsable = false;
  int m_specialCount = 0;
  bool m_darkenKey = false;
  bool m_shufflePending = false;
  bool m_oneTileMode = false;
  bool m_revealRunning = false;
  bool m_revealShown = false;
  std::string m_loadError;
  DEAL_STATUS m_dealStatus = DEAL_STATUS::DEALT;
  std::vector<MAHJONG_CHIP*> m_lastDealOrder;
  bool m_lastDealBySearch = false;
};
