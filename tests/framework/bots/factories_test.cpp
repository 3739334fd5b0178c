/*
 * Runs every QC_BOTS factory through three checks. Each robot must report its name and the base
 * state. Messages it does not answer must return 0 and touch none of its targets. Four steps of
 * message 1 must change a target exactly when the robot is not idle. Each case builds a fresh
 * Targets, so no robot sees another's changes. The Made table holds the expected priority and
 * levels, with defaults that fit most factories.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "_src/QCONSTS.h"
#include "_src/QTIMER.h"
#include "bot_fixture.h"
#include "framework/bots/QBOTS.h"

using namespace QEL;
using qel_test::BotTest;

namespace {

// What a robot may touch: a node, a second node, a float and a raster of four vertices.
struct Targets {
  // The leader starts away from the node, at (40,50,0) against (1,2,3), so the follow and joint
  // robots have a gap to act on.
  QS_TRANSFORM3 node, leader;
  float value = 1;
  QS_VERTEX3 v[4];
  // The raster wraps this object's own v array, so the color and blink robots write into v, and
  // the tests read v[0].color.
  QS_RASTER raster{v, 4, nullptr, 0};
  Targets() {
    node.fSetPos(1, 2, 3);
    leader.fSetPos(40, 50, 0);
    // Every vertex starts at this color, and the later checks compare against it to detect a
    // change.
    for (QS_VERTEX3& x : v) x.color = 0x80808080;
  }
};

// The defaults sfMAX, 0 and 1 are what most factories produce; only move-on and switch override
// them.
struct Made {
  const char* type;
  std::function<QC_BASE*(Targets&)> make;
  float priority = sfMAX;
  int renderLevel = 0;
  int updateLevel = 1;
};

// Names are not unique per factory. fMoveAmplitude reports bot_move_loop, and both rotate
// factories report bot_rotate. fMoveOn reports "nonamed" with priority 0 and render level 1.
// fSwitch has update level 0.
const Made kRobots[] = {
    {"bot_move", [](Targets& t) { return QC_BOTS::fMoveTo(&t.node, 1, 0, 9, 9, 9, 0); }},
    {"bot_move_loop", [](Targets& t) { return QC_BOTS::fMoveLoop(&t.node, 1, 0, 0, 0, 0, 9, 9, 9, 0); }},
    {"bot_move_loop", [](Targets& t) { return QC_BOTS::fMoveAmplitude(&t.node, 1, 0, 5, 0); }},
    {"nonamed", [](Targets& t) { return QC_BOTS::fMoveOn(&t.node, 1, 0, 9, 9, 0, 0); }, 0, 1},
    {"bot_move_quadbezier",
     [](Targets& t) { return QC_BOTS::fMoveQuadBezier(&t.node, QS_VECTOR3(5, 5, 0), QS_VECTOR3(9, 0, 0), 1, 0, 0); }},
    {"bot_move_cubebezier",
     [](Targets& t) {
       return QC_BOTS::fMoveCubeBezier(&t.node, QS_VECTOR3(5, 5, 0), QS_VECTOR3(6, 6, 0), QS_VECTOR3(9, 0, 0), 1, 0, 0);
     }},
    {"bot_move_bezier",
     [](Targets& t) { return QC_BOTS::fMoveBezier(&t.node, {QS_VECTOR3(5, 5, 0)}, QS_VECTOR3(9, 0, 0), 1, 0, 0); }},
    {"bot_rotate", [](Targets& t) { return QC_BOTS::fRotateTo(&t.node, 1, 0, 0, 0, 2, 0); }},
    {"bot_rotate", [](Targets& t) { return QC_BOTS::fRotateOn(&t.node, 1, 0, 0, 0, 2, 0); }},
    {"bot_scale", [](Targets& t) { return QC_BOTS::fScale(&t.node, 1, 0, 2, 2, 2, 0); }},
    {"bot_swing", [](Targets& t) { return QC_BOTS::fSwing(&t.value, 3, 0, 1, 0); }},
    {"bot_switch",
     [](Targets& t) { return QC_BOTS::fSwitch(&t.node, 1, QS_TRANSFORM3(), QS_TRANSFORM3(&t.leader), 0); }, sfMAX, 0,
     0},
    {"bot_follow", [](Targets& t) { return QC_BOTS::fFollow(&t.node, &t.leader, 1, 0, false, 0); }},
    {"bot_rigid_joint", [](Targets& t) { return QC_BOTS::fRigidJoint(&t.node, &t.leader, 0, 0); }},
    {"bot_distance_joint", [](Targets& t) { return QC_BOTS::fDistanceJoint(&t.node, &t.leader, 0, 0); }},
    {"bot_color", [](Targets& t) { return QC_BOTS::fColor(&t.raster, 1, QS_COLOR(0xFFFFFFFF), 0); }},
    {"bot_blink_analog",
     [](Targets& t) { return QC_BOTS::fBlinkAnalog(&t.raster, 0, 256, 0.1f, 0.2f, 2, 1, true, 0, 0); }},
    {"bot_blink_pulse",
     [](Targets& t) { return QC_BOTS::fBlinkImpulse(&t.raster, 0, 256, 0.1f, 0.1f, 2, 1, true, 0, 0); }},
    {"bot_lazy_blinker", [](Targets& t) { return QC_BOTS::fLazyBlinker(&t.raster, BLINKER_HIDDEN, 1, 1); }},
};

class FactoriesTest : public BotTest {
 protected:
  QC_RANDOM random{0};
};

TEST_F(FactoriesTest, EachRobotCarriesItsTypeAndTheCommonState) {
  for (const Made& m : kRobots) {
    Targets t;
    std::unique_ptr<QC_BASE> bot(m.make(t));
    // ASSERT rather than EXPECT ends this test before a null robot would be dereferenced.
    ASSERT_NE(bot, nullptr) << m.type;
    EXPECT_EQ(bot->fGetName(), m.type);
    EXPECT_EQ(bot->fGetLastName(), "nolastname");
    EXPECT_TRUE(bot->fCheckId(INTCHAR('n', 'o', 'i', 'd')));
    EXPECT_EQ(bot->fGetPriority(), m.priority) << m.type;
    EXPECT_EQ(bot->fGetRenderLevel(), m.renderLevel) << m.type;
    EXPECT_EQ(bot->fGetUpdateLevel(), m.updateLevel) << m.type;
  }
}

TEST_F(FactoriesTest, UnansweredMessagesReturnZeroAndTouchNothing) {
  setDt(0.05f);
  for (const Made& m : kRobots) {
    Targets t;
    std::unique_ptr<QC_BASE> bot(m.make(t));
    // A copy taken before any message, so a change made by any message can be detected.
    const QS_TRANSFORM3 node = t.node;
    for (int message : {2, 4, 12, 0, 99}) EXPECT_EQ(bot->fMessage(message, 3, 4, 5, 6), 0) << m.type << message;
    EXPECT_EQ(bot->fRenderInAbsolutePos(), 0);
    EXPECT_EQ(t.node, node) << m.type;
    EXPECT_EQ(t.node.hot, node.hot) << m.type;
    EXPECT_EQ(t.value, 1.0f) << m.type;
    // Brace initialisation of uint32_t rejects a narrowing conversion, so color must convert to it
    // exactly.
    EXPECT_EQ(uint32_t{t.v[0].color}, 0x80808080u) << m.type;
  }
}

TEST_F(FactoriesTest, MessageOneStepsEveryRobotThatIsNotIdle) {
  setDt(0.05f);
  for (const Made& m : kRobots) {
    Targets t;
    std::unique_ptr<QC_BASE> bot(m.make(t));
    const QS_TRANSFORM3 node = t.node;
    t.leader.fMove(1, 0, 0);  // so that the joints have something to do
    // Four steps of 0.05 s make 0.2 s, short of every timed robot's end in the table, so each step
    // must still answer 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bot->fMessage(1, 0, 0, 0, 0), 0) << m.type;
    // A change to any one of the three targets counts as the robot having acted.
    const bool changed = t.node != node || t.value != 1 || uint32_t{t.v[0].color} != 0x80808080u;
    // The switch waits for fSwitch, the lazy blinker for fPlay.
    const bool idle = m.updateLevel == 0 || std::string(m.type) == "bot_lazy_blinker";
    // The switch is the only entry with update level 0.
    EXPECT_EQ(changed, !idle) << m.type;
  }
}

}  // namespace
