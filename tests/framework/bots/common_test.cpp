/*
 * Checks what three robots built by the QC_BOTS factories share. They report a default name, last
 * name, id, priority and levels. Any message number other than 1 returns 0 and leaves their float
 * and node untouched. Message 1, sent through fUpdate, steps each robot once. Every case builds
 * its robot from the kGameRobots table over a fresh local float and node, and a unique_ptr owns
 * the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "_src/QCONSTS.h"
#include "bot_fixture.h"
#include "framework/bots/QBOTS.h"

using namespace QEL;
using qel_test::BotTest;

namespace {

// Each robot of the game over a float it finishes into and a node it scales.
struct GameRobot {
  // The name the robot is expected to report through fGetName and accept in fCheckName.
  const char* type;
  // Builds a heap robot that the caller owns. The sleep and change-float entries use only the
  // float, and the blob entry uses only the node.
  std::function<QC_BASE*(float*, QS_TRANSFORM3*)> make;
};

// MessageOneStepsTheRobot indexes this table by position, so reordering it breaks that test.
const GameRobot kGameRobots[] = {
    {"bot_sleep", [](float* f, QS_TRANSFORM3*) { return QC_BOTS::fSleep(f, nullptr, 0, 42); }},
    {"bot_blink_change_float", [](float* f, QS_TRANSFORM3*) { return QC_BOTS::fChangeFloat(f, 8, 1, 0, 0); }},
    {"bot_blob", [](float*, QS_TRANSFORM3* n) { return QC_BOTS::fBlob(n, 1, 0.5f, 1, 1, 0.5f, 1, 0, false); }},
};

using RobotCommonTest = BotTest;

TEST_F(RobotCommonTest, CommonStateAndName) {
  for (const auto& r : kGameRobots) {
    float f = 0;
    QS_TRANSFORM3 node;
    std::unique_ptr<QC_BASE> bot(r.make(&f, &node));
    EXPECT_EQ(bot->fGetName(), r.type);
    EXPECT_TRUE(bot->fCheckName(r.type));
    EXPECT_EQ(bot->fGetLastName(), "nolastname");
    EXPECT_TRUE(bot->fCheckId(INTCHAR('n', 'o', 'i', 'd')));
    EXPECT_EQ(bot->fGetPriority(), sfMAX) << r.type;
    EXPECT_EQ(bot->fGetRenderLevel(), 0) << r.type;
    EXPECT_EQ(bot->fGetUpdateLevel(), 1) << r.type;
  }
  float f = 0;
  std::unique_ptr<QC_BASE> change(QC_BOTS::fChangeFloat(&f, 1, 1, 0, 0));
  // A robot's own name is not the only check here: fCheckName must also reject another robot's
  // name.
  EXPECT_FALSE(change->fCheckName("bot_sleep"));
}

TEST_F(RobotCommonTest, UnansweredMessagesReturnZeroAndChangeNothing) {
  // A nonzero step, so any message that did step a robot would show up as a change.
  setDt(0.5f);
  for (const auto& r : kGameRobots) {
    float f = 1;
    QS_TRANSFORM3 node;
    std::unique_ptr<QC_BASE> bot(r.make(&f, &node));
    const QS_VECTOR3 scale = node.scale;
    // Message 1 is left out because it is the step message.
    for (int message : {2, 4, 12, 27, 0, 99}) {
      EXPECT_EQ(bot->fMessage(message, 3, 4, 5, 6), 0) << r.type << " " << message;
    }
    EXPECT_EQ(bot->fRenderInAbsolutePos(), 0);
    EXPECT_EQ(f, 1.0f) << r.type;
    EXPECT_EQ(node.scale, scale) << r.type;
  }
}

// One float is shared along the chain. The sleep writes 42 on its first step, since its time is 0,
// and reports -113 because it has finished. The change-float has amount 8 over 1 s, so its speed
// is 8, and one 0.5 s step adds 4 to reach 46. The blob already sets scale x to 0.5 when it is
// built, and two half-second steps bring it to 0.75.
TEST_F(RobotCommonTest, MessageOneStepsTheRobot) {
  setDt(0.5f);
  float f = 0;
  QS_TRANSFORM3 node;
  std::unique_ptr<QC_BASE> sleep(kGameRobots[0].make(&f, &node));
  EXPECT_EQ(sleep->fUpdate(), -113);
  EXPECT_EQ(f, 42.0f);

  std::unique_ptr<QC_BASE> change(kGameRobots[1].make(&f, &node));
  EXPECT_EQ(change->fUpdate(), 0);
  EXPECT_EQ(f, 46.0f);

  std::unique_ptr<QC_BASE> blob(kGameRobots[2].make(&f, &node));
  EXPECT_EQ(node.scale.x, 0.5f);
  EXPECT_EQ(blob->fUpdate(), 0);
  EXPECT_EQ(blob->fUpdate(), 0);
  EXPECT_EQ(node.scale.x, 0.75f);
}

}  // namespace
