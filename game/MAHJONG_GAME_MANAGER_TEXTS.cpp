// The game's texts from the localised "strings.xml": the texts by key, the rank and pack display names
// and the credits list, read once when the manager is made; and the one safe way to use a stored
// text as a pattern.
#include <pugixml.hpp>
#include <string>

#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/TROPHY.h"

using namespace QEL;

namespace {

using TEXT = std::wstring MAHJONG_GAME_MANAGER::*;

// Lookup order of the texts.
const std::pair<const char*, TEXT> TEXT_KEYS[] = {
    {"page", &MAHJONG_GAME_MANAGER::page},
    {"welcome", &MAHJONG_GAME_MANAGER::welcome},
    {"players", &MAHJONG_GAME_MANAGER::players},
    {"quit", &MAHJONG_GAME_MANAGER::quit},
    {"changeplscr", &MAHJONG_GAME_MANAGER::changeplscr},
    {"want2quit", &MAHJONG_GAME_MANAGER::want2quit},
    {"deleteplayer", &MAHJONG_GAME_MANAGER::deleteplayer},
    {"typenewplname", &MAHJONG_GAME_MANAGER::typenewplname},
    {"plexists", &MAHJONG_GAME_MANAGER::plexists},
    {"restartlevel", &MAHJONG_GAME_MANAGER::restartlevel},
    {"options", &MAHJONG_GAME_MANAGER::options},
    {"store", &MAHJONG_GAME_MANAGER::store},
    {"trophies", &MAHJONG_GAME_MANAGER::trophies},
    {"career", &MAHJONG_GAME_MANAGER::career},
    {"sound", &MAHJONG_GAME_MANAGER::sound},
    {"music", &MAHJONG_GAME_MANAGER::music},
    {"fullscr", &MAHJONG_GAME_MANAGER::fullscr},
    {"customcursor", &MAHJONG_GAME_MANAGER::customcursor},
    {"fronts", &MAHJONG_GAME_MANAGER::fronts},
    {"credits", &MAHJONG_GAME_MANAGER::credits},
    {"rank2low", &MAHJONG_GAME_MANAGER::rank2low},
    {"notmoney", &MAHJONG_GAME_MANAGER::notmoney},
    {"buypack", &MAHJONG_GAME_MANAGER::buypack},
    {"level_start", &MAHJONG_GAME_MANAGER::level_start},
    {"level_end", &MAHJONG_GAME_MANAGER::level_end},
    {"help", &MAHJONG_GAME_MANAGER::help},
    {"pleaseclickanywhere", &MAHJONG_GAME_MANAGER::pleaseclickanywhere},
    {"start_comics_text", &MAHJONG_GAME_MANAGER::start_comics_text},
    {"end_comics_text", &MAHJONG_GAME_MANAGER::end_comics_text},
    {"level_fail", &MAHJONG_GAME_MANAGER::level_fail},
    {"store_name", &MAHJONG_GAME_MANAGER::store_name},
    {"trophies_name", &MAHJONG_GAME_MANAGER::trophies_name},
    {"lastlevelpack", &MAHJONG_GAME_MANAGER::lastlevelpack},
    {"no_moves_but_bonus", &MAHJONG_GAME_MANAGER::no_moves_but_bonus},
    {"end_comics_player_name", &MAHJONG_GAME_MANAGER::end_comics_player_name},
    {"task_money", &MAHJONG_GAME_MANAGER::task_money},
    {"task_moves", &MAHJONG_GAME_MANAGER::task_moves},
    {"task_time", &MAHJONG_GAME_MANAGER::task_time},
    {"task_special", &MAHJONG_GAME_MANAGER::task_special},
    {"endlvl_best_score", &MAHJONG_GAME_MANAGER::endlvl_best_score},
    {"endlvl_current_score", &MAHJONG_GAME_MANAGER::endlvl_current_score},
    {"endlvl_score", &MAHJONG_GAME_MANAGER::endlvl_score},
    {"endlvl_score_total", &MAHJONG_GAME_MANAGER::endlvl_score_total},
    {"resources_warning", &MAHJONG_GAME_MANAGER::resources_warning},
};

// Each rank and pack name is used twice: as the localisation key, and as the key under which its
// display name goes into rankNames or packNames.
const char* const RANKS[] = {"Candidate", "Novice", "Experienced", "Expert", "Master", "Grand Master"};
const char* const PACKS[] = {"Flourishing Lotus", "Golden Shadoof", "Bamboo Coppice",
                             "Red Phoenix",       "Branch of Sakura", "Azure Dragon"};

// The table's narrow value is widened with pugixml's UTF-8 conversion. No absent-key check is made
// here: callers compare the result with marker texts themselves.
std::wstring sLookUp(const QC_LOCALIZATION_MANAGER& table, const std::string& key) {
  return pugi::as_wide(table.fGetValue(key.c_str()));
}

// Where the one conversion of a pattern stands, or npos when the pattern has anything but exactly one
// conversion of the letters allowed ("%%" is a plain sign).
size_t sOnlyConversion(const std::wstring& pattern, const wchar_t* letters) {
  // Stays npos until the first allowed conversion is met; a second conversion turns the whole
  // answer back to npos.
  size_t found = std::wstring::npos;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != L'%') continue;
    // A doubled sign is stepped over as a pair, so in L"100%%s" the s is plain text, not a
    // conversion.
    if (i + 1 < pattern.size() && pattern[i + 1] == L'%') {
      ++i;
      continue;
    }
    // A '%' at the very end has no letter and counts as not allowed. Example: L"%i/%i" with
    // letters "id" finds index 0, then the second conversion makes the answer npos.
    const bool allowed = i + 1 < pattern.size() && std::wstring(letters).find(pattern[i + 1]) != std::wstring::npos;
    if (!allowed || found != std::wstring::npos) return std::wstring::npos;
    // The post-increment stores the '%' position and also skips its letter.
    found = i++;
  }
  return found;
}

std::wstring sFill(const std::wstring& pattern, const wchar_t* letters, const std::wstring& value) {
  const size_t at = sOnlyConversion(pattern, letters);
  // A pattern that fails the check comes back untouched, doubled signs included, and the value is
  // dropped.
  if (at == std::wstring::npos) return pattern;
  std::wstring out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (i == at) {
      out += value;
      ++i;
    } else if (pattern[i] == L'%') {
      out += L'%';
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

// Without a game service or a "strings.xml", no table is made and every text keeps its earlier
// value. The table is also handed to TROPHY through its static pointer.
void MAHJONG_GAME_MANAGER::LoadStrings() {
  const pugi::xml_document* document = qcGAME ? qcGAME->fResGetXmlDocument("strings.xml") : nullptr;
  if (!document) return;
  loc_table = new QC_LOCALIZATION_MANAGER();
  loc_table->fInit(document, 1, 2);
  TROPHY::localmngr = loc_table;

  for (const auto& [key, text] : TEXT_KEYS) this->*text = sLookUp(*loc_table, key);
  // Only this text gets a built-in English fallback, for either marker value, so the notice about
  // damaged resources can still be read when the strings are missing.
  if (resources_warning == L"etwas" || resources_warning == L"not found")
    resources_warning = L"game's resources are corrupted.\nReinstall the game.";

  for (const char* rank : RANKS) rankNames.emplace(rank, sLookUp(*loc_table, rank));
  for (const char* name : PACKS) packNames.emplace(name, sLookUp(*loc_table, name));

  // Credits are numbered from 1 with no upper bound. The list ends at the first number for which
  // none of the three key forms exists, so a gap in the numbering ends it early.
  for (int n = 1;; ++n) {
    const std::string plain = "credits_" + std::to_string(n);
    const std::string forms[3] = {plain, plain + "_b", plain + "_company"};
    bool found = false;
    // Style is the form's position (1 plain, 2 "_b", 3 "_company"), and the first form present
    // wins. Example: no "credits_4" but a "credits_4_b" gives style 2.
    for (int style = 1; style <= 3 && !found; ++style) {
      std::wstring line = sLookUp(*loc_table, forms[style - 1]);
      // Only "etwas" marks an absent line here, unlike the warning check above.
      if (line == L"etwas") continue;
      creditsList.push_back({style, std::move(line)});
      found = true;
    }
    if (!found) break;
  }
}

// Only %s is accepted; any other pattern is returned as it is.
std::wstring MAHJONG_GAME_MANAGER::FormatText(const std::wstring& pattern, const std::wstring& value) {
  return sFill(pattern, L"s", value);
}

// Both %i and %d take the number, written in decimal; (page + L" %i/2", 2) yields the page word
// followed by " 2/2".
std::wstring MAHJONG_GAME_MANAGER::FormatText(const std::wstring& pattern, int64_t value) {
  return sFill(pattern, L"id", std::to_wstring(value));
}
