// The tutorial over the first level and the hint frame.
#include <pugixml.hpp>
#include <string>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "framework/gui/QPROGRESS.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_TILESET.h"
#include "game/PLAYER_PROFILE.h"

using namespace QEL;

namespace {

constexpr float SHOWN_MESSAGE_Y = 669;

// Which first tile of a pair a step's pair search takes.
bool sSuitsStep(const MAHJONG_CHIP* tile, int32_t step) {
  switch (step) {
    case 5: return tile->IsFlower();
    case 6: return tile->IsSeason();
    case 8: return tile->GetIsBonus();
    case 9: return tile->GetIsSpecial();
    default: return true;
  }
}

QS_VECTOR2 sFramePoint(const MAHJONG_CHIP* tile) {
  const QS_VECTOR2& at = tile->GetPos();
  const int layer = tile->GetLevel();
  // The point moves right by layer times the x offset and up by layer plus one times the y offset;
  // with offsets 5 and 4, a tile on layer 2 at (100, 200) gives (110, 188). A higher tile
  // therefore gets its frame higher and further right.
  return QS_VECTOR2(at.x + static_cast<float>(layer * _chip_offset_x),
                    at.y - static_cast<float>(layer * _chip_offset_y) - static_cast<float>(_chip_offset_y));
}

// Draws `sprite` at its alpha times `shown` (0 to 1), then gives it its own colour back: the
// pointers and frames fade with the board under the pause dim instead of staying bright over it.
template <typename DRAW>
void sRenderShown(QC_SPRITE* sprite, float shown, DRAW draw) {
  // Alpha is the top byte of the colour: alpha 200 with shown 0.5 becomes 100, and the low 24
  // colour bits stay as they were. The colour is put back after drawing because hint_frame is
  // shared by the tutorial and the tip. When shown is 1 the colour is never touched.
  const uint32_t own = sprite->fGetColor(0);
  if (shown < 1) {
    const auto alpha = static_cast<uint32_t>(static_cast<float>(own >> 24) * shown);
    sprite->fSetColor(alpha << 24 | (own & 0xFFFFFFu));
  }
  draw();
  if (shown < 1) sprite->fSetColor(own);
}

}  // namespace

float MAHJONG_GAME_MANAGER::BoardShown() const {
  const QC_SPRITE* dim = board ? board->GetPauseOverlay() : nullptr;
  // The overlay's alpha rises as the board is dimmed: alpha 0 gives 1, alpha 51 gives 0.8 and
  // alpha 255 gives 0. With no board or no overlay, the board counts as fully shown.
  return dim ? 1.0f - static_cast<float>(dim->fGetColor(0) >> 24) / 255.0f : 1.0f;
}

void MAHJONG_GAME_MANAGER::LoadTutorial() {
  const QS_POINT size = ScreenSize();
  tutorial_active = true;
  tutorial_step = 0;
  tutorial_slide.Stop();

  // Each sprite is deleted before it is rebuilt, so calling LoadTutorial again replaces the
  // sprites instead of leaking them.
  delete tutorial_mask;
  tutorial_mask = new QC_SPRITE(qcGAME->fResGetImage("black_mask.png"));
  const int lineHeight = regular_font ? regular_font->fGetLineHeight() : 0;
  // The band is as wide as the screen and three text lines tall; with no font it gets zero height.
  tutorial_mask->fSetSize(static_cast<float>(size.x), static_cast<float>(3 * lineHeight));
  // Drawn at the message's place, the screen's middle: the band's own middle goes there, not that of
  // its picture before it was stretched (which left the band from the middle to past the right edge).
  tutorial_mask->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  tutorial_mask->fSetColor(0x7FFFFFFFu);
  delete tutorial_arrow;
  tutorial_arrow = new QC_SPRITE(qcGAME->fResGetImage("arrow_tutorial.png"));
  tutorial_arrow->fCalculateHotSpot(QETEC::TOP_LEFT, 0, 0);
  delete tutorial_skip_button;
  tutorial_skip_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("DeleteButton_smoll.png"), nullptr, UI_CIRCLE, 0, 0);
  tutorial_skip_button->fSetSize(30, 30, QETEC::CENTER);
  // hint_frame is built only when missing because RenderTip and UpdateTip use it outside the
  // tutorial too; its size is set again on every load.
  if (!hint_frame) hint_frame = new QC_SPRITE(qcGAME->fResGetImage("board.png"));
  hint_frame->fSetSize(static_cast<float>(6 * _chip_offset_x + _layout_chip_width),
                       static_cast<float>(4 * _chip_offset_y + _layout_chip_height));

  tutorial_texts.clear();
  const auto text = [this](const std::string& key) {
    // Without a localization table each text is empty, but all ten are still pushed, so
    // RenderTutorial's index of step minus one stays in range.
    if (!loc_table) return std::wstring();
    return pugi::as_wide(loc_table->fGetValue(key.c_str()));
  };
  for (int n = 1; n <= 10; ++n) tutorial_texts.push_back(text("tut" + std::to_string(n)));
  skip_tutorial_text = text("skiptutorial");
  // The band starts 240 below the screen's bottom edge. It therefore counts as hidden, which
  // NextTutMessage requires before showing a message.
  tutorial_mask_pos = QS_VECTOR2(static_cast<float>(size.x / 2), static_cast<float>(size.y + 240));
}

void MAHJONG_GAME_MANAGER::HideTut() {
  // A slide starts only when the band is on screen and not already moving; it goes to 300 below
  // the bottom edge.
  if (!tutorial_active || tutorial_slide.active || tutorial_mask_pos.y > static_cast<float>(ScreenSize().y)) return;
  tutorial_slide.Start(&tutorial_mask_pos.y, static_cast<float>(ScreenSize().y + 300), _fade_in_out_time);
}

void MAHJONG_GAME_MANAGER::NextTutMessage() {
  const QS_POINT size = ScreenSize();
  // A new message waits until the previous band has fully slid off and no hold is set, so two
  // messages never overlap.
  if (!tutorial_active || tutorial_hold || tutorial_slide.active || tutorial_mask_pos.y < static_cast<float>(size.y))
    return;
  ++tutorial_step;
  arrow_points.clear();
  frame_points.clear();
  // After step 10 the tutorial ends, and the profile flag stops it from showing again.
  if (tutorial_step > 10) {
    tutorial_active = false;
    if (profile) profile->tutorial_show = false;
    return;
  }
  // The tutorial only ever runs over its own board; without one it shows its text and nothing else.
  const auto blockAllBut = [this](const MAHJONG_CHIP* a, const MAHJONG_CHIP* b) {
    if (!board) return;
    for (MAHJONG_CHIP* tile : board->GetTiles())
      if (tile != a && tile != b) tile->SetFreeFlag(false);
  };
  const float itemY = static_cast<float>(size.y - GAME_MENU::ITEM_BOTTOM_GAP);
  switch (tutorial_step) {
    case 1: {
      const QS_VECTOR2 at = start_panel_back ? start_panel_back->fGetPos() : QS_VECTOR2();
      // Step 1's arrow sits 180 left of the start panel, and the int casts truncate the point to
      // whole pixels.
      arrow_points.emplace_back(static_cast<float>(static_cast<int>(at.x - 180)),
                                static_cast<float>(static_cast<int>(at.y)));
      break;
    }
    case 3:
      arrow_points.emplace_back(static_cast<float>(GAME_MENU::SIDE_X), itemY);
      blockAllBut(nullptr, nullptr);
      break;
    case 7:
      // Step 7 fills the shuffle bonus to its recover value and activates the HUD bonus, so the
      // item the arrow points at on the right is usable.
      if (PLAYER_PROFILE::Bonus* shuffle = fShuffleBonus(profile)) shuffle->progress = shuffle->recover;
      if (board) {
        board->GetHud()->bonus.fActivate();
        board->CalcAvailableBonuses();
      }
      arrow_points.emplace_back(static_cast<float>(size.x - GAME_MENU::SIDE_X), itemY);
      blockAllBut(nullptr, nullptr);
      break;
    case 10:
      if (board && board->GetHud()->multiplierBar) arrow_points.push_back(board->GetHud()->multiplierBar->fGetPos());
      break;
    default: {
      if (!board) break;
      const std::vector<MAHJONG_CHIP*>& tiles = board->GetTiles();
      const bool facesDiffer = tutorial_step == 5 || tutorial_step == 6;
      MAHJONG_CHIP* first = nullptr;
      MAHJONG_CHIP* second = nullptr;
      // The search walks from the end of the tile list. The outer loop stops at the first tile
      // that has a free partner. If no pair exists, no arrows or frames are added and no tile is
      // blocked.
      for (auto a = tiles.rbegin(); a != tiles.rend() && !first; ++a) {
        if (!(*a)->IsFree() || !sSuitsStep(*a, tutorial_step)) continue;
        for (auto b = tiles.rbegin(); b != tiles.rend(); ++b) {
          if (*b == *a || !(*b)->IsFree() || !(*b)->IsPairFor(*a)) continue;
          if (facesDiffer && (*b)->GetType() == (*a)->GetType()) continue;
          first = *a;
          second = *b;
          break;
        }
      }
      if (first) {
        arrow_points.push_back(first->GetPos());
        arrow_points.push_back(second->GetPos());
        frame_points.push_back(sFramePoint(first));
        frame_points.push_back(sFramePoint(second));
        blockAllBut(first, second);
      }
      if (hint_frame) tip_fade.Start(hint_frame, MAHJONG_CONSTS::GetInstance()->tutorial_flickering, false);
      break;
    }
  }
  // Every step that does not end the tutorial slides its band up to SHOWN_MESSAGE_Y.
  tutorial_slide.Start(&tutorial_mask_pos.y, SHOWN_MESSAGE_Y, _fade_in_out_time);
}

void MAHJONG_GAME_MANAGER::UpdateTutorial(bool pair_removed) {
  if (!tutorial_active) return;
  const QS_POINT size = ScreenSize();
  // Out of its level (the board gone or another screen current) the tutorial has nothing to act on.
  if (!board) {
    tutorial_active = false;
    return;
  }
  tutorial_slide.Update(sfDt);
  if (tip_fade.active) tip_fade.Update(sfDt);
  // Once a fade finishes, the next one runs in the opposite direction, so the frame keeps pulsing
  // for as long as the tutorial runs.
  if (!tip_fade.active && hint_frame)
    tip_fade.Start(hint_frame, MAHJONG_CONSTS::GetInstance()->tutorial_flickering, !tip_fade.fade_in);
  if (tutorial_skip_button)
    tutorial_skip_button->fSetPos(tutorial_mask_pos.x - static_cast<float>(size.x / 3 + 40), tutorial_mask_pos.y - 10);

  // While the skip question is open it takes the whole update. On confirmation the tutorial ends
  // and is saved as seen, and every tile's freeness is worked out again, because the steps had
  // cleared free flags.
  if (general_box && general_box->fIsShowYN() && general_box->purpose == MSGBOX_PURPOSE_SKIP_TUTORIAL) {
    if (general_box->Update() == MSGBOX_CONFIRMED) {
      tutorial_active = false;
      if (profile) {
        profile->tutorial_show = false;
        profile->SaveToXML(profile_path.c_str());
      }
      general_box->Hide();
      board->fCheckIsFreeForAll();
      board->CalcAvailableMoves();
    }
    return;
  }
  if (tutorial_skip_button && tutorial_skip_button->fUpdate() == BUTTON_CLICKED && general_box) {
    general_box->ShowYN(skip_tutorial_text, static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
    general_box->purpose = MSGBOX_PURPOSE_SKIP_TUTORIAL;
  }
  if (tutorial_step == 9)
    board->SetMultiplierProgress(board->GetHud()->MultiplierGet() * board->GetMultiplierStep());

  const bool gone = !tutorial_slide.active && tutorial_mask_pos.y > static_cast<float>(size.y);
  const int32_t step = tutorial_step;
  // Steps 1, 2, 3, 6, 9 and 10 advance on their own once the band has slid off; steps 4, 5, 7 and
  // 8 wait for the pair check below.
  if (gone && (step == 1 || step == 2 || step == 3 || step == 6 || step >= 9)) NextTutMessage();

  if (!pair_removed) return;
  HideTut();
  // The next message shows once a free pair of the kind it talks about exists.
  const auto suitsNext = [step](const MAHJONG_CHIP* tile) {
    switch (step) {
      case 4: return tile->IsFlower();
      case 5: return tile->IsSeason();
      case 7: return tile->GetIsBonus();
      case 8: return tile->GetIsSpecial();
      default: return false;
    }
  };
  const bool facesDiffer = step == 4 || step == 5;
  const std::vector<MAHJONG_CHIP*>& tiles = board->GetTiles();
  for (const MAHJONG_CHIP* a : tiles) {
    if (!a->IsFree() || !suitsNext(a)) continue;
    for (const MAHJONG_CHIP* b : tiles) {
      if (b == a || !b->IsFree() || !b->IsPairFor(a)) continue;
      if (facesDiffer && b->GetType() == a->GetType()) continue;
      // NextTutMessage still refuses while the band is shown or sliding, and HideTut above has
      // just started a slide.
      NextTutMessage();
      return;
    }
  }
}

void MAHJONG_GAME_MANAGER::RenderTutorial() {
  const QS_POINT size = ScreenSize();
  // Nothing is drawn before the first step or while the band is below the screen, so arrows and
  // frames vanish together with the band.
  if (!tutorial_active || tutorial_step == 0 || tutorial_mask_pos.y > static_cast<float>(size.y)) return;
  const float shown = BoardShown();
  if (hint_frame)
    sRenderShown(hint_frame, shown, [&] {
      for (const QS_VECTOR2& at : frame_points) hint_frame->fRender(at, 0, 1, 1);
    });
  if (tutorial_arrow) {
    for (const QS_VECTOR2& at : arrow_points) {
      float angle = 0;
      switch (tutorial_step) {
        case 1: angle = 2.355f; break;
        case 2: case 4: case 5: case 6: case 8: case 9:
          // Angles are in radians: 1.57 is a quarter turn, and 4.712389 is three quarters. Board
          // steps pick the angle by which half of the screen the tile is on.
          angle = at.x < static_cast<float>(size.x / 2) ? 1.57f : 0.0f;
          break;
        case 3: case 7: angle = 3.6633334f; break;
        case 10: angle = 4.712389f; break;
        default: break;
      }
      sRenderShown(tutorial_arrow, shown, [&] { tutorial_arrow->fRender(at, angle, 1, 1); });
    }
  }
  const size_t index = static_cast<size_t>(tutorial_step - 1);
  // The bounds check also covers steps beyond the loaded texts.
  if (regular_font && index < tutorial_texts.size()) {
    regular_font->fSetColor(MAHJONG_CONSTS::GetInstance()->color_help);
    regular_font->Render(static_cast<float>(static_cast<int>(tutorial_mask_pos.x)),
                         static_cast<float>(static_cast<int>(tutorial_mask_pos.y)), tutorial_texts[index].c_str());
  }
  if (tutorial_skip_button) tutorial_skip_button->fRender();
}

void MAHJONG_GAME_MANAGER::UpdateTip() {
  // The tip's pulse runs only outside the tutorial and uses its own flicker setting. The tutorial
  // drives the same fade with tutorial_flickering.
  if (tutorial_active || !hint_frame) return;
  if (tip_fade.active) tip_fade.Update(sfDt);
  if (!tip_fade.active)
    tip_fade.Start(hint_frame, MAHJONG_CONSTS::GetInstance()->ability_show_tip_flickering, !tip_fade.fade_in);
}

void MAHJONG_GAME_MANAGER::RenderTip() {
  if (!board || !hint_frame) return;
  sRenderShown(hint_frame, BoardShown(), [&] {
    for (int n = 0; n < 2; ++n)
      if (const MAHJONG_CHIP* tile = board->GetHintTile(n)) hint_frame->fRender(sFramePoint(tile), 0, 1, 1);
  });
}
