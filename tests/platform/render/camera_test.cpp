/*
 * Tests for QC_CAMERA, built for a screen size. A fresh camera looks along +z from above the
 * screen centre, and its matrix takes a world point to coordinates along the camera's right, up
 * and look axes. The turns, shifts and setters are checked against that reset frame. Pointer
 * writes reach the matrix only when a later setter rebuilds it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "_src/QCONSTS.h"
#include "platform/QCAMERA.h"

using namespace QEL;

namespace {

constexpr float EPS = 1e-4f;

void expectVector(const QS_VECTOR3& v, float x, float y, float z, float eps = EPS) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

// A world point carried by the camera matrix as a row vector.
QS_VECTOR3 toView(const QC_CAMERA& camera, QS_VECTOR3 p) {
  // fTransformPoint writes into p, which is the caller's point taken by value, so the camera is
  // not changed.
  camera.fGetMatrix().fTransformPoint(&p);
  return p;
}

}  // namespace

TEST(Camera, ResetPutsOneUnitOnOnePixel) {
  QC_CAMERA camera(1024, 768);
  // The eye is at the screen centre (512, 384), and its z is 384 / tan(pi/8) ≈ 384 / 0.41421 ≈
  // 927.058.
  expectVector(camera.fGetEye(), 512, 384, 927.0580f, 1e-3f);
  expectVector(camera.fGetLook(), 0, 0, 1);
  expectVector(camera.fGetUp(), 0, 1, 0);
  expectVector(camera.fGetRight(), 1, 0, 0);
  const QS_MATRIX4& m = camera.fGetMatrix();
  // The top three rows are the identity, so the camera axes match the world axes. Row 3 holds
  // minus the eye, because points are carried as row vectors.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_FLOAT_EQ(m(row, column), row == column ? 1.0f : 0.0f) << row << "," << column;
  EXPECT_FLOAT_EQ(m(3, 0), -512);
  EXPECT_FLOAT_EQ(m(3, 1), -384);
  EXPECT_NEAR(m(3, 2), -927.0580f, 1e-3f);
  EXPECT_FLOAT_EQ(m(3, 3), 1);
  // At depth 0 the view of pi / 4 is exactly 768 units high.
  EXPECT_NEAR(camera.fGetEyeZ() * std::tan(sfPI8) * 2, 768, 1e-3f);
}

TEST(Camera, ResetDiscardsTurnsAndShifts) {
  QC_CAMERA camera(100, 50);
  camera.fYawPitchRoll(0.3f, 0.2f, 0.1f);
  camera.fShift(5, 6, 7);
  camera.fReset(1024, 768);
  const QC_CAMERA fresh(1024, 768);
  // Comparing all 16 entries shows that reset rebuilds the axes as well as the eye.
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(camera.fGetMatrix().m[i], fresh.fGetMatrix().m[i]) << i;
}

TEST(Camera, MatrixCarriesPointsIntoTheFrame) {
  QC_CAMERA camera(1024, 768);
  camera.fYawPitchRoll(0.4f, -0.3f, 0.2f);
  camera.fSetEye(10, 20, 30);
  const QS_VECTOR3 p(100, -40, 250);
  const QS_VECTOR3 d = p - camera.fGetEye();
  // Each view coordinate is the offset from the eye projected on right, up and look, in that
  // order.
  expectVector(toView(camera, p), QS_VECTOR3::qDotProduct(d, camera.fGetRight()),
               QS_VECTOR3::qDotProduct(d, camera.fGetUp()), QS_VECTOR3::qDotProduct(d, camera.fGetLook()), 1e-3f);
}

struct TURN_CASE {
  float yaw, pitch, roll;
  QS_VECTOR3 look, up, right;
};

class CameraTurn : public ::testing::TestWithParam<TURN_CASE> {};

TEST_P(CameraTurn, FromTheResetFrame) {
  const TURN_CASE& c = GetParam();
  QC_CAMERA camera(1024, 768);
  camera.fYawPitchRoll(c.yaw, c.pitch, c.roll);
  expectVector(camera.fGetLook(), c.look.x, c.look.y, c.look.z);
  expectVector(camera.fGetUp(), c.up.x, c.up.y, c.up.z);
  expectVector(camera.fGetRight(), c.right.x, c.right.y, c.right.z);
  // The eye does not move, and the single-step setters turn the same way.
  expectVector(camera.fGetEye(), 512, 384, 927.0580f, 1e-3f);
  QC_CAMERA single(1024, 768);
  // Each setter is called only for its non-zero angle, so every case compares one single-step turn
  // with the combined call.
  if (c.yaw != 0) single.fSetYaw(c.yaw);
  if (c.pitch != 0) single.fSetPitch(c.pitch);
  if (c.roll != 0) single.fSetRoll(c.roll);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(single.fGetMatrix().m[i], camera.fGetMatrix().m[i], EPS) << i;
}

// Yaw by pi/2 takes look from +z to -x and right to +z. Pitch tips look down to -y, with up moving
// to +z. Roll moves up to -x and right to +y.
INSTANTIATE_TEST_SUITE_P(QuarterTurns, CameraTurn,
                         ::testing::Values(TURN_CASE{sfPI2, 0, 0, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           TURN_CASE{0, sfPI2, 0, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
                                           TURN_CASE{0, 0, sfPI2, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}),
                         [](const ::testing::TestParamInfo<TURN_CASE>& info) {
                           return info.param.yaw != 0 ? "Yaw" : info.param.pitch != 0 ? "Pitch" : "Roll";
                         });

TEST(Camera, ShiftMovesAlongTheFrame) {
  struct SHIFT {
    float forward, side, lift;
    QS_VECTOR3 delta;
  };
  // Moving forward 10 takes the eye from z to z - 10, against the reset look of +z. Side and lift
  // move along right (+x) and up (+y).
  for (const SHIFT& s : {SHIFT{10, 0, 0, {0, 0, -10}}, SHIFT{0, 10, 0, {10, 0, 0}}, SHIFT{0, 0, 10, {0, 10, 0}}}) {
    QC_CAMERA camera(1024, 768);
    const QS_VECTOR3 before = camera.fGetEye();
    camera.fShift(s.forward, s.side, s.lift);
    const QS_VECTOR3 moved = camera.fGetEye() - before;
    expectVector(moved, s.delta.x, s.delta.y, s.delta.z, 1e-3f);
    // The translation row follows the eye.
    EXPECT_NEAR(camera.fGetMatrix()(3, 0), -camera.fGetEyeX(), 1e-3f);
    EXPECT_NEAR(camera.fGetMatrix()(3, 2), -camera.fGetEyeZ(), 1e-3f);
  }
}

TEST(Camera, EyeSettersKeepTheFrame) {
  QC_CAMERA camera(1024, 768);
  camera.fYawPitchRoll(0.5f, 0.25f, 0);
  const QS_MATRIX4 before = camera.fGetMatrix();
  camera.fSetEye(1, 2, 3);
  camera.fMoveEye(1, 1, 1);
  camera.fSetEyeX(7);
  // Worked: (1,2,3) plus (1,1,1) gives (2,3,4), then x is set to 7.
  expectVector(camera.fGetEye(), 7, 3, 4);
  // Only the eye moves, so the turning entries stay as they were and the eye itself maps to the
  // view origin.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_FLOAT_EQ(camera.fGetMatrix().m[i], before.m[i]) << i;
  EXPECT_NEAR(toView(camera, camera.fGetEye()).fLength(), 0, 1e-4f);
}

TEST(Camera, DirectionSettersRebuildAnOrthonormalFrame) {
  QC_CAMERA camera(1024, 768);
  camera.fSetRight(3, 4, 5);  // right is always derived from up and look
  expectVector(camera.fGetRight(), 1, 0, 0);

  camera.fSetUp(0, 1, 1);  // keeps look; up becomes the part at right angles to it
  expectVector(camera.fGetLook(), 0, 0, 1);
  expectVector(camera.fGetUp(), 0, 1, 0);

  QC_CAMERA scaled(1024, 768), unit(1024, 768);
  scaled.fSetLook(0, 0, 5);
  unit.fSetLook(0, 0, 1);
  // The look vector is normalised before the frame is built, so a length of 5 gives the same
  // matrix as a length of 1.
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(scaled.fGetMatrix().m[i], unit.fGetMatrix().m[i]) << i;
}

TEST(Camera, PointersReachTheMatrixAtTheNextRebuild) {
  QC_CAMERA camera(1024, 768);
  camera.fGetEyePointer()->x = 0;
  // Writing through the pointer changes the eye, but the matrix still holds the old translation.
  EXPECT_FLOAT_EQ(camera.fGetMatrix()(3, 0), -512);
  camera.fSetEyeY(384);
  // Any setter rebuilds the matrix from the current eye, so it picks up the x of 0.
  EXPECT_FLOAT_EQ(camera.fGetMatrix()(3, 0), 0);
}

TEST(Camera, SetYawPitchRollTurnsFromTheResetOrientation) {
  QC_CAMERA camera(1024, 768);
  camera.fYawPitchRoll(1, 1, 1);
  // The absolute form starts from the reset orientation, so the earlier (1,1,1) turn is lost.
  camera.fSetYawPitchRoll(sfPI2, 0, 0);
  expectVector(camera.fGetLook(), -1, 0, 0);
  expectVector(camera.fGetEye(), 512, 384, 927.0580f, 1e-3f);
}

TEST(Camera, LookAtTurnsTowardThePoint) {
  QC_CAMERA camera(1024, 768);
  // The target lies 100 units along +x from the eye, at the eye's y and z, so look becomes +x and
  // up stays +y.
  camera.fLookAt(512 + 100, 384, 927.0580f);
  expectVector(camera.fGetLook(), 1, 0, 0, 1e-3f);
  expectVector(camera.fGetUp(), 0, 1, 0, 1e-3f);
  const QS_MATRIX4 before = camera.fGetMatrix();
  // A target at the eye gives no direction, and the frame is kept unchanged.
  camera.fLookAt(camera.fGetEyeX(), camera.fGetEyeY(), camera.fGetEyeZ());  // the eye itself: no turn
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(camera.fGetMatrix().m[i], before.m[i]) << i;
}
