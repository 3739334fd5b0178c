/*
 * Builds each kind of robot with new and returns it as a QC_BASE, passing the arguments to the
 * robot's constructor in the same order. The caller takes ownership; a robot pushed into a
 * QC_BASE_MANAGER is deleted there when its step answers -113. fMoveAmplitude alone computes
 * anything, turning one amplitude into the two endpoints of a back-and-forth loop. It is also the
 * only factory that checks its node for null.
 */
#include "framework/bots/QBOTS.h"

#include "_src/QMATH.h"
#include "framework/bots/QBOT_BEZIER.h"
#include "framework/bots/QBOT_BLOB.h"
#include "framework/bots/QBOT_FLOAT.h"
#include "framework/bots/QBOT_JOINT.h"
#include "framework/bots/QBOT_MOVE.h"
#include "framework/bots/QBOT_TRANSFORM.h"

namespace QEL {

QC_BASE* QC_BOTS::fMoveTo(QS_TRANSFORM3* node, float time, float speed, float x, float y, float z, float delay) {
  return new QC_BOT_MOVE(node, time, speed, x, y, z, delay);
}

QC_BASE* QC_BOTS::fMoveLoop(QS_TRANSFORM3* node, float time, float speed, float ax, float ay, float az, float bx,
                            float by, float bz, float delay) {
  return new QC_BOT_MOVE_LOOP(node, time, speed, ax, ay, az, bx, by, bz, delay);
}

QC_BASE* QC_BOTS::fMoveAmplitude(QS_TRANSFORM3* node, float time, float speed, float amplitude, float delay) {
  // A missing node gives null rather than a robot with nothing to move.
  if (!node) return nullptr;
  float x = 0, y = -1;
  // The direction starts as (0, -1) and goes to fRelativeRotate together with the node's z
  // rotation.
  TOOLS::MATH::fRelativeRotate(0, 0, x, y, node->rotation.z);
  // Both endpoints sit at z 0 whatever the node's own z. Example: if the direction stayed (0, -1),
  // a node at (10, 20) with amplitude 5 would loop between (10, 20, 0) and (10, 15, 0).
  const QS_VECTOR3 a(node->position.x, node->position.y, 0);
  const QS_VECTOR3 b = a + QS_VECTOR3(x * amplitude, y * amplitude, 0);
  // The loop runs between the node's current spot and the offset point. time, speed and delay pass
  // through unchanged.
  return new QC_BOT_MOVE_LOOP(node, time, speed, a.x, a.y, a.z, b.x, b.y, b.z, delay);
}

QC_BASE* QC_BOTS::fMoveOn(QS_TRANSFORM3* node, float time, float speed, float dx, float dy, float dz, float delay) {
  return new QC_BOT_MOVE_ON(node, time, speed, dx, dy, dz, delay);
}

QC_BASE* QC_BOTS::fMoveQuadBezier(QS_TRANSFORM3* node, const QS_VECTOR3& control, const QS_VECTOR3& end, float time,
                                  float speed, float delay) {
  return new QC_BOT_MOVE_QUADBEZIER(node, control, end, time, speed, delay);
}

QC_BASE* QC_BOTS::fMoveCubeBezier(QS_TRANSFORM3* node, const QS_VECTOR3& control1, const QS_VECTOR3& control2,
                                  const QS_VECTOR3& end, float time, float speed, float delay) {
  return new QC_BOT_MOVE_CUBEBEZIER(node, control1, control2, end, time, speed, delay);
}

QC_BASE* QC_BOTS::fMoveBezier(QS_TRANSFORM3* node, const std::vector<QS_VECTOR3>& controls, const QS_VECTOR3& end,
                              float time, float speed, float delay) {
  return new QC_BOT_MOVE_BEZIER(node, controls, end, time, speed, delay);
}

QC_BASE* QC_BOTS::fRotateTo(QS_TRANSFORM3* node, float time, float speed, float rx, float ry, float rz,
                            float delay) {
  return new QC_BOT_ROTATE_TO(node, time, speed, rx, ry, rz, delay);
}

QC_BASE* QC_BOTS::fRotateOn(QS_TRANSFORM3* node, float time, float speed, float rx, float ry, float rz,
                            float delay) {
  return new QC_BOT_ROTATE_ON(node, time, speed, rx, ry, rz, delay);
}

QC_BASE* QC_BOTS::fScale(QS_TRANSFORM3* node, float time, float speed, float x, float y, float z, float delay) {
  return new QC_BOT_SCALE(node, time, speed, x, y, z, delay);
}

// This robot works on a bare float rather than a transform, as fSleep and fChangeFloat do.
QC_BASE* QC_BOTS::fSwing(float* target, float amplitude, float phase, float periodFactor, float delay) {
  return new QC_BOT_SWING(target, amplitude, phase, periodFactor, delay);
}

QC_BASE* QC_BOTS::fSwitch(QS_TRANSFORM3* node, float switchTime, QS_TRANSFORM3 poseA, QS_TRANSFORM3 poseB,
                          float delay) {
  // poseA and poseB arrive by value, so the caller's transforms are copied at the call.
  return new QC_BOT_SWITCH(node, switchTime, poseA, poseB, delay);
}

QC_BASE* QC_BOTS::fFollow(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float rate, float time,
                          bool stopWhenClose, float delay) {
  // The follower comes before the leader here and in both joint factories below.
  return new QC_BOT_FOLLOW(follower, leader, rate, time, stopWhenClose, delay);
}

QC_BASE* QC_BOTS::fRigidJoint(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float time, float delay) {
  return new QC_BOT_RIGID_JOINT(follower, leader, time, delay);
}

QC_BASE* QC_BOTS::fDistanceJoint(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float time, float delay) {
  return new QC_BOT_DISTANCE_JOINT(follower, leader, time, delay);
}

QC_BASE* QC_BOTS::fColor(QS_RASTER* raster, float time, QS_COLOR target, float delay) {
  return new QC_BOT_COLOR(raster, time, target, delay);
}

QC_BASE* QC_BOTS::fBlinkAnalog(QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest, float longest,
                               int segmentsPerSeries, float pause, bool forever, float time, float delay) {
  return new QC_BOT_BLINK_ANALOG(raster, lowestAlpha, highestAlpha, shortest, longest, segmentsPerSeries, pause,
                                 forever, time, delay);
}

QC_BASE* QC_BOTS::fBlinkImpulse(QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest, float longest,
                                int segmentsPerSeries, float pause, bool forever, float time, float delay) {
  // fBlinkImpulse builds QC_BOT_BLINK_PULSE from exactly the same argument list as fBlinkAnalog.
  return new QC_BOT_BLINK_PULSE(raster, lowestAlpha, highestAlpha, shortest, longest, segmentsPerSeries, pause,
                                forever, time, delay);
}

QC_BASE* QC_BOTS::fLazyBlinker(QS_RASTER* raster, BLINKER_STATE state, float fadeTime, float holdTime) {
  // Like fSleep, this factory takes no delay argument.
  return new QC_BOT_LAZY_BLINKER(raster, state, fadeTime, holdTime);
}

QC_BASE* QC_BOTS::fSleep(float* target, QS_EVENT* endEvent, float time, float value) {
  // This is the only factory that gives the robot an end event at construction. A null event is
  // passed on as it is.
  return new QC_BOT_SLEEP(target, endEvent, time, value);
}

QC_BASE* QC_BOTS::fChangeFloat(float* target, float amount, float time, float speed, float delay) {
  return new QC_BOT_CHANGE_FLOAT(target, amount, time, speed, delay);
}

QC_BASE* QC_BOTS::fBlob(QS_TRANSFORM3* target, float duration, float amplitude, float frequency, float decay,
                        float startScale, float endScale, float delay, bool loop) {
  // loop comes last, after delay, both here and in the constructor.
  return new QC_BOT_BLOB(target, duration, amplitude, frequency, decay, startScale, endScale, delay, loop);
}

}  // namespace QEL
