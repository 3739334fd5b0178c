#pragma once
// The board of one level: its tiles and layers, the free rule, the draw order, the level file, the tile
// set, the deal, and the life cycle from construction to a restart. Play (MAHJONG_LAYOUT_PLAY.cpp),
// the level goal, hints and shuffle (_GOAL), the presentation (_RENDER) and the show, hide and drop
// animations (_SHOW) live in files of their own; the HUD is GAME_MENU.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "_src/QVECTOR.h"
#include "_src/VORTAN.h"
#include "game/DEAL_BUILDER.h"
#include "game/TWEEN_ROBOTS.h"

class GAME_MENU;
class EDITOR_MENU;
namespace QEL {
class QC_FONT;
class QS_EVENT;
}  // namespace QEL

// Alpha of the hover highlight ("alpha_additive" of "fx_params.xml").
extern int _additive_transparency;

class MAHJONG_CHIP;
class PLAYER_PROFILE;
namespace QEL {
class QC_SPRITE;
class QC_BASE;
struct QS_TEXTURE;
}  // namespace QEL
namespace pugi {
class xml_document;
class xml_node;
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
  // The same from a parsed document; `name` gives the pack number. With `unfinishedToo` a level still being
  // built (odd tile count, fewer special tiles than asked for) is read too: the level editor's load.
  bool LoadFromDocument(const pugi::xml_document& document, const std::string& name, bool unfinishedToo = false);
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

  // --- play loop: one update, 0 or a LAYOUT_EVENT
  int fUpdate();
  void UpdateTimers();
  int UpdateCheats();
  void ReadBalanceSetups();

  // --- level goal, hints and shuffle
  bool LevelComplete();
  void CalcSpecsLeft();
  void OnLevelCompleteEvent();
  int CalcAvailableMoves();
  void FindTipChips();
  void Action();
  bool PlayerBonus(int id);
  void TossChips();
  int CalcAvailableBonuses();
  void ShowSpecial();
  void RemoveAllClickable();
  void fSetupTipesofTiles();

  // --- presentation
  void SetUpEffects();
  // A null font leaves out the points and the prompt; with a font the icon must be given too.
  void fRender(QEL::QC_FONT* font, QEL::QC_SPRITE* pointsIcon);
  void fRenderGUI(QEL::QC_FONT* font);
  void UpdateEffects();
  void DarkenTiles(bool on);
  void fStartPauseFade(bool on);

  // --- show, hide and drop
  void StartShowLevel();
  void UpdateShowRobot();
  void BugCheckTilesInPlaceAfterShuffle();
  void StartHideRobot();
  // False while the hide animation runs.
  bool UpdateHideLvlRobot();
  void DropChipsOnLevelComplete();
  // The drop's event callback: the value is a tile's address, pointer-wide.
  static QEL::EVENT_VALUE EventStartKillTile(QEL::EVENT_VALUE tile);

  // --- robots
  void fUpdateBots();
  void fTwitchUnfreeTile(MAHJONG_CHIP* tile);
  size_t GetRobotCount() const { return m_robots.size(); }
  void fColorTile(MAHJONG_CHIP* tile);

  // --- level editor (game/MAHJONG_LAYOUT_EDITOR.cpp) ---------------------------------------------
  // One editing frame; runs only while the editor flag is set and a panel is given.
  void UpdateEditor();
  // The grid, the tiles up to the current layer with the preview tile, the panel and two numbers.
  void RenderEditor();
  // Adds a tile at `position` (relative to the grid origin) when it lies inside the grid, on the
  // half-tile lattice, and `type` is -3..42. True when a tile was added.
  bool fAddChip(const QEL::QS_VECTOR2& position, int layer, bool bonus, bool special, int type);
  // Moves every tile by `shift`, or none when any would end on or outside the grid's edges.
  void MoveAllChips(const QEL::QS_VECTOR2& shift);
  // Takes the panel (owned; replaces and frees an earlier one) and builds the editor's font. Sets the
  // editor flag: call after StartGame, which clears it.
  void SetEditorPanel(EDITOR_MENU* panel);
  EDITOR_MENU* GetEditorPanel() const;
  // The panel's save and load: "XML/levels/" + level name + ".xml" under the resource directory.
  bool EditorSave();
  bool EditorLoad();
  // Escape with changes not yet saved: the editor asks to be left as G leaves it, not the program.
  bool EditorAsksToLeave() const;
  // A typed level name that stays inside the levels folder.
  static bool fIsSafeLevelName(const std::string& name);
  static std::string fEditorLevelPath(const std::string& name);
  int GetEditorLayer() const { return m_editorLayer; }
  int GetTargetMoves() const { return m_targetMoves; }
  MAHJONG_CHIP* GetPreviewTile() const;
  QEL::QS_VECTOR2 GetLastEditedCell() const;
  int GetDragLayer() const;
  bool GetEditorBonus() const;
  bool GetEditorSpecial() const;
  int GetSelectedType() const;
  // --- end of the level editor's declarations ---------------------------------------------------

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

  GAME_MENU* GetHud() const { return m_hud; }
  const std::string& GetTimeText() const { return m_timeText; }
  float GetElapsed() const { return m_elapsed; }
  void SetElapsed(float seconds) { m_elapsed = seconds; }
  int GetMovesMade() const { return m_movesMade; }
  int GetMultiplierProgress() const { return m_multiplierProgress; }
  void SetMultiplierProgress(int progress) { m_multiplierProgress = progress; }
  int GetBestMultiplier() const { return m_bestMultiplier; }
  // Progress per multiplier step ("multi_incr_ap").
  int GetMultiplierStep() const { return m_multiplierStep; }
  // Whether extra task n (0 or 1) was met when the level was won, as the stars were booked.
  bool GetTaskMet(int n) const { return m_taskMet[n & 1]; }
  int GetAvailableMoves() const { return m_availableMoves; }
  void SetAvailableMoves(int moves) { m_availableMoves = moves; }
  bool GetShuffleUsable() const { return m_shuffleUsable; }
  bool GetShufflePending() const { return m_shufflePending; }
  void SetPairScoreFactor(int factor) { m_pairScoreFactor = factor; }
  void SetHintDelay(float seconds) { m_hintDelay = seconds; }
  float GetHintDelay() const { return m_hintDelay; }
  void SetDarkenKey(bool on) { m_darkenKey = on; }
  bool GetOneTileMode() const { return m_oneTileMode; }
  bool GetRevealRunning() const { return m_revealRunning; }
  bool GetRevealShown() const { return m_revealShown; }
  void SetPromptText(const std::wstring& text) { m_promptText = text; }
  bool GetIsShowRunning() const { return m_showSlide.isActive(); }
  bool GetIsHideRunning() const { return m_hideSlide.isActive(); }
  int GetEndLevelScore() const { return m_scoreEndLevel; }
  float GetFlightDuration() const { return m_flightPath.duration; }
  QEL::QC_SPRITE* GetSelectionFrame() const { return m_selectionFrame; }
  QEL::QC_SPRITE* GetBlockedShade() const { return m_blockedShade; }
  QEL::QC_SPRITE* GetPauseOverlay() const { return m_pauseOverlay; }

  // The amount a click during a show takes off the later layers' slides; shared by every board.
  static float show_speed_up_amount;

  // Minimum distance in pixels between the two tiles of a dealt pair, from the level file.
  static int build_path_tiles_distance;

 private:
  void InitPointers();
  // Deletes the robots and the events the drop made for them: both may hold a tile's address.
  void DeleteRobots();
  // Takes a tile out of the list and deletes it, clearing every pointer to it.
  void sForgetTile(MAHJONG_CHIP* tile);
  // The level file's "tile" elements under `tiles`, places in half tiles from the grid origin.
  void sWriteTiles(pugi::xml_node& tiles) const;
  // Written whole or not at all, tab-indented UTF-8.
  static bool sSaveDocument(const pugi::xml_document& document, const std::string& path);
  void sRemovePair(MAHJONG_CHIP* a, MAHJONG_CHIP* b);
  void sChargeShuffle();
  float sScreenHeight() const { return fScreenSize().y; }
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
  bool m_taskMet[2] = {false, false};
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
  GAME_MENU* m_hud = nullptr;
  std::vector<QEL::QS_EVENT*> m_events;  // owned; fired by the drop's sleep robots

  // --- level editor's fields (game/MAHJONG_LAYOUT_EDITOR.cpp): panel, preview tile, font, drag state
  struct EDITOR_STATE;
  struct EDITOR_STATE_DELETE {
    void operator()(EDITOR_STATE* state) const;
  };
  std::unique_ptr<EDITOR_STATE, EDITOR_STATE_DELETE> m_editorState;
  EDITOR_STATE& sEditor();
  void sEditorMouse(const QEL::QS_VECTOR2& cell, int cursorLayer);
  // The level as the editor holds it (tiles and panel fields), to tell unsaved changes.
  std::string sEditorSnapshot() const;
  // --- end of the level editor's fields

  // "balance.xml"
  int m_scoreOne = 0, m_scorePair = 0, m_scoreOneSpec = 0, m_scorePairSpec = 0;
  int m_scoreAllClickable = 0, m_scoreEndLevel = 0;
  int m_singleProgress = 0, m_pairProgress = 0, m_multiplierStep = 0, m_decayPeriod = 0;
  int m_xp[3] = {0, 0, 0};
  int m_pairScoreFactor = 1;
  float m_hintDelay = 0;
  float m_hintTimer = 0;

  // presentation ("fx_params.xml")
  FADE_IN_OUT_ROBOT m_fade;          // the blocked-tile shade and the pause overlay
  FADE_IN_OUT_ROBOT m_frameFade;     // the selection frame
  QUAD_BEZIER_ROBOT m_flightPath;
  float m_darkenTime = 0, m_highlightTime = 0, m_frameFadeTime = 0;
  float m_pointsFade = 0, m_pointsHold = 0;
  int m_pointsRise = 0;
  float m_showLayerDelay = 0, m_showSpeedUp = 0;
  int m_revealLayer = 0, m_revealTop = 0;
  uint8_t m_revealAlpha = 0;
  float m_revealTimer = 0, m_revealPauseTimer = 0;
  float m_hideStep = 0, m_showStep = 0, m_hidePause = 0, m_showPause = 0;
  std::wstring m_promptText;

  // show and hide
  SLIDE_ROBOT m_showSlide;
  SLIDE_ROBOT m_hideSlide;
  int m_showLayer = 0;
  size_t m_referenceTile = 0;
  float m_layerDelayTimer = 0;
  std::vector<MAHJONG_CHIP*> m_lastDealOrder;
  bool m_lastDealBySearch = false;
};
