/*
 * Runs the preloader against a recorded frame. It takes one name from its list on each update,
 * moves a progress bar one step per name, and fires eventEnd once after the last name, then stays
 * finished. Position and render messages go to the bar, and other messages answer 1 with no
 * effect; a null bar is allowed. The game centre singleton is checked too: its calls return true
 * only before fInit, and its flags outlast sRelease.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/PRIMITIVES/drawing/recorded_frame.h"
#include "framework/SERVICE/QGAME_CENTER.h"
#include "framework/SERVICE/QPRELOAD.h"
#include "framework/gui/QPROGRESS.h"
#include "platform/event_recorder.h"

using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Preload : public qel_test::RecordedFrame {
 protected:
  void SetUp() override {
    RecordedFrame::SetUp();
    bar = std::make_unique<QC_GUI_PROGRESS_BAR>(1, texture(200, 20));
  }

  std::unique_ptr<QC_GUI_PROGRESS_BAR> bar;
};

TEST_F(Preload, LooksUpOneNamePerUpdateAndEndsWithTheLast) {
  // The constructor sets the bar's range from 0 to the number of names and sets the update level
  // to 1.
  QC_PRELOAD preload({"a.png", "b.xml", "c.ogg"}, bar.get());
  SlotRecorder events{&preload.eventEnd};
  EXPECT_EQ(bar->fGetMin(), 0);
  EXPECT_EQ(bar->fGetMax(), 3);
  EXPECT_EQ(preload.fGetUpdateLevel(), 1);

  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(preload.fMessage(BASE_MESSAGE_UPDATE, 0, 0, 0, 0), 1);
    EXPECT_EQ(bar->fGetValue(), step);
    EXPECT_EQ(preload.fGetNextIndex(), step);
    // The update level drops to 0 in the same update that takes the last name, which is also when
    // eventEnd fires.
    EXPECT_EQ(preload.fGetUpdateLevel(), step < 3 ? 1 : 0);
    EXPECT_EQ(events.fired().size(), step < 3 ? 0u : 1u);
  }
  EXPECT_TRUE(bar->fIsFilled());
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&preload.eventEnd, 0}));

  // Finished: later updates do nothing.
  EXPECT_EQ(preload.fUpdate(), 1);
  EXPECT_EQ(preload.fGetNextIndex(), 3);
  EXPECT_EQ(events.fired().size(), 1u);
}

TEST_F(Preload, EmptyListEndsInItsFirstUpdateWithoutALookUp) {
  // The bar starts at 0, so the check below shows that the empty list never moved it.
  bar->fSetValue(0);
  QC_PRELOAD preload({}, bar.get());
  SlotRecorder events{&preload.eventEnd};
  EXPECT_EQ(preload.fUpdate(), 1);
  EXPECT_THAT(events.fired(), ElementsAre(FiredEvent{&preload.eventEnd, 0}));
  EXPECT_EQ(preload.fGetUpdateLevel(), 0);
  EXPECT_EQ(preload.fGetNextIndex(), 0);
  EXPECT_EQ(bar->fGetValue(), 0);
  EXPECT_EQ(preload.fUpdate(), 1);
  EXPECT_EQ(events.fired().size(), 1u);
}

TEST_F(Preload, DrawsAndPlacesItsBar) {
  QC_PRELOAD preload({"a", "b"}, bar.get());
  // Only x and y reach the bar; the third argument 7 leaves z at 0.
  EXPECT_EQ(preload.fMessage(BASE_MESSAGE_SET_POSITION, 100, 200, 7, 0), 1);
  EXPECT_EQ(bar->fGetTransform()->position, QS_VECTOR3(100, 200, 0));

  EXPECT_EQ(preload.fMessage(BASE_MESSAGE_RENDER, 0, 0, 0, 0), 1);
  const auto v = drawnVertices();
  // Background and an empty fill, 100 x 20 around (100, 200).
  ASSERT_EQ(v.size(), 8u);
  // Worked: the 100 x 20 bar centred on (100, 200) starts at 100 - 50 = 50 and 200 - 10 = 190.
  EXPECT_EQ(v[0].x, 50);
  EXPECT_EQ(v[0].y, 190);

  // Messages it does not answer still give 1.
  for (int message : {int{BASE_MESSAGE_RENDER_ABSOLUTE}, int{BASE_MESSAGE_STOP}, int{BASE_MESSAGE_SET_END_EVENT}, 99})
    EXPECT_EQ(preload.fMessage(message, 0, 0, 0, 0), 1) << message;
  // None of these messages took a name from the list.
  EXPECT_EQ(preload.fGetNextIndex(), 0);
}

TEST_F(Preload, WithoutABarItStillRuns) {
  QC_PRELOAD preload({"a", "b"}, nullptr);
  SlotRecorder events{&preload.eventEnd};
  EXPECT_EQ(preload.fMessage(BASE_MESSAGE_SET_POSITION, 100, 200, 0, 0), 1);
  EXPECT_EQ(preload.fMessage(BASE_MESSAGE_RENDER, 0, 0, 0, 0), 1);
  // With no bar, render draws nothing, yet two updates still finish the two names and fire
  // eventEnd once.
  EXPECT_THAT(draws(), IsEmpty());
  preload.fUpdate();
  preload.fUpdate();
  EXPECT_EQ(preload.fGetUpdateLevel(), 0);
  EXPECT_EQ(events.fired().size(), 1u);
}

TEST(GameCenter, AnswersWithoutEffectAndOnlyFlagsChange) {
  // fGet returns the same object each time, so flags set here stay set for any later test in the
  // process.
  QC_GAME_CENTER& center = QC_GAME_CENTER::fGet();
  EXPECT_EQ(&QC_GAME_CENTER::fGet(), &center);
  EXPECT_TRUE(center.fGetShowsCompletionBanner());
  center.fSetShowsCompletionBanner(false);
  EXPECT_FALSE(center.fGetShowsCompletionBanner());
  center.fLogin();

  for (bool initialised : {false, true}) {
    SCOPED_TRACE(initialised);
    if (initialised) {
      EXPECT_TRUE(center.fInit());
    }
    EXPECT_EQ(center.fIsInitialised(), initialised);
    // Before fInit every call returns true; once initialised, each returns false.
    EXPECT_EQ(center.fShowAchievement(), !initialised);
    EXPECT_EQ(center.fShowLeaderboard("board"), !initialised);
    EXPECT_EQ(center.fShowNotification("title", "text"), !initialised);
    EXPECT_EQ(center.fReportAchievement("first", 50), !initialised);
    EXPECT_EQ(center.fReportLeaderboard("board", 1234567890123), !initialised);
    EXPECT_EQ(center.fResetAchievement(), !initialised);
  }
  center.sRelease();
  // sRelease leaves the initialised flag set.
  EXPECT_TRUE(center.fIsInitialised());
}

}  // namespace
