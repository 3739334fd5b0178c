// "balance.xml" as a level uses it: read at the level's start, then pairs taken by clicks, the decay of
// the multiplier, every clickable pair at once and the booking of the won level, into a fresh profile and
// into one whose money and total score stand near the top of their range. Whatever the numbers, the
// score and money never go negative and the totals never wrap around.
#include <pugixml.hpp>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "_src/QTIMER.h"
#include "framework/SERVICE/QGAME.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"
#include "support/fuzz_game.h"

namespace {

// Six free pairs in a row with gaps, the last pair special: the level is won when it goes.
constexpr const char* kLevel = R"(<tiles>
  <tile posx="0" posy="0" level="0" type="0"/><tile posx="4" posy="0" level="0" type="0"/>
  <tile posx="8" posy="0" level="0" type="1"/><tile posx="12" posy="0" level="0" type="1"/>
  <tile posx="0" posy="4" level="0" type="2"/><tile posx="4" posy="4" level="0" type="2"/>
  <tile posx="8" posy="4" level="0" type="3"/><tile posx="12" posy="4" level="0" type="3"/>
  <tile posx="0" posy="8" level="0" type="4"/><tile posx="4" posy="8" level="0" type="4"/>
  <tile posx="8" posy="8" level="0" type="9" isspecial=""/><tile posx="12" posy="8" level="0" type="9" isspecial=""/>
</tiles>)";

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "balance: %s\n", what);
  std::abort();
}

// One frame of the board with the mouse at `at`, the left button going down or up.
void Frame(MAHJONG_LAYOUT& board, QEL::QS_VECTOR2 at, int down, int up) {
  QEL::qcINPUT->fUpdate();
  QEL::qcINPUT->fEventMouseMove(static_cast<int>(at.x), static_cast<int>(at.y));
  if (down) QEL::qcINPUT->fEventKeyDown(down);
  if (up) QEL::qcINPUT->fEventKeyUp(up);
  board.UpdateEffects();
  board.fUpdate();
}

void Click(MAHJONG_LAYOUT& board, const MAHJONG_CHIP* tile) {
  const QEL::QS_VECTOR2 at = tile->GetBodyPos();
  Frame(board, at, 0, 0);
  Frame(board, at, QEL::QVK_LBUTTON, 0);
  Frame(board, at, 0, QEL::QVK_LBUTTON);
}

void Play(int startMoney, int startTotal) {
  static pugi::xml_document level;
  static const bool parsed = level.load_string(kLevel);
  (void)parsed;
  PLAYER_PROFILE profile("", L"");
  profile.money = startMoney;
  profile.totalscore = startTotal;
  MAHJONG_LAYOUT board("", &profile, false, nullptr, nullptr);
  Check(board.LoadFromDocument(level, "XML/levels/pk1lv1.xml"), "the level does not load");
  board.StartGame(1, 1);
  board.SetPairScoreFactor(2);
  QEL::sfDt = 0.25f;
  for (int frame = 0; frame < 8; ++frame) Frame(board, {0, 0}, 0, 0);  // the show
  // Two pairs by clicks, a pause for the decay, then the rest at once.
  for (int pair = 0; pair < 2; ++pair) {
    const auto& tiles = board.GetTiles();
    MAHJONG_CHIP* a = nullptr;
    MAHJONG_CHIP* b = nullptr;
    for (size_t i = 0; i < tiles.size() && !b; ++i)
      for (size_t j = i + 1; j < tiles.size() && !b; ++j)
        if (tiles[i]->IsFree() && tiles[j]->IsFree() && tiles[i]->IsPairFor(tiles[j]) && !tiles[i]->GetIsSpecial())
          a = tiles[i], b = tiles[j];
    if (!b) break;
    Click(board, a);
    Click(board, b);
    Check(board.GetHud()->ScoreGet() >= 0, "negative score after a pair");
  }
  for (int frame = 0; frame < 12; ++frame) Frame(board, {0, 0}, 0, 0);
  board.RemoveAllClickable();
  Check(board.GetHud()->ScoreGet() >= 0, "negative score after every clickable pair");
  const int64_t score = board.GetHud()->ScoreGet();
  const int before = profile.money;
  board.OnLevelCompleteEvent();  // books once more when the removal already won the level
  Check(profile.money >= 0, "negative money");
  Check(profile.money >= before, "money went down");
  Check(profile.money == INT_MAX || profile.money - before <= board.GetHud()->ScoreGet(), "more money than the score");
  Check(board.GetHud()->ScoreGet() >= score, "the end bonus lowered the score");
  Check(profile.totalscore >= startTotal, "the total score went down");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel_fuzz::fGameShell({"balance.xml", "fx_params.xml"});
  qel_fuzz::fSetResource("balance.xml", data, size);
  Play(0, 0);
  Play(INT_MAX - 3, INT_MAX);
  qel_fuzz::fSweep();
  return 0;
}
