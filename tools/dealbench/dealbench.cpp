// Median and worst deal time over 1,000 deals of a level, how often the search ran and how long it took.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "_src/QTIMER.h"
#include "game/DEAL_BUILDER.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_LAYOUT_LEVEL.h"

namespace {

// `specials`: that many tiles of the bottom layer, spread over it, are marked special and half of them kept.
int fBench(const std::string& path, int deals, int specials) {
  // The reader's result for no bytes gives level a value before the file is opened; the parsed
  // file replaces it below.
  LEVEL_FILE level = fReadLevelFile(nullptr, 0);
  {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // The comma operator prints the message and then returns 1.
    if (!file) return std::fprintf(stderr, "%s: cannot open\n", path.c_str()), 1;
    std::string bytes;
    char buffer[65536];
    // Appends 64 KiB chunks until fread returns 0, so the whole file ends up in bytes.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    level = fReadLevelFile(bytes.data(), bytes.size());
  }
  if (!level.error.empty()) return std::fprintf(stderr, "%s: %s\n", path.c_str(), level.error.c_str()), 1;
  if (specials > 0) {
    std::vector<LEVEL_TILE*> bottom;
    for (LEVEL_TILE& t : level.tiles)
      if (t.level == 0) bottom.push_back(&t);
    // Spreads the marks evenly by index k * size / specials: 40 bottom tiles and 8 specials mark
    // 0, 5, 10 up to 35. With fewer bottom tiles than specials, some indices repeat.
    for (int k = 0; k < specials && !bottom.empty(); ++k) bottom[k * bottom.size() / specials]->special = true;
    // Half of the marked tiles are kept: 8 marked gives a total of 4.
    level.specsTotal = specials / 2;
  }

  std::vector<std::unique_ptr<MAHJONG_CHIP>> tiles;
  std::vector<MAHJONG_CHIP*> list;
  for (const LEVEL_TILE& t : level.tiles) {
    // Places chips 24 pixels a posx step and 32 a posy step, the steps the level tool uses for the
    // screen.
    tiles.push_back(std::make_unique<MAHJONG_CHIP>(
        nullptr, QEL::QS_VECTOR2(float(24 * t.posx), float(32 * t.posy)), t.level, t.bonus, t.special));
    list.push_back(tiles.back().get());
  }
  // A fixed seed of 1 makes runs comparable; the one generator goes on across all deals, so each
  // deal differs.
  QEL::QC_RANDOM random(1);
  SUIT_FLAGS suits = level.suits;
  DEAL_BUILDER builder(suits, [&random](int a, int b) { return random.fRandomI(a, b); });
  DEAL_SETTINGS settings;
  settings.specsTotal = level.specsTotal;
  settings.tilesDistance = level.tilesDistance;

  std::vector<double> all, searched;
  int failed = 0;
  for (int n = 0; n < deals; ++n) {
    // Puts the file's type and special flag back on each chip before every deal.
    for (size_t i = 0; i < list.size(); ++i) {
      list[i]->SetType(level.tiles[i].type);
      list[i]->SetSpecial(level.tiles[i].special);
    }
    // Only the Deal call is timed, not the reset above.
    auto start = std::chrono::steady_clock::now();
    DEAL_OUTCOME outcome = builder.Deal(list, settings);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    all.push_back(ms);
    if (outcome.bySearch) searched.push_back(ms);
    // Counts each deal whose status is anything but DEALT.
    failed += outcome.status != DEAL_STATUS::DEALT;
  }
  std::sort(all.begin(), all.end());
  std::printf("%s%s: %zu tiles, %d deals: median %.3f ms, worst %.3f ms; search ran %zu times", path.c_str(),
              specials ? " with specials" : "", list.size(), deals, all[all.size() / 2], all.back(), searched.size());
  if (!searched.empty()) std::printf(" (worst %.3f ms)", *std::max_element(searched.begin(), searched.end()));
  std::printf("; not dealt %d\n", failed);
  return 0;
}

}  // namespace

// With no arguments it benches three fixtures from the QEL_DEAL_FIXTURES directory. Each path runs
// without specials and then with 8, and the OR of the results is 1 when any file could not be
// read.
int main(int argc, char** argv) {
  std::vector<std::string> paths(argv + 1, argv + argc);
  if (paths.empty())
    for (const char* name : {"classic144.xml", "large288.xml", "stranding98.xml"})
      paths.push_back(std::string(QEL_DEAL_FIXTURES) + "/" + name);
  int result = 0;
  for (const std::string& path : paths) {
    result |= fBench(path, 1000, 0);
    result |= fBench(path, 1000, 8);
  }
  return result;
}
