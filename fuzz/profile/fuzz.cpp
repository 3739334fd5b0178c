// The profile file "player.xml": a profile is loaded from a file with these bytes as the game loads
// it (the last player, else the first), written back and loaded again. Whatever the file holds, the
// values loaded stay in their ranges, what was loaded reads back exactly after a save, and a second
// save of what the first one wrote changes no byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "_src/QSTRINGS.h"
#include "game/PLAYER_PROFILE.h"
#include "support/fuzz_support.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "profile: %s\n", what);
  std::abort();
}

void CheckRanges(PLAYER_PROFILE& p) {
  Check(p.ability_slots >= 0 && p.ability_slots <= PLAYER_PROFILE::SLOTS, "ability slot count");
  Check(p.bonus_slots >= 0 && p.bonus_slots <= PLAYER_PROFILE::SLOTS, "bonus slot count");
  for (int i = 0; i < PLAYER_PROFILE::SLOTS; ++i) {
    Check(p.bonus_in_slot[i] >= 0 && p.bonus_in_slot[i] <= 4, "bonus id in a slot");
    Check(p.ability_in_slot[i] >= 0 && p.ability_in_slot[i] <= 4, "ability id in a slot");
  }
  Check(p.lastpack >= 1 && p.lastpack <= PLAYER_PROFILE::PACKS, "last pack");
  Check(p.lastlevel >= 1 && p.lastlevel <= PLAYER_PROFILE::LEVELS_PER_PACK, "last level");
  Check(p.sound_volume >= 0.0f && p.sound_volume <= 1.0f, "sound volume");
  Check(p.music_volume >= 0.0f && p.music_volume <= 1.0f, "music volume");
  Check(std::isfinite(p.XP), "experience");
  Check(p.money >= 0, "negative money");
  Check(p.rank >= 0, "rank");
  for (auto& pack : p.levels) {
    for (int result : pack) Check(result >= -1 && result <= 3, "level result");
  }
  for (int state : p.packs) Check(state == 0 || state == 1, "pack state");
  for (int id : p.trophies) Check(id >= 1 && id <= 99, "trophy id");
  for (const auto& info : p.levels_info) {
    Check(info.pack >= 1 && info.pack <= PLAYER_PROFILE::PACKS && info.level >= 1 &&
              info.level <= PLAYER_PROFILE::LEVELS_PER_PACK && info.MaxScore >= 0 && info.MaxScore <= 0xFFFFFFFFLL,
          "best score record");
  }
  for (const auto& bonus : p.bonuses) {
    Check(bonus.id >= 0 && bonus.id <= 4 && bonus.recover >= 0, "bonus record");
    float charge = bonus.fCharge();
    Check(charge >= 0.0f && charge <= 1.0f, "bonus charge");
  }
  for (const auto& ability : p.abilities) Check(ability.id >= 0 && ability.id <= 4, "ability record");
  Check(p.fGetBonus(PLAYER_PROFILE::BONUS_SHUFFLE) != nullptr, "shuffle bonus");
}

// Every field that a save writes as it is.
void CheckSame(const PLAYER_PROFILE& a, const PLAYER_PROFILE& b) {
  Check(a.name == b.name, "name");
  Check(a.totalscore == b.totalscore && a.money == b.money, "total score or money");
  Check(std::memcmp(&a.XP, &b.XP, sizeof a.XP) == 0, "experience");
  Check(a.rank == b.rank && a.totaltilesremoved == b.totaltilesremoved && a.totalbonusused == b.totalbonusused &&
            a.sessionscount == b.sessionscount,
        "counters");
  Check(a.ability_slots == b.ability_slots && a.bonus_slots == b.bonus_slots, "slot counts");
  Check(a.lastpack == b.lastpack && a.lastlevel == b.lastlevel, "last level played");
  Check(a.sound_volume == b.sound_volume && a.music_volume == b.music_volume, "volumes");
  Check(a.custom_cursor == b.custom_cursor && a.full_screen == b.full_screen &&
            a.seen_start_comics == b.seen_start_comics && a.seen_end_comics == b.seen_end_comics &&
            a.tutorial_show == b.tutorial_show && a.show_shop_msg == b.show_shop_msg &&
            a.DoTilesShadowing == b.DoTilesShadowing,
        "flags");
  Check(a.tileset == b.tileset, "tile set");
  Check(std::memcmp(a.bonus_in_slot, b.bonus_in_slot, sizeof a.bonus_in_slot) == 0 &&
            std::memcmp(a.ability_in_slot, b.ability_in_slot, sizeof a.ability_in_slot) == 0,
        "slots");
  Check(std::memcmp(a.packs, b.packs, sizeof a.packs) == 0, "packs");
  Check(std::memcmp(a.levels, b.levels, sizeof a.levels) == 0, "levels");
  Check(a.trophies == b.trophies, "trophies");
  Check(a.levels_info.size() == b.levels_info.size(), "best scores");
  for (size_t i = 0; i < a.levels_info.size(); ++i) {
    Check(a.levels_info[i].pack == b.levels_info[i].pack && a.levels_info[i].level == b.levels_info[i].level &&
              a.levels_info[i].MaxScore == b.levels_info[i].MaxScore,
          "best score");
  }
}

// Writes the profile into the document and loads it back from the text written.
std::string SaveAndReload(const PLAYER_PROFILE& p, pugi::xml_document& doc, PLAYER_PROFILE* back) {
  p.fWriteToDocument(doc);
  std::string text = PLAYER_PROFILE::fDocumentText(doc);
  Check(static_cast<bool>(doc.load_buffer(text.data(), text.size())), "a saved file does not parse");
  back->fLoadFromDocument(doc, p.name);
  return text;
}

// Players of the file under that name. A save rewrites the first of them and adds one at the end, so
// while a name stands twice every save moves the elements of that name along.
int PlayersNamed(const pugi::xml_document& doc, const std::wstring& name) {
  const std::string utf8 = QEL::TOOLS::STRINGS::fWStringToUtf8(name);
  int count = 0;
  for (pugi::xml_node player : doc.children("player")) count += utf8 == player.attribute("name").value();
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qel_fuzz::fWriteScratchFile("player.xml", data, size);
  PLAYER_PROFILE first(path, L"");
  CheckRanges(first);

  pugi::xml_document doc;
  if (PLAYER_PROFILE::fReadFile(path, &doc) != PLAYER_PROFILE::FILE_READ) return 0;
  // A file without players gives a new player, whose slots only loading fills.
  const bool loaded = doc.child("player");
  PLAYER_PROFILE second("", L"");
  SaveAndReload(first, doc, &second);
  CheckRanges(second);
  if (loaded) CheckSame(first, second);

  PLAYER_PROFILE third("", L"");
  std::string once = SaveAndReload(second, doc, &third);
  CheckSame(second, third);
  PLAYER_PROFILE fourth("", L"");
  std::string twice = SaveAndReload(third, doc, &fourth);
  Check(once == twice || PlayersNamed(doc, fourth.name) > 1, "saving what a save wrote changes the file");
  return 0;
}
