// The screens' controls under a tap whose move, press and release arrive in one pump (a touchpad, a
// touch screen, a remote desktop): each takes it as the click it is.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/PRIMITIVES/QSPRITE.h"
#include "game/SLIDER.h"
#include "menus_fixture.h"

using namespace menus_test;

namespace {

// Where a tap goes on the screen a case has reached, and whether the control took it.
struct TAP_SPOT {
  QEL::QS_VECTOR2 at;
  std::function<bool()> took;
};

struct QuickTapCase {
  const char* name;
  std::function<TAP_SPOT(Menus&)> reach;
};

void PrintTo(const QuickTapCase& c, std::ostream* os) { *os << c.name; }

class QuickTap : public ::testing::TestWithParam<QuickTapCase> {};

void sOptionsOpen(Menus& menus) {
  menus.settle();
  menus.m->fEventShowOptions();
  menus.settle();
  ASSERT_TRUE(menus.m->options_open);
}

void sPacksShown(Menus& menus) {
  menus.settle();
  menus.click(menus.m->title_play_button);
  menus.settle(400);
  ASSERT_EQ(menus.m->game_state, GAME_STATE_PACKS);
}

TAP_SPOT sBoxFlips(const QEL::QC_AUTOCHECKBOX5* box) {
  const bool before = box->fIsChecked();
  return {box->fGetPos(), [box, before] { return box->fIsChecked() != before; }};
}

TEST_P(QuickTap, TheControlTakesATapThatCameWithTheMove) {
  Menus menus({.profile = ProfileFile("ann", Player("ann", "seen_start_comics=\"true\""))});
  const TAP_SPOT spot = GetParam().reach(menus);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // The pointer at rest over nothing first: the control has not seen it come.
  menus.game.moveTo(1010, 10);
  menus.game.step(3);
  menus.game.clearSounds();
  ASSERT_FALSE(spot.took());
  menus.game.tap(static_cast<int>(spot.at.x), static_cast<int>(spot.at.y));
  menus.game.step(4);
  menus.settle(400);
  EXPECT_TRUE(spot.took());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, QuickTap,
    ::testing::Values(
        QuickTapCase{"GameCursorBox",
                     [](Menus& menus) {
                       sOptionsOpen(menus);
                       return sBoxFlips(menus.m->cursor_checkbox);
                     }},
        QuickTapCase{"FullScreenBox",
                     [](Menus& menus) {
                       sOptionsOpen(menus);
                       return sBoxFlips(menus.m->fullscreen_checkbox);
                     }},
        // A tap on the knob is a drag that ends where it began, which the panel answers with its click.
        QuickTapCase{"VolumeSlider",
                     [](Menus& menus) {
                       sOptionsOpen(menus);
                       const QEL::QS_VECTOR2 knob = menus.m->sound_slider->knob->fGetPos();
                       return TAP_SPOT{knob, [&menus] { return menus.countSound("button_click.ogg") == 1; }};
                     }},
        QuickTapCase{"PackButton",
                     [](Menus& menus) {
                       sPacksShown(menus);
                       return TAP_SPOT{menus.m->pack_buttons[0]->button->fGetPos(),
                                       [&menus] { return menus.m->game_state == GAME_STATE_LEVEL_BUTTONS; }};
                     }},
        // This data set has no level files: the level button answers with its refusal.
        QuickTapCase{"LevelButton",
                     [](Menus& menus) {
                       sPacksShown(menus);
                       menus.game.click(450, 192);
                       menus.settle(400);
                       return TAP_SPOT{menus.m->level_buttons[0]->fGetPos(),
                                       [&menus] { return menus.countSound("error.ogg") == 1; }};
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
