#pragma once
// The one game object: every screen's widgets and sprites, the open level's board, the current player's
// profile, the message boxes, the fonts and the texts, and the screen state machine. The entry file makes
// it once and calls fUpdate and fRender once per update and frame; everything else of the game runs
// inside those two calls. It is never destroyed.
//
// The class is one, its methods are spread over files by screen group:
//   MAHJONG_GAME_MANAGER.cpp           core: construction, per-frame dispatch, overlays, focus, menu callbacks
//   MAHJONG_GAME_MANAGER_SCREENS.cpp   screen changes (SwitchTonewGameState)
//   MAHJONG_GAME_MANAGER_LOADING.cpp   staged loading, menu reload, full-screen quads, effect parameters
//   MAHJONG_GAME_MANAGER_SETTINGS.cpp  profile file at start-up, settings, new players
//   MAHJONG_GAME_MANAGER_CHEATS.cpp    developer keys and the overlay drawn after every screen
//   MAHJONG_GAME_MANAGER_TEXTS.cpp     texts, name maps and credits from "strings.xml"; text patterns
//   MAHJONG_GAME_MANAGER_FONTS.cpp     the three game fonts
//   MAHJONG_GAME_MANAGER_LEVEL.cpp     level play                 _PANELS.cpp    start/end-level panels
//   MAHJONG_GAME_MANAGER_TUTORIAL.cpp  tutorial and hint          _TROPHIES.cpp  trophies and their screen
//   MAHJONG_GAME_MANAGER_COMICS.cpp    comics                     _TITLE.cpp     title screen, name box
//   MAHJONG_GAME_MANAGER_PLAYERS.cpp   player selection           _SIDEPANEL.cpp side panel, rank and XP
//   MAHJONG_GAME_MANAGER_PACKS.cpp     packs and level buttons    _OPTIONS.cpp   options panel
//   MAHJONG_GAME_MANAGER_HELP.cpp      help panel
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "_src/QVECTOR.h"
#include "game/BASE_MESSAGE_BOX.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/TWEEN_ROBOTS.h"

namespace QEL {
class QC_AUTOBUTTON5;
class QC_AUTOCHECKBOX5;
class QC_BOT_BLOB;
class QC_FONT;
class QC_GUI_LINEBOX;
class QC_LOCALIZATION_MANAGER;
class QC_SPRITE;
struct QS_RENDER_TARGET;
struct QS_TEXTURE;
struct QS_TRANSFORM3;
}  // namespace QEL
class QC_PARTICLE_SYSTEM_EX;  // the engine's emitter with sizes and accelerations, outside QEL
class MAHJONG_CHIP;
class PLAYER_PROFILE;
class QC_PARTICLE_SYSTEM_EX;  // the engine declares it outside QEL
class SLIDER;
class TROPHY;

// The screens: the manager's current and next state.
enum GAME_STATE : int32_t {
  GAME_STATE_LEVEL = 0,          // a level in play (board, HUD, tutorial overlay)
  GAME_STATE_START_COMICS = 1,   // before the first pack
  GAME_STATE_END_COMICS = 2,     // after the last level
  GAME_STATE_BOARD_ONLY = 3,     // the board updated and not drawn; nothing enters it
  GAME_STATE_TITLE = 4,
  GAME_STATE_SELECT_PLAYER = 5,  // drawn over the title screen
  GAME_STATE_PACKS = 6,          // with the side panel
  GAME_STATE_TROPHIES = 7,       // with the side panel
  GAME_STATE_NONE = 8,           // no screen; nothing enters it
  GAME_STATE_START_LEVEL = 9,    // start-level panel over the board
  GAME_STATE_END_LEVEL = 10,     // end-level panel over the board
  GAME_STATE_LEVEL_BUTTONS = 11, // level buttons of the current pack with the side panel
};

// What the title screen's update (and so fUpdate) returns when quitting is confirmed.
constexpr int32_t QUIT_CONFIRMED = -108;

// What a message box asks, set in BASE_MESSAGE_BOX::purpose when it is shown: answers are routed by it,
// never by the box's text (two texts may be equal, or both "etwas").
enum MSGBOX_PURPOSE : int {
  MSGBOX_PURPOSE_NONE = 0,
  MSGBOX_PURPOSE_RESTART_LEVEL,      // "restartlevel"
  MSGBOX_PURPOSE_LEAVE_LEVEL,        // "want2quit" during a level
  MSGBOX_PURPOSE_LEVEL_FAIL,         // "level_fail"
  MSGBOX_PURPOSE_NO_MOVES_BUT_BONUS, // "no_moves_but_bonus"
  MSGBOX_PURPOSE_SKIP_TUTORIAL,      // the tutorial's skip question
  MSGBOX_PURPOSE_QUIT_GAME,          // "want2quit" on the title screen
  MSGBOX_PURPOSE_NEW_PLAYER,         // the name box
  MSGBOX_PURPOSE_DELETE_PLAYER,      // "deleteplayer"
  MSGBOX_PURPOSE_LOCKED_PACK,        // "rank2low" / "lastlevelpack"
  MSGBOX_PURPOSE_TROPHY,             // the trophy box
  MSGBOX_PURPOSE_PROFILE_NOTICE,     // "profile_kept" / "profile_not_saved"
};

// Timings of panels, fades and board animations in seconds (declared with the configuration).
extern float _fade_in_out_time;
extern float _show_level_time;
extern float _hide_level_time;

class MAHJONG_GAME_MANAGER {
 public:
  // ---- records of the screens
  // One line of the credits page: which key form gave it (1 plain, 2 "_b", 3 "_company") and its text.
  struct CREDITS_LINE {
    int32_t style = 0;
    std::wstring lineText;
  };
  // One entry of player selection: the player's name and its delete button.
  struct PLAYER_NAME {
    std::wstring name;
    QEL::QC_AUTOBUTTON5* del = nullptr;
  };
  // One pack button of the packs screen.
  struct PACK_BTN {
    PACK_BTN();
    ~PACK_BTN();
    QEL::QC_AUTOBUTTON5* button = nullptr;
    QEL::QC_SPRITE* background = nullptr;
    std::wstring displayName;
    std::wstring rankTitle;
    int32_t xpThreshold = 0;  // "xp" of the rank the pack needs
    int32_t price = 0;
    int32_t avgStars = 0;
    bool lockBreak = false;
    bool btnFlash = false;
    std::string rankKey;  // the English title of that rank: locked-pack messages compare these
  };
  // The new-player name box: a message box with a one-line text entry.
  class SELECT_PLAYER_MSG_BOX : public BASE_MESSAGE_BOX {
   public:
    SELECT_PLAYER_MSG_BOX();
    ~SELECT_PLAYER_MSG_BOX() override;
    void SetPos(float x, float y) override;
    void fUpdate();
    bool Render(QEL::QC_FONT* font, const std::wstring& extra);
    bool name_entry = false;  // the box takes a name (else it is a plain question)
    bool name_error = false;  // the extra line is shown
    QEL::QC_GUI_LINEBOX* line_box = nullptr;
  };

  MAHJONG_GAME_MANAGER();
  // Never destroyed in the game; tests make and drop managers, which then leak what the screens made.
  ~MAHJONG_GAME_MANAGER() = default;
  MAHJONG_GAME_MANAGER(const MAHJONG_GAME_MANAGER&) = delete;
  MAHJONG_GAME_MANAGER& operator=(const MAHJONG_GAME_MANAGER&) = delete;

  // ---- core (MAHJONG_GAME_MANAGER.cpp)
  void InitPointer();
  QEL::QC_LOCALIZATION_MANAGER* getLocManager() const { return loc_table; }
  // One update of the whole game: 0, or QUIT_CONFIRMED from the title screen.
  int32_t fUpdate();
  void fRender();
  int32_t fKeyDown(uint32_t key);
  int32_t fKeyUp(uint32_t key);
  int32_t fMouseMove();
  void fMahjongFocusGet();
  void fMahjongFocusLost();
  // The in-game menu's four callbacks.
  void fEventShowOptions();
  void fEventShowHelp();
  void fEventRestartLevel();
  void fEventExitToMainMenu();
  // The game's resolution (1024 x 768 before the shell exists).
  static QEL::QS_POINT ScreenSize();
  // The room picture of a pack ("Lotus_room.jpg" for a number outside 1..6).
  static const char* RoomPicture(int32_t pack);

  // ---- screen changes (_SCREENS.cpp)
  void SwitchTonewGameState();
  // The entry actions of the level buttons (state 11), coming from `from`.
  void EnterLevelButtons(int32_t from, QEL::QS_POINT size);

  // ---- staged loading (_LOADING.cpp)
  // Runs the work of `stage` and moves it on: 0, 10, 20, 30 (with 40), 50 ... 90, then 100.
  void Initialize(int32_t& stage);
  void LoadMenus();
  void UnloadMenus();
  // The menus' pictures no screen of a level shows (the title's and the menus' backdrops, the level
  // thumbnails), given back while a level is played; LoadMenus reads them again.
  void GiveBackMenuPictures();
  void LoadFadeQuads();
  void SetUpEffects();

  // ---- settings and players (_SETTINGS.cpp)
  void CheckPlayer();
  void SetUpSettings();
  // Whether the profile asks for the game's cursor and its picture can be drawn.
  bool CustomCursorDrawn() const;
  void AddNewPlayer(const std::wstring& name);

  // ---- developer keys and overlay (_CHEATS.cpp)
  void CheckCheats();
  void fPostRender();

  // ---- level editor entry (_EDITOR.cpp)
  // Developer mode only: G (free in both developer-key tables) released on the settled level buttons or
  // in a level in play opens the level editor on a board of its own (from a level, with that level's
  // file loaded); released again in the editor, with no text box typing, it closes the editor and
  // brings back the screen and the board it came from. True when it did either.
  bool CheckEditorKey();
  // The editor's board is the current one.
  bool IsEditorOpen() const;

  // ---- texts (_TEXTS.cpp) and fonts (_FONTS.cpp)
  void LoadStrings();
  void LoadFonts();
  // A stored text used as a pattern: formatted only when its conversions are exactly one %s (or one %i
  // or %d for the number); otherwise it comes back as it stands. %% counts as a plain sign.
  static std::wstring FormatText(const std::wstring& pattern, const std::wstring& value);
  static std::wstring FormatText(const std::wstring& pattern, int64_t value);

  // ---- level play (_LEVEL.cpp)
  void UpdateGame();
  // Draws the board of states 0, 9 and 10 over the room and its shade, which the core draws: the board,
  // the hint when `hint` and the board holds one, the tutorial mask while the tutorial runs (states 0 and
  // 9 only), the HUD when `hud`. The end-level panel is drawn by the core after it.
  void RenderLevel(bool hint, bool hud);
  // Developer key L: points added to the HUD's level score.
  void AddLevelScore(int32_t points);
  // The board's automatic hint interval (0: no hint frame needed).
  float BoardHintInterval() const;
  // The board's pause fade on focus changes in state 0.
  void PauseLevel(bool pause);
  // Where the HUD stands when state 9 is entered (the HUD's offset; 300 when it is made).
  float GetHudOffset() const;

  // ---- start and end-level panels (_PANELS.cpp)
  void LoadStartLevelScreen();
  void UpdateStartLevelScreen();
  void RenderStartLevelScreen();
  void LevelComplete();
  void UpdateEndLevelScreen();
  void RenderEndLevelScreen();

  // ---- tutorial and hint (_TUTORIAL.cpp)
  void LoadTutorial();
  void NextTutMessage();
  void HideTut();
  void UpdateTutorial(bool pair_removed);
  void RenderTutorial();
  void UpdateTip();
  void RenderTip();
  // How much of the board the pause dim leaves to see: 1 in play, 0 under the full dim.
  float BoardShown() const;

  // ---- what went wrong with the profile file (_SETTINGS.cpp)
  // Tells the player of a kept-aside profile file or a failed save in an OK box over whatever screen,
  // once no other box waits; true while that box holds the update.
  bool UpdateProfileNotice();
  bool profile_notice_open = false;
  bool profile_save_failure_told = false;  // a failed save is told once a run; later ones only logged

  // ---- trophies and the trophies screen (_TROPHIES.cpp)
  // The code CheckTrophies takes when the player's experience has changed.
  static constexpr int32_t TROPHY_EVENT_XP_CHANGED = 47;
  void LoadTrophies();
  bool CheckTrophies(int32_t code);
  bool CheckTrophiesReal(int32_t code);
  bool HaveTrophy(int32_t id) const;
  void ShowTrophyMSG(int32_t id);
  double GetTrophyPercent(int32_t id) const;
  void UpdateTrophies();
  void RenderTrophies();

  // ---- comics (_COMICS.cpp)
  void LoadStartComics();
  void UpdateStartComics();
  void RenderStartComics();
  void LoadEndComics();
  void UpdateEndComics();
  void RenderEndComics();
  void fComicsScreen_Load_Particles();
  void fComicsScreen_Update_Particles();
  void fComicsScreen_Render_Particles();
  // The "next" button of both comics, which the end-level panel shares: made on first use and kept.
  QEL::QC_AUTOBUTTON5* ComicsNextButton();
  // Deletes the start comics' pictures and gives their images back.
  void DropStartComicsPictures();

  // ---- title screen and name box (_TITLE.cpp)
  void LoadTitleScreen();
  void fTitleScreen_Load_Particles();
  void fTitleScreen_Update_Particles();
  void fTitleScreen_Render_Particles();
  int32_t UpdateTitleScreen();
  void RenderTitleScreen();

  // ---- player selection (_PLAYERS.cpp)
  void LoadSelectPlayerScreeen();
  void UpdateSelectPlayer();
  void RenderSelectPlayer();

  // ---- side panel, rank and experience (_SIDEPANEL.cpp)
  void LoadLeftPanel();
  int32_t UpdateLeftPanel();
  void RenderLeftPanel();
  void UnSelectBtns();
  void SelectBtn(QEL::QC_AUTOBUTTON5* button);
  void CheckRankAndXP(bool announce);
  void GlowPack(int32_t n);
  void GlowLevel(int32_t n);

  // ---- packs and level buttons (_PACKS.cpp)
  void LoadPacks();
  void UpdatePacks();
  void RenderPacks();
  void LoadLevelBtnsBacks();
  void UpdatePack(int32_t pack);
  void RenderPack();

  // ---- options panel (_OPTIONS.cpp)
  void LoadOptionsPanel();
  void UpdateOptions();
  void RenderOptions();
  void fOptions_SetCurrentTileset(int32_t index);

  // ---- help panel (_HELP.cpp)
  void LoadHelpPanel();
  void UpdateHelpPanel();
  void RenderHelpPanel();

  // ================================================================ fields
  std::string profile_path;  // <application data>/<company>/<documents folder>/player.xml
  QEL::QC_LOCALIZATION_MANAGER* loc_table = nullptr;  // null when "strings.xml" was missing
  QEL::QC_SPRITE* cursor_sprite = nullptr;            // "Cursor.png", top-left hot spot
  bool hud_visible = true;
  int32_t pack = 1;   // 1..6
  int32_t level = 1;  // 1..20
  QEL::QS_VECTOR2 title_text_pos;
  bool options_open = false;
  QEL::QC_SPRITE* menu_background = nullptr;  // "screen_back.jpg"
  QEL::QC_SPRITE* room_background = nullptr;  // the current pack's room
  QEL::QC_SPRITE* panel_backdrop = nullptr;   // "Dark_back.png" behind the options and level panels
  QEL::QC_SPRITE* room_shade = nullptr;       // "Dark_back.png" over the room in states 0, 9, 10
  QEL::QC_SPRITE* bar_pattern = nullptr;      // "pazz.png", tiled border bars in full screen
  QEL::QC_SPRITE* bar_stripe = nullptr;       // "golden_stripe.png"
  bool bars_left_right = false;
  bool bars_top_bottom = false;
  SLIDE_ROBOT panel_slide;  // options, help, title button panel, side panel
  SLIDE_ROBOT page_slide;   // level-button page, pack buttons, trophies shelf, HUD
  SLIDE_ROBOT hud_slide;    // start-level panel: -300 to 0 and back
  FADE_IN_OUT_ROBOT screen_fade;

  // Display names by English rank title and pack name.
  std::map<std::string, std::wstring> rankNames;
  std::map<std::string, std::wstring> packNames;

  // The texts, each named by its key ("etwas" for a key the strings file lacks, empty without the file).
  std::wstring page, welcome, players, quit, changeplscr, want2quit, deleteplayer, typenewplname, plexists,
      restartlevel, options, store, trophies, career, sound, music, fullscr, customcursor, fronts, credits,
      rank2low, notmoney;
  std::wstring buypack, help, level_start, level_end, pleaseclickanywhere, start_comics_text, end_comics_text,
      end_comics_player_name, level_fail, no_moves_but_bonus, store_name, trophies_name, lastlevelpack,
      task_money, task_moves, task_time, task_special, endlvl_best_score, endlvl_current_score, endlvl_score,
      endlvl_score_total, resources_warning;

  std::vector<std::wstring> tutorial_texts;
  std::wstring skip_tutorial_text;
  std::vector<CREDITS_LINE> creditsList;

  // Tutorial and hint.
  QEL::QC_AUTOBUTTON5* tutorial_skip_button = nullptr;  // "DeleteButton_smoll.png"
  FADE_IN_OUT_ROBOT tip_fade;
  PTR_ROBOT<float> tutorial_slide;  // moves tutorial_mask_pos.y
  bool tutorial_active = false;
  bool tutorial_hold = false;  // while set NextTutMessage shows nothing further
  int32_t tutorial_step = 0;
  QEL::QS_VECTOR2 tutorial_mask_pos;
  QEL::QC_SPRITE* tutorial_mask = nullptr;   // "black_mask.png"
  QEL::QC_SPRITE* tutorial_arrow = nullptr;  // "arrow_tutorial.png"
  std::vector<QEL::QS_VECTOR2> arrow_points;
  QEL::QC_SPRITE* hint_frame = nullptr;  // "board.png"
  std::vector<QEL::QS_VECTOR2> frame_points;

  // Credits page of the options panel.
  bool credits_open = false;
  QEL::QC_SPRITE* credits_back = nullptr;          // "Credits_back.png"
  QEL::QC_AUTOBUTTON5* credits_ok_button = nullptr;

  // Comics.
  QEL::QS_RENDER_TARGET* comics_text_target = nullptr;
  QEL::QC_SPRITE* comics_text_sprite = nullptr;
  QEL::QC_SPRITE* comic_pictures[3] = {nullptr, nullptr, nullptr};
  int32_t comics_page = 1;
  QEL::QS_TEXTURE* comics_second_picture = nullptr;  // "Comic1-2.jpg"
  QEL::QC_SPRITE* screen_mask = nullptr;             // full-screen "black_mask.png"
  std::vector<QC_PARTICLE_SYSTEM_EX*> comics_particles;

  // Title screen.
  std::vector<QC_PARTICLE_SYSTEM_EX*> title_particles;
  QEL::QC_SPRITE* title_background = nullptr;    // "title_screen.jpg"
  QEL::QC_SPRITE* title_button_panel = nullptr;  // "TitleScreenButtun_back.png"
  QEL::QC_SPRITE* title_logo = nullptr;          // "logo.png"
  QEL::QS_POINT welcome_offset;
  std::wstring legal_text;
  QEL::QS_POINT legal_pos;
  QEL::QC_AUTOBUTTON5* title_play_button = nullptr;
  QEL::QC_AUTOBUTTON5* title_quit_button = nullptr;
  QEL::QC_AUTOBUTTON5* title_players_button = nullptr;

  // Player selection.
  bool players_reload = false;
  std::wstring entered_name;  // the name last typed or chosen
  SELECT_PLAYER_MSG_BOX* name_box = nullptr;
  QEL::QC_SPRITE* players_back = nullptr;
  QEL::QC_SPRITE* players_highlight = nullptr;
  std::vector<PLAYER_NAME> players_list;
  QEL::QC_AUTOBUTTON5* players_add_button = nullptr;
  QEL::QC_AUTOBUTTON5* players_ok_button = nullptr;

  // Start-level panel.
  bool start_panel_shown = false;
  int32_t next_state = GAME_STATE_TITLE;
  QEL::QC_SPRITE* start_panel_back = nullptr;  // "FinishPanel_back.png"
  std::map<std::wstring, TASK_TYPE> task_lines;
  QEL::QC_SPRITE* time_icon = nullptr;
  QEL::QC_SPRITE* step_icon = nullptr;
  QEL::QC_SPRITE* special_icon = nullptr;
  QEL::QC_SPRITE* money_icon = nullptr;
  QEL::QC_AUTOBUTTON5* play_button = nullptr;  // "Ok_middle.png", reused by the end-level panel

  // End-level panel.
  float blob_duration = 0, blob_amplitude = 0, blob_frequency = 0, blob_decay = 0, blob_delay = 0;
  int32_t stars_reached = 0;
  QEL::QS_TRANSFORM3* star_nodes[3] = {nullptr, nullptr, nullptr};
  bool task1_done = false;
  bool task2_done = false;
  QEL::QC_BOT_BLOB* star_blob = nullptr;
  QEL::QC_SPRITE* end_panel_back = nullptr;
  int32_t level_specials = 0;
  QEL::QC_AUTOBUTTON5* end_ok_button = nullptr;
  QEL::QC_AUTOBUTTON5* comics_next_button = nullptr;  // "nextbtn.png"
  int64_t best_score = 0;
  int64_t current_score = 0;

  // Side panel.
  QEL::QC_SPRITE* left_panel_back = nullptr;
  QEL::QC_SPRITE* left_panel_marker = nullptr;  // "Glow.png" under the selected button
  QEL::QC_SPRITE* money_box = nullptr;
  QEL::QC_SPRITE* xp_box = nullptr;
  QEL::QC_SPRITE* xp_bar = nullptr;
  QEL::QC_SPRITE* xp_bar_back = nullptr;
  QEL::QC_SPRITE* rank_sprite = nullptr;
  QEL::QC_SPRITE* left_panel_extra = nullptr;
  QEL::QC_SPRITE* left_panel_strip = nullptr;  // "MainMenu_ButtonBack.png"
  QEL::QC_SPRITE* left_panel_top = nullptr;    // "MainMenu_UpLayer.png"
  std::wstring rank_display_name;  // the player's rank in the player's language
  std::string rank_key;            // its English title, as the profile file's "ranks" names it
  bool rank_flash = false;
  bool left_panel_flag = false;
  float flashrank_scale = 0;
  float flashrank_timer = 0;
  float flashrank_duration = 0;
  int32_t next_rank_xp = 0;
  QEL::QC_AUTOBUTTON5* career_button = nullptr;
  QEL::QC_AUTOBUTTON5* trophies_button = nullptr;
  QEL::QC_AUTOBUTTON5* options_button = nullptr;
  QEL::QC_AUTOBUTTON5* help_button = nullptr;
  QEL::QC_AUTOBUTTON5* back_button = nullptr;

  BASE_MESSAGE_BOX* general_box = nullptr;
  QEL::QS_TEXTURE* right_arrow_picture = nullptr;  // "RightPoint_smoll.png"
  QEL::QS_TEXTURE* left_arrow_picture = nullptr;   // "LeftPoint_smoll.png"
  int32_t shelf_offset_middle = 310;
  int32_t shelf_offset_top = 510;

  // Trophies.
  QEL::QC_FONT* big_font = nullptr;
  QEL::QC_AUTOBUTTON5* page_arrow = nullptr;  // shared with the level buttons
  SLIDE_ROBOT browse_slide;
  float browse_slide_time = 0;
  QEL::QC_SPRITE* trophies_shelf = nullptr;  // "shelf.png"
  TROPHY* trophy_cards[12] = {};
  int32_t trophies_page = 1;
  BASE_MESSAGE_BOX* trophy_box = nullptr;
  TROPHY* trophy_card = nullptr;
  float trophies_scale[2] = {0.5f, 0.5f};

  // Packs screen.
  FADE_IN_OUT_ROBOT glow_pulse;  // pack glow and level highlight
  QEL::QC_SPRITE* pack_glow = nullptr;
  std::vector<PACK_BTN*> pack_buttons;  // the six, in pack order
  QEL::QC_SPRITE* pack_lock = nullptr;
  QEL::QC_SPRITE* pack_lock_flash = nullptr;
  QEL::QC_SPRITE* pack_button_flash = nullptr;
  float flash_btn_scale = 0, flash_btn_time = 0, flash_btn_fade = 0;
  float flash_lock_scale = 0, flash_lock_time = 0, flash_lock_fade = 0;
  float flash_btn_timer = 0, flash_lock_timer = 0;
  int32_t flash_pack = 0;
  QEL::QC_SPRITE* rank_plate = nullptr;  // "Exp_back.png"
  QEL::QC_SPRITE* name_plate = nullptr;
  QEL::QC_SPRITE* money_back = nullptr;  // "Money_back.png"

  // Level buttons of a pack.
  QEL::QC_SPRITE* level_glow = nullptr;
  QEL::QC_SPRITE* level_flash = nullptr;
  float glow_timer = 0;
  float unblock_scale = 0, unblock_time = 0, unblock_fade = 0;
  float levels_browse_time = 0;  // "browse_screens_speed" levels
  std::vector<int32_t> levels_to_glow;  // 0-based level buttons newly opened
  QEL::QC_SPRITE* star_sprite = nullptr;  // "star_active_passive.png", 2 frames
  // Level 1's button rests here on page 1; page 2 lies this far right of page 1 on the strip, and comes
  // to rest where page 1 stood.
  static constexpr float LEVELS_FIRST_X = 390;
  static constexpr float LEVELS_PAGE_DISTANCE = 960;
  QEL::QC_AUTOBUTTON5* level_buttons[20] = {};
  QEL::QS_TEXTURE* level_pictures[20] = {};
  QEL::QC_SPRITE* level_thumbs[20] = {};  // drawn on level_pictures
  QEL::QC_AUTOBUTTON5* level_page_arrow = nullptr;
  int32_t level_page = 1;
  SLIDE_ROBOT level_page_slide;  // turns the level-button pages
  std::wstring level_page_caption;

  QEL::QC_FONT* regular_font = nullptr;
  QEL::QC_FONT* bold_font = nullptr;
  QEL::QC_FONT* stroke_font = nullptr;

  // Help panel.
  std::vector<std::wstring> help_texts;
  std::wstring help_header;
  std::vector<QEL::QC_SPRITE*> help_pictures;
  int32_t help_page = 1;
  bool help_open = false;
  QEL::QC_SPRITE* help_panel = nullptr;
  QEL::QC_AUTOBUTTON5* help_ok_button = nullptr;
  QEL::QC_AUTOBUTTON5* help_next_button = nullptr;
  QEL::QC_AUTOBUTTON5* help_prev_button = nullptr;
  std::vector<MAHJONG_CHIP*> help_chips;

  // Options panel.
  QEL::QC_SPRITE* options_panel = nullptr;
  QEL::QC_AUTOBUTTON5* options_ok_button = nullptr;
  QEL::QC_AUTOBUTTON5* options_credits_button = nullptr;
  QEL::QC_AUTOCHECKBOX5* fullscreen_checkbox = nullptr;
  QEL::QC_AUTOCHECKBOX5* cursor_checkbox = nullptr;
  SLIDER* sound_slider = nullptr;
  SLIDER* music_slider = nullptr;
  std::vector<QEL::QC_SPRITE*> tileset_previews;
  QEL::QC_AUTOBUTTON5* tileset_left_button = nullptr;
  QEL::QC_AUTOBUTTON5* tileset_right_button = nullptr;
  bool tileset_swap_pending = false;
  int32_t current_tileset = 0;

  int32_t game_state = GAME_STATE_TITLE;
  MAHJONG_LAYOUT* board = nullptr;  // the open level; null outside one
  // While the level editor is open `board` is the editor's own board; what it stood in for waits here.
  MAHJONG_LAYOUT* editor_return_board = nullptr;
  int32_t editor_return_state = GAME_STATE_LEVEL;
  bool editor_return_tutorial = false;

  // Money and experience after a level. The profile always holds the real values (so nothing is lost
  // when the game closes during the count); shown_money and shown_xp are what the side panel shows
  // while `counting`: they start at the values before the level and count up to the profile's.
  bool counting = false;
  float count_delay = 0;       // "increment_money_and_xp" effect_delay
  float count_delay_timer = 0;
  float count_step_delay = 0;  // incr_delay
  float count_step_timer = 0;
  int32_t count_step = 0;      // increment, cut toward zero
  int32_t shown_money = 0;
  int32_t shown_xp = 0;

  PLAYER_PROFILE* profile = nullptr;  // the current player; set from loading stage 10 on
};

// The one manager, made by the entry file's start-up handler.
extern MAHJONG_GAME_MANAGER* _ptr_manager;
