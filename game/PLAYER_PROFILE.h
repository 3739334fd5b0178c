#pragma once
// One player's progress and settings, kept as one "player" element of the shared profile file
// "player.xml" beside the other players and the file's pack and rank tables.
//
// No player is ever lost through this class: saves are atomic (SAFE_FILE); a file that exists but
// cannot be read or parsed is never overwritten but kept aside and replaced by the template; a save
// never goes to an empty path; a new player never replaces an existing player of the same name.
// Values read from the file are brought into their ranges, so nothing read can index, divide or
// loop out of bounds.
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

class PLAYER_PROFILE {
 public:
  struct Bonus {
    Bonus(int id_, int impr_) : id(id_), impr(impr_) {}
    int id = 0;
    int recover = 0;   // matched pairs that charge the bonus fully
    int progress = 0;  // pairs counted so far toward the charge
    int impr = 0;
    int set = 0;       // non-zero: charged in full at a level's start and by a pair of bonus tiles
    // How far the bonus is charged, 0 to 1; a bonus that needs no pairs is always charged.
    float fCharge() const;
  };
  struct Ability {
    Ability(int id_, int impr_, int set_) : id(id_), impr(impr_), set(set_) {}
    int id = 0;
    int impr = 0;
    int set = 0;
  };
  struct LevelInfo {
    int pack = 0;
    int level = 0;
    int64_t MaxScore = 0;
  };

  static constexpr int PACKS = 6;
  static constexpr int LEVELS_PER_PACK = 20;
  static constexpr int SLOTS = 3;
  static constexpr int BONUS_SHUFFLE = 2;      // the board acts on it (re-deal)
  static constexpr int ABILITY_DARKENING = 3;  // blocked tiles drawn darker

  enum SAVE_RESULT : int {
    SAVE_DONE = 1,
    SAVE_NO_PATH = -1,         // neither a path nor xml_path: nothing written
    SAVE_NAME_TAKEN = -2,      // a new player whose name another player of the file has: nothing written
    SAVE_FILE_KEPT_ASIDE = -3, // the file could not be read: kept aside, the template put in its place,
                               // this player not written (a later save writes it into the fresh file)
    SAVE_WRITE_FAILED = -4,    // the file stays as it was
  };

  // What a profile file holds.
  enum FILE_STATE : int { FILE_READ, FILE_MISSING, FILE_UNREADABLE, FILE_NOT_A_FILE };

  std::wstring name;
  std::string xml_path;  // the file this profile was loaded from or saved to
  int totalscore = 0;
  int money = 0;
  float XP = 0.0f;
  int rank = 0;
  int totaltilesremoved = 0;
  int totalbonusused = 0;
  int ability_slots = 1;
  int bonus_slots = 1;
  int lastpack = 1;
  int lastlevel = 1;
  float sound_volume = 0.5f;
  float music_volume = 0.5f;
  bool custom_cursor = true;
  bool full_screen = true;
  bool seen_start_comics = false;
  bool seen_end_comics = false;
  bool tutorial_show = true;
  bool show_shop_msg = true;
  bool DoTilesShadowing = false;
  std::string tileset = "2";
  std::vector<Bonus> bonuses;
  std::vector<Ability> abilities;
  int bonus_in_slot[SLOTS] = {0, 0, 0};
  int ability_in_slot[SLOTS] = {0, 0, 0};
  int packs[PACKS] = {0, 0, 0, 0, 0, 0};
  std::vector<int> trophies;
  int levels[PACKS][LEVELS_PER_PACK];
  std::vector<LevelInfo> levels_info;
  int sessionscount = 0;
  // The text of "default_player.xml", set by the owner: what an unreadable or missing file is
  // replaced by. Without it a missing file gets this player only.
  std::string template_xml;

  // Loads the named player from the file at `path`; an empty name takes the file's last player.
  PLAYER_PROFILE(const std::string& path, const std::wstring& player_name);

  // Fills the profile from the file: the first player of that name, else the file's first player,
  // else a new player with an empty name. Never changes the file.
  void LoadFromXML(const std::wstring& player_name, const std::string& path);
  // Writes this player into the file at `path`, or at xml_path when `path` is null; the other players
  // and the file's other elements stay. This player's element moves to the end of the file.
  SAVE_RESULT SaveToXML(const char* path);
  // Turns the profile into a new player of that name (xml_path and template_xml stay). Refused, with
  // the profile unchanged, when the file at xml_path already holds a player of that name.
  bool InitNewPlayer(const std::wstring& player_name);

  void CalculateRecoveryRates();
  void RechargeBonus();
  void IncrPair(int n);
  int64_t fGetMaxScore(int pack, int level) const;
  void fSetMaxScore(int pack, int level, int64_t score);
  int64_t fGetSummPack(int pack) const;

  // The first record of that id, null when there is none. Loading always leaves a shuffle bonus.
  Bonus* fGetBonus(int id);
  Ability* fGetAbility(int id);

  // The writers and reader of the player's children.
  void addBonus2XMLFile(pugi::xml_node player) const;
  void addAbility2XMLFile(pugi::xml_node player) const;
  void SaveLevelsInfoToXML(pugi::xml_node player) const;
  void LoadLevelsInfoFromXML(pugi::xml_node player);

  // The same steps on a document already in memory.
  void fLoadFromDocument(const pugi::xml_document& doc, const std::wstring& player_name);
  void fWriteToDocument(pugi::xml_document& doc) const;

  // Reads and parses a profile file. `doc` is emptied first and filled only for FILE_READ.
  static FILE_STATE fReadFile(const std::string& path, pugi::xml_document* doc);
  // The file's text as every save writes it: tab indentation, LF, UTF-8, `<?xml version="1.0"?>`.
  static std::string fDocumentText(const pugi::xml_document& doc);
  // Whether the file at `path` holds a player of that name.
  static bool fIsNameTaken(const std::string& path, const std::wstring& player_name);
  // For a file that exists but cannot be read or parsed: moves it aside under a new name and writes
  // `template_text` in its place (when it parses). Logs once what happened. Returns the name the
  // file was kept under, or an empty text when it could not be moved (the file then stays).
  static std::string fKeepAsideAndRestore(const std::string& path, const std::string& template_text);

  // What the player must be told about the profile file, held until the game takes it: a damaged
  // file kept aside (path: where it went), or a save that failed (path: the file not written; error:
  // the system's error number, which names the cause). A kept file outranks a failed save; a later
  // notice of the same rank replaces an earlier one.
  enum NOTICE_KIND : int { NOTICE_NONE, NOTICE_NOT_SAVED, NOTICE_KEPT_ASIDE };
  struct NOTICE {
    NOTICE_KIND kind = NOTICE_NONE;
    std::string path;
    int error = 0;
  };
  static void fNotify(NOTICE_KIND kind, const std::string& path, int error = 0);
  // The pending notice, cleared.
  static NOTICE fTakeNotice();

 private:
  void fResetToNewPlayer(const std::wstring& player_name);
  void fEnsureShuffleBonus();

  bool m_unsaved_new = false;  // made by InitNewPlayer and not in the file yet
};
