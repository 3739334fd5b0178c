/*
 * Loads and saves one player's profile in an XML file that holds several "player" elements and a
 * "lastplayer" record. Loading picks the player by name, else the first player, else a fresh
 * profile. It reads each field through clamping helpers and then forces slot 0 and the shuffle
 * bonus. Saving rereads the file, replaces this player's element with a new one at the end, and
 * writes the whole text through SAFE_FILE; a missing file starts from template_xml and an
 * unreadable one is moved aside. Failures go to stderr and into one process-wide notice.
 * m_unsaved_new marks a profile not yet in the file, whose save refuses a name already present.
 */
#include "game/PLAYER_PROFILE.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include "_src/QSTRINGS.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/SAFE_FILE.h"
#include "platform/QFILEREAD.h"

using QEL::TOOLS::STRINGS::fUtf8ToWString;
using QEL::TOOLS::STRINGS::fWStringToUtf8;

namespace {

// These are written as each element's "name", indexed by id - 1; reading ignores them and goes by
// "id".
const char* const kBonusNames[] = {"allclickable", "tosschips", "deleteany", "showspec"};
const char* const kAbilityNames[] = {"startmult", "xpmult", "fadeunable", "tip"};
constexpr int kKinds = 4;  // bonus and ability ids are 1 to 4
// These are the improvement levels a new player starts with, indexed by id - 1.
constexpr int kNewBonusImpr[kKinds] = {0, 1, 0, 0};
constexpr int kNewAbilityImpr[kKinds] = {0, 0, 1, 0};

// ---- reading: the file's number rules ----

// Integers and decimal numbers are read as every game file reads them (MAHJONG_NUMBERS.h); the
// profile's clamp is the nearest value the field can hold.
int ReadInt(pugi::xml_node node, const char* attribute) { return fLeadingInt(node.attribute(attribute).value()); }

int ReadIntIn(pugi::xml_node node, const char* attribute, int low, int high) {
  return std::clamp(ReadInt(node, attribute), low, high);
}

double ReadDouble(pugi::xml_node node, const char* attribute) {
  const double value = fLeadingDecimal(node.attribute(attribute).value());
  // An infinite or not-a-number result becomes DBL_MAX carrying the value's sign bit, so later
  // clamps and casts only see finite numbers.
  return std::isfinite(value) ? value : std::copysign(DBL_MAX, value);
}

float ReadFloat(pugi::xml_node node, const char* attribute) {
  const float value = fLeadingDecimalFloat(node.attribute(attribute).value());
  return std::isfinite(value) ? value : std::copysign(FLT_MAX, value);
}

// A whole number written as an integer (and read by older writers through a float): any decimal
// number, truncated toward zero, within the signed 32-bit range; read exactly up to that range.
int ReadWhole(pugi::xml_node node, const char* attribute) {
  // Clamping as a double before the cast keeps the conversion in range. For example, "-2.7" reads
  // as -2 and "5e12" as 2147483647.
  double value = std::trunc(ReadDouble(node, attribute));
  return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                     static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Only the exact text "true" counts, so "True" or "1" reads as false.
bool ReadExactTrue(pugi::xml_node node, const char* attribute) {
  return std::strcmp(node.attribute(attribute).value(), "true") == 0;
}

bool ReadLooseTrue(pugi::xml_node node, const char* attribute) {
  // Only the first character is looked at, so "yes", "1" and "Tru" all read as true.
  char first = node.attribute(attribute).value()[0];
  return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

// Ids outside 1 to 4 name no bonus or ability: they read as 0, which nothing acts on.
int ReadId(pugi::xml_node node, const char* attribute) {
  int id = ReadInt(node, attribute);
  return id >= 1 && id <= kKinds ? id : 0;
}

// ---- writing ----

void WriteInt(pugi::xml_node node, const char* attribute, int64_t value) {
  // Taking int64_t lets the unsigned 32-bit MaxScore be written without wrapping.
  node.append_attribute(attribute).set_value(std::to_string(value).c_str());
}

// The shortest text that reads back as the same float (0.5, 1234567, 1e+20).
void WriteFloat(pugi::xml_node node, const char* attribute, float value) {
  char text[64];
  // One byte is held back so the terminator always fits after the shortest round-trip text.
  auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  node.append_attribute(attribute).set_value(text);
}

void WriteFlag(pugi::xml_node node, const char* attribute, bool value) {
  node.append_attribute(attribute).set_value(value ? "true" : "false");
}

std::string NumberedName(const char* prefix, int number) { return prefix + std::to_string(number); }

// Compares the UTF-8 bytes exactly and returns the first match, or a null node when there is none.
pugi::xml_node FindPlayer(const pugi::xml_document& doc, const std::string& utf8_name) {
  for (pugi::xml_node player : doc.children("player")) {
    if (utf8_name == player.attribute("name").value()) return player;
  }
  return {};
}

// The first record of that id, or null.
template <typename Records>
auto FirstWithId(Records& records, int id) -> decltype(&records.front()) {
  // The decltype return gives a const pointer for const containers and a mutable one otherwise.
  auto found = std::find_if(records.begin(), records.end(), [id](const auto& record) { return record.id == id; });
  return found == records.end() ? nullptr : &*found;
}

// The first record of that id, else the first record, else null (the writers' rule).
template <typename T>
const T* RecordFor(const std::vector<T>& records, int id) {
  if (const T* record = FirstWithId(records, id)) return record;
  // With no record for id 3 but others present, the writer stores the first record's values under
  // id 3.
  return records.empty() ? nullptr : &records.front();
}

void WriteSlots(pugi::xml_node node, const int (&slots)[PLAYER_PROFILE::SLOTS]) {
  for (int i = 0; i < PLAYER_PROFILE::SLOTS; ++i) WriteInt(node, NumberedName("slot", i + 1).c_str(), slots[i]);
}

void ReadSlots(pugi::xml_node node, int (&slots)[PLAYER_PROFILE::SLOTS]) {
  // Unknown ids become 0, so a slot naming an id outside 1 to 4 holds nothing.
  for (int i = 0; i < PLAYER_PROFILE::SLOTS; ++i) slots[i] = ReadId(node, NumberedName("slot", i + 1).c_str());
}

// Pairs to a full charge; ids outside 1 to 4 keep `current`.
int RecoveryRate(int id, int impr, int current) {
  // By bonus id (rows) for improvement 4, 3, 2 and any other.
  static constexpr int kRates[kKinds][4] = {{10, 12, 13, 15}, {4, 6, 8, 10}, {1, 2, 3, 4}, {2, 4, 6, 8}};
  if (id < 1 || id > kKinds) return current;
  // For bonus id 2 with improvement 3, the row is 1 and the column 1, giving 6. Improvement 0 or 5
  // falls to the last column, giving 10.
  return kRates[id - 1][impr == 4 ? 0 : impr == 3 ? 1 : impr == 2 ? 2 : 3];
}

struct StringWriter : pugi::xml_writer {
  std::string text;
  // pugixml may call this several times per save, and each chunk is appended in order.
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void Log(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// A template that does not parse gives an empty document.
bool ParseTemplate(const std::string& template_text, pugi::xml_document* doc) {
  // An empty template never reaches the parser, and a failed parse is reset, so doc is empty on
  // every false return.
  if (!template_text.empty() && doc->load_buffer(template_text.data(), template_text.size())) return true;
  doc->reset();
  return false;
}

}  // namespace

float PLAYER_PROFILE::Bonus::fCharge() const {
  // A recovery of 0 or less counts as fully charged, which also avoids dividing by zero.
  if (recover <= 0) return 1.0f;
  return std::clamp(static_cast<float>(progress) / static_cast<float>(recover), 0.0f, 1.0f);
}

PLAYER_PROFILE::PLAYER_PROFILE(const std::string& path, const std::wstring& player_name) {
  // Reset first so every field has a new-player value even when the file yields no player.
  fResetToNewPlayer(L"");
  std::wstring wanted = player_name;
  pugi::xml_document doc;
  fReadFile(path, &doc);
  // Without a name, the "lpname" of "lastplayer" chooses; fLoadFromDocument falls back to the
  // first player when no player has that name.
  if (wanted.empty()) wanted = fUtf8ToWString(doc.child("lastplayer").attribute("lpname").value());
  // The path is kept whatever state the file is in, so later saves go to the same file.
  xml_path = path;
  fLoadFromDocument(doc, wanted);
}

void PLAYER_PROFILE::LoadFromXML(const std::wstring& player_name, const std::string& path) {
  xml_path = path;
  pugi::xml_document doc;
  // The read result is ignored: a missing or unreadable file leaves doc empty, which gives a
  // fresh, unsaved profile.
  fReadFile(path, &doc);
  fLoadFromDocument(doc, player_name);
}

void PLAYER_PROFILE::fLoadFromDocument(const pugi::xml_document& doc, const std::wstring& player_name) {
  pugi::xml_node player = FindPlayer(doc, fWStringToUtf8(player_name));
  // The fallback loads the first player in the file, and its own name replaces the one asked for.
  if (!player) player = doc.child("player");
  if (!player) {
    // The flag makes the first save of this empty-named profile check that the name is free.
    fResetToNewPlayer(L"");
    m_unsaved_new = true;
    return;
  }
  m_unsaved_new = false;

  name = fUtf8ToWString(player.attribute("name").value());
  totalscore = ReadWhole(player, "totalscore");
  pugi::xml_attribute set = player.attribute("tileset");
  // A missing attribute gives set "2", as for a new player; a present one is kept exactly as
  // written.
  tileset = set ? set.value() : "2";
  money = std::max(0, ReadWhole(player, "money"));  // a player's money is never negative
  XP = ReadFloat(player, "XP");
  rank = std::max(0, ReadInt(player, "rank"));
  ability_slots = ReadIntIn(player, "ability_slots", 0, SLOTS);
  bonus_slots = ReadIntIn(player, "bonus_slots", 0, SLOTS);
  totaltilesremoved = ReadInt(player, "totaltilesremoved");
  totalbonusused = ReadInt(player, "totalbonusused");
  custom_cursor = ReadExactTrue(player, "custom_cursor");
  full_screen = ReadLooseTrue(player, "full_screen");
  sound_volume = std::clamp(ReadFloat(player, "sound_volume"), 0.0f, 1.0f);
  music_volume = std::clamp(ReadFloat(player, "music_volume"), 0.0f, 1.0f);
  seen_start_comics = ReadExactTrue(player, "seen_start_comics");
  DoTilesShadowing = ReadExactTrue(player, "DoTilesShadowing");
  seen_end_comics = ReadExactTrue(player, "seen_end_comics");
  tutorial_show = ReadExactTrue(player, "tutorial_show");
  show_shop_msg = ReadExactTrue(player, "show_shop_msg");
  lastlevel = ReadIntIn(player, "lastlevel", 1, LEVELS_PER_PACK);
  lastpack = ReadIntIn(player, "lastpack", 1, PACKS);
  sessionscount = ReadInt(player, "sessionscount");

  bonuses.clear();
  pugi::xml_node bonus_node = player.child("bonuses");
  ReadSlots(bonus_node, bonus_in_slot);
  for (pugi::xml_node child : bonus_node.children()) {
    if (child.type() != pugi::node_element) continue;
    // progress is set to recover below, so every loaded bonus starts fully charged.
    Bonus bonus(ReadId(child, "id"), ReadInt(child, "impr"));
    // A negative recovery becomes 0, which fCharge treats as full.
    bonus.recover = std::max(0, ReadInt(child, "recover"));
    bonus.set = ReadInt(child, "set");
    bonus.progress = bonus.recover;
    bonuses.push_back(bonus);
  }

  abilities.clear();
  pugi::xml_node ability_node = player.child("abilities");
  ReadSlots(ability_node, ability_in_slot);
  for (pugi::xml_node child : ability_node.children()) {
    if (child.type() != pugi::node_element) continue;
    abilities.emplace_back(ReadId(child, "id"), ReadInt(child, "impr"), ReadInt(child, "set"));
  }

  trophies.clear();
  pugi::xml_node trophy_node = player.child("trophies");
  // Only the presence of "id1" to "id99" counts; values are ignored and higher ids are dropped.
  for (int id = 1; id <= 99; ++id) {
    if (trophy_node.attribute(NumberedName("id", id).c_str())) trophies.push_back(id);
  }

  pugi::xml_node pack_node = player.child("packs");
  for (int p = 0; p < PACKS; ++p) packs[p] = pack_node.attribute(NumberedName("id", p + 1).c_str()) ? 1 : 0;

  pugi::xml_node level_node = player.child("levels");
  for (int p = 0; p < PACKS; ++p) {
    for (int l = 0; l < LEVELS_PER_PACK; ++l) {
      // Pack 2, level 3 reads "lvl23". A missing key means -1; any other value is clamped to
      // -1..3.
      std::string key = "lvl" + std::to_string(p + 1) + std::to_string(l + 1);
      levels[p][l] = level_node.attribute(key.c_str()) ? ReadIntIn(level_node, key.c_str(), -1, 3) : -1;
    }
  }

  // These run after ReadSlots, so slot 0 always holds the shuffle bonus and the darkening ability
  // whatever the file says.
  bonus_in_slot[0] = BONUS_SHUFFLE;
  ability_in_slot[0] = ABILITY_DARKENING;
  LoadLevelsInfoFromXML(player);
  // This runs after the bonus list is read, so a file that lists no shuffle bonus still ends with
  // one.
  fEnsureShuffleBonus();
}

void PLAYER_PROFILE::LoadLevelsInfoFromXML(pugi::xml_node player) {
  pugi::xml_node info = player.child("levels_info");
  // Without a "levels_info" element, the list keeps whatever it held before this load.
  if (!info) return;
  levels_info.clear();
  // The walk starts at the first "level_info" and then takes every following element sibling,
  // whatever its name.
  for (pugi::xml_node record = info.child("level_info"); record; record = record.next_sibling()) {
    if (record.type() != pugi::node_element) continue;
    LevelInfo level;
    level.pack = ReadInt(record, "pack");
    level.level = ReadInt(record, "level");
    // The value is read into 0..UINT32_MAX, the same range the writer uses.
    level.MaxScore = fLeadingInteger(record.attribute("MaxScore").value(), 0, std::numeric_limits<uint32_t>::max());
    // A record of a level that does not exist is of no use to anyone.
    if (level.pack < 1 || level.pack > PACKS || level.level < 1 || level.level > LEVELS_PER_PACK) continue;
    levels_info.push_back(level);
  }
}

void PLAYER_PROFILE::fEnsureShuffleBonus() {
  if (fGetBonus(BONUS_SHUFFLE)) return;
  Bonus shuffle(BONUS_SHUFFLE, kNewBonusImpr[BONUS_SHUFFLE - 1]);
  // The recovery comes from the rate table (current 0 is only the fallback for unknown ids), and
  // progress starts full.
  shuffle.recover = shuffle.progress = RecoveryRate(shuffle.id, shuffle.impr, 0);
  bonuses.push_back(shuffle);
}

PLAYER_PROFILE::Bonus* PLAYER_PROFILE::fGetBonus(int id) { return FirstWithId(bonuses, id); }

PLAYER_PROFILE::Ability* PLAYER_PROFILE::fGetAbility(int id) { return FirstWithId(abilities, id); }

void PLAYER_PROFILE::fWriteToDocument(pugi::xml_document& doc) const {
  std::string utf8_name = fWStringToUtf8(name);
  // Removing the old element and appending a new one moves this player to the end of the file.
  if (pugi::xml_node old = FindPlayer(doc, utf8_name)) doc.remove_child(old);
  doc.append_child("player").append_attribute("name").set_value(utf8_name.c_str());
  // "lpname" is updated only when the attribute already exists; it is never created here.
  if (pugi::xml_attribute last = doc.child("lastplayer").attribute("lpname")) last.set_value(utf8_name.c_str());

  // The first element of that name: the one just added, unless the file held the name twice.
  pugi::xml_node player = FindPlayer(doc, utf8_name);
  // The element found is wiped, so an earlier duplicate holds exactly the fields written below.
  player.remove_attributes();
  player.remove_children();
  player.append_attribute("name").set_value(utf8_name.c_str());
  WriteInt(player, "totalscore", totalscore);
  player.append_attribute("tileset").set_value(tileset.c_str());
  WriteInt(player, "money", money);
  WriteFloat(player, "XP", XP);
  WriteInt(player, "rank", rank);
  WriteInt(player, "ability_slots", ability_slots);
  WriteInt(player, "bonus_slots", bonus_slots);
  WriteInt(player, "totaltilesremoved", totaltilesremoved);
  WriteInt(player, "totalbonusused", totalbonusused);
  WriteFlag(player, "custom_cursor", custom_cursor);
  WriteFlag(player, "full_screen", full_screen);
  WriteFloat(player, "sound_volume", sound_volume);
  WriteFloat(player, "music_volume", music_volume);
  WriteFlag(player, "seen_start_comics", seen_start_comics);
  WriteFlag(player, "DoTilesShadowing", DoTilesShadowing);
  WriteFlag(player, "seen_end_comics", seen_end_comics);
  WriteFlag(player, "tutorial_show", tutorial_show);
  WriteFlag(player, "show_shop_msg", show_shop_msg);
  WriteInt(player, "lastlevel", lastlevel);
  WriteInt(player, "lastpack", lastpack);
  WriteInt(player, "sessionscount", sessionscount);

  addBonus2XMLFile(player);
  addAbility2XMLFile(player);
  pugi::xml_node trophy_node = player.append_child("trophies");
  // Trophies are written as value-less attributes because the reader checks presence only.
  for (int id : trophies) trophy_node.append_attribute(NumberedName("id", id).c_str());
  pugi::xml_node pack_node = player.append_child("packs");
  for (int p = 0; p < PACKS; ++p) {
    // Only the value 1 marks a pack; any other value is left out and reads back as 0.
    if (packs[p] == 1) pack_node.append_attribute(NumberedName("id", p + 1).c_str());
  }
  pugi::xml_node level_node = player.append_child("levels");
  for (int p = 0; p < PACKS; ++p) {
    for (int l = 0; l < LEVELS_PER_PACK; ++l) {
      // -1 is left unwritten because a missing key reads back as -1.
      if (levels[p][l] != -1) {
        WriteInt(level_node, ("lvl" + std::to_string(p + 1) + std::to_string(l + 1)).c_str(), levels[p][l]);
      }
    }
  }
  SaveLevelsInfoToXML(player);
}

void PLAYER_PROFILE::addBonus2XMLFile(pugi::xml_node player) const {
  pugi::xml_node node = player.append_child("bonuses");
  WriteSlots(node, bonus_in_slot);
  // All four ids are written every time, each with its values from RecordFor when any record
  // exists.
  for (int id = 1; id <= kKinds; ++id) {
    pugi::xml_node child = node.append_child("bonus");
    child.append_attribute("name").set_value(kBonusNames[id - 1]);
    WriteInt(child, "id", id);
    if (const Bonus* bonus = RecordFor(bonuses, id)) {
      WriteInt(child, "recover", bonus->recover);
      WriteInt(child, "impr", bonus->impr);
      WriteInt(child, "set", bonus->set);
    }
  }
}

void PLAYER_PROFILE::addAbility2XMLFile(pugi::xml_node player) const {
  pugi::xml_node node = player.append_child("abilities");
  WriteSlots(node, ability_in_slot);
  for (int id = 1; id <= kKinds; ++id) {
    pugi::xml_node child = node.append_child("ability");
    child.append_attribute("name").set_value(kAbilityNames[id - 1]);
    WriteInt(child, "id", id);
    if (const Ability* ability = RecordFor(abilities, id)) {
      WriteInt(child, "impr", ability->impr);
      WriteInt(child, "set", ability->set);
    }
  }
}

void PLAYER_PROFILE::SaveLevelsInfoToXML(pugi::xml_node player) const {
  pugi::xml_node node = player.append_child("levels_info");
  for (const LevelInfo& level : levels_info) {
    pugi::xml_node child = node.append_child("level_info");
    WriteInt(child, "pack", level.pack);
    WriteInt(child, "level", level.level);
    // The cast to unsigned 32 bits matches the range the reader accepts.
    WriteInt(child, "MaxScore", static_cast<uint32_t>(level.MaxScore));
  }
}

PLAYER_PROFILE::SAVE_RESULT PLAYER_PROFILE::SaveToXML(const char* path) {
  // The first path given becomes the profile's own; later, a different path is saved to without
  // changing xml_path.
  if (path && xml_path.empty()) xml_path = path;
  std::string target = path ? path : xml_path;
  if (target.empty()) return SAVE_NO_PATH;

  pugi::xml_document doc;
  // The file is reread so other players' elements survive the save.
  switch (fReadFile(target, &doc)) {
    case FILE_READ:
      break;
    case FILE_MISSING:
      // A template that does not parse leaves an empty document, and the profile is still written
      // into it.
      ParseTemplate(template_xml, &doc);
      break;
    case FILE_UNREADABLE:
      // The unreadable file is moved aside and replaced by the template; this profile is not
      // written on this call.
      return fKeepAsideAndRestore(target, template_xml).empty() ? SAVE_WRITE_FAILED : SAVE_FILE_KEPT_ASIDE;
    case FILE_NOT_A_FILE:
      Log("Player profile not saved: \"" + target + "\" is not a file");
      // The error is EISDIR for a directory and EINVAL for anything else.
      fNotify(NOTICE_NOT_SAVED, target, std::filesystem::is_directory(target) ? EISDIR : EINVAL);
      return SAVE_WRITE_FAILED;
  }
  // Only a profile not yet in the file refuses an existing name; a loaded one overwrites its own
  // element.
  if (m_unsaved_new && FindPlayer(doc, fWStringToUtf8(name))) return SAVE_NAME_TAKEN;

  fWriteToDocument(doc);
  std::string error;
  int cause = 0;
  if (!SAFE_FILE::fWrite(target, fDocumentText(doc), &error, &cause)) {
    Log("Player profile not saved to \"" + target + "\": " + error);
    fNotify(NOTICE_NOT_SAVED, target, cause);
    return SAVE_WRITE_FAILED;
  }
  // After a successful write the profile is in the file, so later saves replace its element
  // instead of refusing.
  m_unsaved_new = false;
  return SAVE_DONE;
}

bool PLAYER_PROFILE::InitNewPlayer(const std::wstring& player_name) {
  // Without a path nothing is checked here; SaveToXML checks the name again before writing.
  if (!xml_path.empty() && fIsNameTaken(xml_path, player_name)) return false;
  fResetToNewPlayer(player_name);
  m_unsaved_new = true;
  return true;
}

void PLAYER_PROFILE::fResetToNewPlayer(const std::wstring& player_name) {
  name = player_name;
  totalscore = money = rank = totaltilesremoved = totalbonusused = sessionscount = 0;
  XP = 0.0f;
  ability_slots = bonus_slots = 1;
  lastpack = lastlevel = 1;
  sound_volume = music_volume = 0.5f;
  custom_cursor = full_screen = tutorial_show = show_shop_msg = true;
  seen_start_comics = seen_end_comics = DoTilesShadowing = false;
  tileset = "2";
  bonuses.clear();
  abilities.clear();
  // One bonus and one ability are created for each id from 1 to 4.
  for (int id = 1; id <= kKinds; ++id) {
    bonuses.emplace_back(id, kNewBonusImpr[id - 1]);
    abilities.emplace_back(id, kNewAbilityImpr[id - 1], 0);
  }
  // This runs after the bonuses exist so each gets the recovery its improvement level gives.
  CalculateRecoveryRates();
  std::fill(std::begin(bonus_in_slot), std::end(bonus_in_slot), 0);
  std::fill(std::begin(ability_in_slot), std::end(ability_in_slot), 0);
  std::fill(std::begin(packs), std::end(packs), 0);
  trophies.clear();
  for (auto& pack : levels) std::fill(std::begin(pack), std::end(pack), -1);
  levels_info.clear();
}

void PLAYER_PROFILE::CalculateRecoveryRates() {
  for (Bonus& bonus : bonuses) bonus.recover = RecoveryRate(bonus.id, bonus.impr, bonus.recover);
}

void PLAYER_PROFILE::RechargeBonus() {
  for (Bonus& bonus : bonuses) {
    // Only bonuses whose set is non-zero are refilled.
    if (bonus.set != 0) bonus.progress = bonus.recover;
  }
}

void PLAYER_PROFILE::IncrPair(int n) {
  for (Bonus& bonus : bonuses) {
    // progress can pass recover by up to n - 1, and fCharge clamps the ratio to 1. For example,
    // recover 6 and progress 5 with n = 2 gives 7.
    if (bonus.progress < bonus.recover) bonus.progress += n;
  }
}

int64_t PLAYER_PROFILE::fGetMaxScore(int pack, int level) const {
  for (const LevelInfo& info : levels_info) {
    if (info.pack == pack && info.level == level) return info.MaxScore;
  }
  return 0;
}

void PLAYER_PROFILE::fSetMaxScore(int pack, int level, int64_t score) {
  for (LevelInfo& info : levels_info) {
    if (info.pack == pack && info.level == level) {
      // An existing record only ever rises to the higher score.
      info.MaxScore = std::max(info.MaxScore, score);
      return;
    }
  }
  // Records added here are not range-checked, unlike records loaded from the file.
  levels_info.push_back(LevelInfo{pack, level, score});
}

int64_t PLAYER_PROFILE::fGetSummPack(int pack) const {
  int64_t sum = 0;
  for (const LevelInfo& info : levels_info) {
    if (info.pack == pack) sum += info.MaxScore;
  }
  return sum;
}

PLAYER_PROFILE::FILE_STATE PLAYER_PROFILE::fReadFile(const std::string& path, pugi::xml_document* doc) {
  // Resetting first means every failing return leaves an empty document.
  doc->reset();
  // Read whole before parsing, so a read error is told apart from a missing file.
  QEL::QS_FILE_BYTES bytes;
  switch (QEL::fReadFile(path.c_str(), bytes)) {
    case QEL::READ_OK: break;
    case QEL::READ_MISSING: return FILE_MISSING;
    case QEL::READ_NOT_A_FILE: return FILE_NOT_A_FILE;
    default: return FILE_UNREADABLE;
  }
  // A parse failure counts as unreadable, the same as a read error, so a save moves the file aside
  // instead of writing over it.
  if (!doc->load_buffer(bytes.data.get(), bytes.size)) {
    doc->reset();
    return FILE_UNREADABLE;
  }
  return FILE_READ;
}

std::string PLAYER_PROFILE::fDocumentText(const pugi::xml_document& doc) {
  StringWriter writer;
  // The text is tab-indented and UTF-8, and SAFE_FILE writes it in one piece.
  doc.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
  return writer.text;
}

bool PLAYER_PROFILE::fIsNameTaken(const std::string& path, const std::wstring& player_name) {
  pugi::xml_document doc;
  fReadFile(path, &doc);
  // Any read failure leaves an empty document, so the name counts as free.
  return FindPlayer(doc, fWStringToUtf8(player_name));
}

namespace {
PLAYER_PROFILE::NOTICE g_notice;
}  // namespace

void PLAYER_PROFILE::fNotify(NOTICE_KIND kind, const std::string& path, int error) {
  // A notice of a lower kind never replaces a pending higher one; an equal kind replaces it, so
  // the latest path wins.
  if (kind >= g_notice.kind) g_notice = NOTICE{kind, path, error};
}

// Hands back the pending notice and leaves a default one in its place.
PLAYER_PROFILE::NOTICE PLAYER_PROFILE::fTakeNotice() { return std::exchange(g_notice, NOTICE{}); }

std::string PLAYER_PROFILE::fKeepAsideAndRestore(const std::string& path, const std::string& template_text) {
  int cause = 0;
  // An empty result means the move failed and the file is left untouched.
  std::string aside = SAFE_FILE::fKeepAside(path, &cause);
  if (aside.empty()) {
    Log("Player profile \"" + path + "\" cannot be read and could not be moved aside; it is left as it is");
    fNotify(NOTICE_NOT_SAVED, path, cause);
    return {};
  }
  // The notice is raised before the restore, so the kept copy is reported even if writing the
  // template fails.
  fNotify(NOTICE_KEPT_ASIDE, aside);
  pugi::xml_document fresh;
  std::string error;
  // The fresh file holds only the template; the profile being saved is not in it.
  if (!ParseTemplate(template_text, &fresh)) {
    error = "; no template to start again from";
  } else if (!SAFE_FILE::fWrite(path, fDocumentText(fresh), &error)) {
    error = "; the template could not be written: " + error;
  } else {
    error = "; started again from the template";
  }
  Log("Player profile \"" + path + "\" cannot be read; kept as \"" + aside + "\"" + error);
  return aside;
}
