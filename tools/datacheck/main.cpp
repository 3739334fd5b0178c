// Checks the shipped data set and prints how hard each level plays.
//   datacheck levels LEVELS_DIR BALANCE_XML [DEALS PLAYS]  every level of the six packs, a table per pack
//   datacheck strings STRINGS_XML TROPHIES_XML LOADING_XML   the texts the game reads
//   datacheck tiles TILES_DIR                                 the tile sets of TILES_DIR/tiles.xml
// Exits 1 when anything is wrong, after listing every fault.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "datacheck.h"
#include "game/MAHJONG_TILESET.h"

namespace {

// Six packs of twenty levels each, read as pk1lv1.xml to pk6lv20.xml; the pack's mean stuck rate
// always divides by LEVELS.
constexpr int PACKS = 6, LEVELS = 20;
// A good player meets each extra task on at least this share of the deals.
constexpr double TASK_SHARE = 0.5;

// Reports an unreadable or unparsable file on stderr; every caller returns 1 when this gives
// false.
bool fLoad(pugi::xml_document& document, const std::string& path) {
  if (document.load_file(path.c_str())) return true;
  std::fprintf(stderr, "%s: not readable\n", path.c_str());
  return false;
}

// Gives the short name of a task type for the table; any other type shows as "?".
const char* fTaskName(TASK_TYPE type) {
  switch (type) {
    case TASK_MONEY: return "money";
    case TASK_MOVES: return "moves";
    case TASK_TIME: return "time";
    default: return "?";
  }
}

// Takes the median of the entries of zero or more only, -1 when there are none. {5, -1, 3, 9}
// keeps {3, 5, 9} and gives index 1, 5; an even count gives the upper middle: {2, 4} gives 4.
int fMedian(std::vector<int> v) {
  std::vector<int> won;
  for (int x : v)
    if (x >= 0) won.push_back(x);
  if (won.empty()) return -1;
  std::sort(won.begin(), won.end());
  return won[won.size() / 2];
}

// Reads balance.xml once. Then for each pack it checks the scores, and for each level it reads the
// file with the game's reader, checks its rules and tile count, and plays the level if the reader
// took it. Returns 1 when anything faulted.
int fLevels(const std::string& dir, const std::string& balancePath, int deals, int plays) {
  pugi::xml_document balanceDoc;
  if (!fLoad(balanceDoc, balancePath)) return 1;
  int faults = 0;
  // Every fault is printed in one form and counted, and the count decides the exit code.
  auto fault = [&](const std::string& where, const std::string& what) {
    std::printf("FAULT %s: %s\n", where.c_str(), what.c_str());
    ++faults;
  };
  for (int pack = 1; pack <= PACKS; ++pack) {
    const datacheck::BALANCE balance = datacheck::fReadBalance(balanceDoc, pack);
    // fReadBalance gives zeros for a pack it lacks, so a zero pair score or multiplier step reads
    // as no entry.
    if (!balance.pairScore || !balance.multiplierStep) fault("balance.xml", "pack " + std::to_string(pack) + " has no scores");
    std::printf("\nPack %d\n%5s %5s %6s %7s %6s %6s %6s  %-22s %-22s\n", pack, "level", "tiles", "layers", "special",
                "stuck", "moves", "money", "task 1 (met)", "task 2 (met)");
    // Holds the tile count of the last level read; a missing file leaves it at the level before
    // that.
    size_t previous = 0;
    double stuckSum = 0;
    // fewest starts at 2^30 so the first level's count replaces it.
    size_t fewest = 1u << 30, most = 0;
    for (int n = 1; n <= LEVELS; ++n) {
      const std::string name = "pk" + std::to_string(pack) + "lv" + std::to_string(n) + ".xml";
      std::ifstream in(dir + "/" + name, std::ios::binary);
      if (!in) {
        fault(name, "missing");
        continue;
      }
      std::stringstream bytes;
      bytes << in.rdbuf();
      const std::string data = bytes.str();
      const LEVEL_FILE level = fReadLevelFile(data.data(), data.size());
      // Checks that the pack number the game reads from the file name is the loop's pack.
      if (fPackNumberFromName(name) != pack) fault(name, "the game reads another pack number from its name");
      for (const std::string& f : datacheck::fCheckLevelRules(level)) fault(name, f);
      if (pack == 1 && n == 1)
        for (const std::string& f : datacheck::fCheckTutorialLevel(level)) fault(name, "tutorial: " + f);
      const size_t count = level.tiles.size();
      // Tile counts must rise strictly within a pack: a level 2 of 100 tiles after a level 1 of
      // 100 is a fault.
      if (n > 1 && count <= previous) fault(name, "no more tiles than the level before");
      previous = count;
      fewest = std::min(fewest, count), most = std::max(most, count);
      // A level the reader rejected has still had its rules and counts checked, but it is not
      // played.
      if (!level.error.empty()) continue;

      const datacheck::LEVEL_PLAY play =
          datacheck::fPlayLevel(level, balance, deals, plays, uint32_t(pack * 1000 + n));
      for (const std::string& f : play.faults) fault(name, f);
      // With 12 deals, 5 won is a fault and 6 won passes.
      if (play.dealsWon * 2 < play.deals) fault(name, "a good player wins fewer than half of the deals");
      int layers = 0, marked = 0;
      // The layer count is the highest tile level plus one; special adds 1 for each marked tile.
      for (const LEVEL_TILE& t : level.tiles) layers = std::max(layers, t.level + 1), marked += t.special;
      char tasks[2][32];
      for (int k = 0; k < 2; ++k) {
        const LEVEL_TASK& task = level.tasks[k];
        const double share = datacheck::fTaskMetShare(level, play, k);
        std::snprintf(tasks[k], sizeof tasks[k], "%s %d (%3.0f%%)", fTaskName(task.type), task.value, 100 * share);
        // Each task must be met on at least TASK_SHARE of the deals; the table cell shows the
        // share either way.
        if (share < TASK_SHARE)
          fault(name, std::string("task ") + std::to_string(k + 1) + " (" + tasks[k] + ") is met too seldom");
      }
      char special[16];
      // When the level sets no total of special tiles, the marked count stands for both numbers.
      std::snprintf(special, sizeof special, "%d/%d", level.specsTotal ? level.specsTotal : marked, marked);
      std::printf("%5d %5zu %6d %7s %5.0f%% %6d %6d  %-22s %-22s\n", n, count, layers, special, 100 * play.StuckRate(),
                  fMedian(play.bestMoves), fMedian(play.bestMoney), tasks[0], tasks[1]);
      stuckSum += play.StuckRate();
    }
    std::printf("pack %d: %zu to %zu tiles, random play stuck in %.0f%% of plays on average\n", pack, fewest, most,
                100 * stuckSum / LEVELS);
  }
  std::printf("\n%d faults\n", faults);
  return faults ? 1 : 0;
}

int fStrings(const std::string& stringsPath, const std::string& trophiesPath, const std::string& loadingPath) {
  pugi::xml_document strings, trophies, loading;
  // Any unreadable file of the three stops the check with 1 before anything else is checked.
  if (!fLoad(strings, stringsPath) || !fLoad(trophies, trophiesPath) || !fLoad(loading, loadingPath)) return 1;
  std::vector<std::string> extra;
  int ids = 0;
  // Each trophy's title is passed as a key the strings must hold.
  for (pugi::xml_node trophy : trophies.children("trophy")) {
    extra.push_back(trophy.attribute("title").as_string());
    ++ids;
  }
  std::vector<std::string> faults;
  if (ids != 26) faults.push_back("trophies.xml holds " + std::to_string(ids) + " trophies, not 26");
  // The font attribute of loading.xml's first element is passed as a further key.
  extra.push_back(loading.first_child().attribute("font").as_string());
  for (const std::string& f : datacheck::fCheckStrings(strings, extra)) faults.push_back(f);
  for (const std::string& f : faults) std::printf("FAULT %s\n", f.c_str());
  std::printf("%zu faults\n", faults.size());
  return faults.empty() ? 0 : 1;
}

// Reads tiles.xml with the game's reader, decodes each set's sheet from the same directory and
// prints how far its special body stands apart.
int fTiles(const std::string& dir) {
  pugi::xml_document document;
  if (!fLoad(document, dir + "/tiles.xml")) return 1;
  const TILE_SET_FILE file = fReadTileSetFile(document);
  int faults = 0;
  auto fault = [&](const std::string& where, const std::string& what) {
    std::printf("FAULT %s: %s\n", where.c_str(), what.c_str());
    ++faults;
  };
  if (!file.error.empty()) fault("tiles.xml", file.error);
  if (file.sets.empty()) fault("tiles.xml", "no tile set");
  for (const TILE_SET_ENTRY& set : file.sets) {
    const std::string where = "set " + set.name + " (" + set.pic + ")";
    QEL::QS_IMAGE sheet;
    // A sheet that cannot be decoded is a fault, and its set is skipped.
    if (!QEL::fDecodeImageFile((dir + "/" + set.pic).c_str(), sheet)) {
      fault(where, "the sheet is not readable");
      continue;
    }
    const datacheck::BODY_CONTRAST contrast = datacheck::fCheckTileSheet(sheet, file.layerOffsetX, file.layerOffsetY);
    for (const std::string& f : contrast.faults) fault(where, f);
    // The distances are printed for every readable set, whether or not they faulted.
    std::printf("%-28s special body apart from the normal by %5.1f, from the bonus by %5.1f\n", where.c_str(),
                contrast.fromNormal, contrast.fromBonus);
  }
  std::printf("%d faults\n", faults);
  return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The levels command defaults to 12 deals and 12 plays; atoi gives 0 for text that is not a
  // number, and arguments after the fifth are ignored.
  if (args.size() >= 3 && args[0] == "levels")
    return fLevels(args[1], args[2], args.size() > 3 ? std::atoi(args[3].c_str()) : 12,
                   args.size() > 4 ? std::atoi(args[4].c_str()) : 12);
  if (args.size() == 4 && args[0] == "strings") return fStrings(args[1], args[2], args[3]);
  if (args.size() == 2 && args[0] == "tiles") return fTiles(args[1]);
  std::fprintf(stderr, "usage: datacheck levels DIR BALANCE [DEALS PLAYS] | strings STRINGS TROPHIES LOADING | tiles DIR\n");
  // Exit code 2 marks wrong usage, apart from 1 for faults.
  return 2;
}
