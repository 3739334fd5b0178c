/*
 * Gathers static factories that hand back each new robot as a QC_BASE pointer, so callers can keep
 * robots of different kinds together and step them alike. Several parameter lists repeat those of
 * the robot constructors in the other files, name for name and in order.
 */
#pragma once
// Factories of the robots. Each makes the robot on the heap with its arguments passed on unchanged;
// the caller owns it, steps it (message 1) and deletes it, normally once a step returned -113.
#include <vector>

#include "_src/QMATRIX.h"
#include "_src/QVERTEX.h"
#include "_src/VORTAN.h"
#include "framework/bots/QBASE.h"
#include "framework/bots/QBOT_COLOR.h"

namespace QEL {

// Holds no state: every member is a static function, so it needs no instance.
class QC_BOTS {
 public:
  static QC_BASE* fMoveTo(QS_TRANSFORM3* node, float time, float speed, float x, float y, float z, float delay);
  static QC_BASE* fMoveLoop(QS_TRANSFORM3* node, float time, float speed, float ax, float ay, float az, float bx,
                            float by, float bz, float delay);
  // A loop between where the node stands and `amplitude` along its own up (0, -1) turned by its z
  // rotation; null for a null node.
  static QC_BASE* fMoveAmplitude(QS_TRANSFORM3* node, float time, float speed, float amplitude, float delay);
  static QC_BASE* fMoveOn(QS_TRANSFORM3* node, float time, float speed, float dx, float dy, float dz, float delay);
  // Same parameters, in the same order, as the QC_BOT_MOVE_QUADBEZIER constructor; no start point
  // is passed, since the Bezier robots take it from the node when they begin.
  static QC_BASE* fMoveQuadBezier(QS_TRANSFORM3* node, const QS_VECTOR3& control, const QS_VECTOR3& end, float time,
                                  float speed, float delay);
  static QC_BASE* fMoveCubeBezier(QS_TRANSFORM3* node, const QS_VECTOR3& control1, const QS_VECTOR3& control2,
                                  const QS_VECTOR3& end, float time, float speed, float delay);
  // controls may be empty, which gives a straight line to `end` in QC_BOT_MOVE_BEZIER, whose
  // constructor takes these parameters in the same order.
  static QC_BASE* fMoveBezier(QS_TRANSFORM3* node, const std::vector<QS_VECTOR3>& controls, const QS_VECTOR3& end,
                              float time, float speed, float delay);
  static QC_BASE* fRotateTo(QS_TRANSFORM3* node, float time, float speed, float rx, float ry, float rz, float delay);
  static QC_BASE* fRotateOn(QS_TRANSFORM3* node, float time, float speed, float rx, float ry, float rz, float delay);
  static QC_BASE* fScale(QS_TRANSFORM3* node, float time, float speed, float x, float y, float z, float delay);
  static QC_BASE* fSwing(float* target, float amplitude, float phase, float periodFactor, float delay);
  // Both poses are taken by value, so later changes to the caller's transforms do not reach this
  // call's copies.
  static QC_BASE* fSwitch(QS_TRANSFORM3* node, float switchTime, QS_TRANSFORM3 poseA, QS_TRANSFORM3 poseB,
                          float delay);
  static QC_BASE* fFollow(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float rate, float time,
                          bool stopWhenClose, float delay);
  static QC_BASE* fRigidJoint(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float time, float delay);
  static QC_BASE* fDistanceJoint(QS_TRANSFORM3* follower, QS_TRANSFORM3* leader, float time, float delay);
  static QC_BASE* fColor(QS_RASTER* raster, float time, QS_COLOR target, float delay);
  static QC_BASE* fBlinkAnalog(QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest, float longest,
                               int segmentsPerSeries, float pause, bool forever, float time, float delay);
  static QC_BASE* fBlinkImpulse(QS_RASTER* raster, int lowestAlpha, int highestAlpha, float shortest, float longest,
                                int segmentsPerSeries, float pause, bool forever, float time, float delay);
  // Matches QC_BOT_LAZY_BLINKER's constructor; that robot never returns -113 and stays idle until
  // one of its play calls, so its owner deletes it without waiting for an end.
  static QC_BASE* fLazyBlinker(QS_RASTER* raster, BLINKER_STATE state, float fadeTime, float holdTime);
  // Matches QC_BOT_SLEEP's constructor; with a time of 0 that robot finishes in its first step.
  static QC_BASE* fSleep(float* target, QS_EVENT* endEvent, float time, float value);
  static QC_BASE* fChangeFloat(float* target, float amount, float time, float speed, float delay);
  static QC_BASE* fBlob(QS_TRANSFORM3* target, float duration, float amplitude, float frequency, float decay,
                        float startScale, float endScale, float delay, bool loop);
};

}  // namespace QEL
